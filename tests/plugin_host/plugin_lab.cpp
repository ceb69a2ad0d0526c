/*
 * Implements the fake trainer services, which record every request and answer with preset values,
 * and the lab's setup, teardown and settings-file access around a real PluginHost.
 */
#include "plugin_lab.h"

#include <fstream>
#include <sstream>

namespace qrv::test {

void FakeServices::DoCommand(int32_t code) {
    // The command is recorded before the hook runs, so it is already in the list when onCommand
    // starts a nested broadcast.
    commands.push_back(code);
    if (onCommand) onCommand(code);
}

bool FakeServices::SetServiceText(const ServiceText& text) {
    serviceTexts.push_back(text);
    // Reports success only for non-empty text.
    return !text.text.empty();
}

bool FakeServices::SetLastingServiceText(const ServiceText& text) {
    lastingTexts.push_back(text);
    return !text.text.empty();
}

PluginLab::PluginLab() : host_(std::make_unique<PluginHost>()), settings_(folder_ / "settings.ini") {
    host_->CreateCore(folder_, services);
}

PluginLab::~PluginLab() {
    // host_ is released first, while settings_ still exists; settings_ is declared after host_, so
    // it would otherwise be destroyed first.
    host_.reset();
}

void PluginLab::WriteSettings(const std::string& text) {
    std::ofstream(folder_ / "settings.ini", std::ios::binary) << text;
}

std::string PluginLab::ReadSettings() const {
    std::ifstream in(folder_ / "settings.ini", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

uint32_t PluginLab::CoreReferences() {
    IQRVCore* core = host_->Core();
    // AddRef followed by Release returns the count as it stood: 3 rises to 4 and falls back to 3,
    // which is returned.
    core->lpVtbl->AddRef(core);
    return core->lpVtbl->Release(core);
}

}  // namespace qrv::test
