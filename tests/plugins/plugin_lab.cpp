/*
 * Builds the PluginLab bench. Each lab gets a fresh temporary folder with a Plugins subfolder and
 * a real PluginHost whose core runs over FakeServices. Fixture libraries are copied in and opened
 * with dlopen ahead of the host, so the lab can fill the scripted_config each one exports. The
 * config's hook routes every event back to the static Hook, which stores a Heard entry and runs
 * the reactions that match. Teardown drops the reactions and the host, then clears each config and
 * closes its library, then deletes the folder.
 */
#include "plugin_lab.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/text.h"
#include "plugins/ole_string.h"

namespace qrv::test {

namespace {

std::filesystem::path MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qrv-plugins-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place and creates the folder, so the string's own
    // buffer becomes the folder's unique name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

}  // namespace

void FakeServices::DoCommand(int32_t code) {
    commands.push_back(code);
    if (onCommand) onCommand(code);
}

bool FakeServices::SetServiceText(const ServiceText& text) {
    serviceTexts.push_back(text);
    // An empty text is reported back as not shown.
    return !text.text.empty();
}

PluginLab::PluginLab() : folder_(MakeFolder()), settings_(folder_ / "settings.ini") {
    std::filesystem::create_directories(PluginsFolder());
    // The host is created only after the Plugins folder exists.
    host_ = std::make_unique<PluginHost>();
    host_->CreateCore(folder_, services);
}

PluginLab::~PluginLab() {
    // Reactions are cleared first so that nothing the host does while shutting down runs a test's
    // reaction; the host is released before dlclose so none of the libraries' code is still in use
    // once they are closed.
    reactions_.clear();
    host_.reset();
    for (auto& [relative, handle] : libraries_) {
        // The config is freed and reset because a library can stay mapped after dlclose while
        // another handle holds it; its hook would otherwise still point into this destroyed lab.
        if (auto* config = static_cast<ScriptedConfig*>(dlsym(handle, "scripted_config"))) {
            SysFreeString(config->info.Name);
            SysFreeString(config->info.Author);
            SysFreeString(config->info.Description);
            config->info = TPlugInfo{};
            config->hook = nullptr;
        }
        dlclose(handle);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::filesystem::path PluginLab::Install(const std::string& fixture, const std::string& relative) {
    const auto target = folder_ / relative;
    std::filesystem::create_directories(target.parent_path());
    // overwrite_existing lets a test install over a file that is already there, for example when
    // it calls ScriptedModule more than once.
    std::filesystem::copy_file(std::filesystem::path(QRV_PLUGIN_FIXTURES) / fixture, target,
                               std::filesystem::copy_options::overwrite_existing);
    return target;
}

void* PluginLab::Open(const std::string& relative) {
    // operator[] inserts a null handle for a new path, so an open that failed is tried again on
    // the next call; dlerror then describes that failure.
    auto& handle = libraries_[relative];
    // RTLD_NOW resolves every symbol at open time, so a fixture with unresolved symbols fails here
    // and not at its first call.
    if (!handle) handle = dlopen((folder_ / relative).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw std::runtime_error(std::string("cannot open the fixture: ") + dlerror());
    return handle;
}

void* PluginLab::Symbol(const std::string& relative, const char* name) {
    return dlsym(Open(relative), name);
}

ScriptedConfig& PluginLab::Scripted(const std::string& file, int tag, const char16_t* name, int32_t sdkMajor,
                                    int32_t sdkMinor) {
    const std::string relative = "Plugins/" + file;
    Install("scripted_plugin.so", relative);
    // scripted_config is a variable the fixture exports; the lab writes into it through this
    // handle before the host loads the same file.
    auto& config = *static_cast<ScriptedConfig*>(Symbol(relative, "scripted_config"));
    config.tag = tag;
    config.hook = &PluginLab::Hook;
    config.context = this;
    // The name is allocated here and freed by the destructor.
    config.info.Name = SysAllocString(name);
    config.info.SdkMajor = sdkMajor;
    config.info.SdkMinor = sdkMinor;
    return config;
}

ScriptedConfig& PluginLab::ScriptedModule(int tag) {
    const std::string relative = "testmodule/testmodule.so";
    Install("scripted_module.so", relative);
    auto& config = *static_cast<ScriptedConfig*>(Symbol(relative, "scripted_config"));
    config.tag = tag;
    config.hook = &PluginLab::Hook;
    config.context = this;
    return config;
}

uint32_t PluginLab::ReferencesHeld(const std::string& relative) {
    // The symbol is called as a function taking nothing and returning the library's reference
    // count.
    auto count = reinterpret_cast<uint32_t (*)()>(Symbol(relative, "scripted_references"));
    return count();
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
    // AddRef followed by Release returns the count after the release, which equals the count
    // before the read, so the object's count is left unchanged.
    core->lpVtbl->AddRef(core);
    return core->lpVtbl->Release(core);
}

void PluginLab::React(int tag, int event, int32_t code, std::function<void(IQRVCore*, const void*)> reaction) {
    reactions_.push_back({tag, event, code, std::move(reaction)});
}

void PluginLab::Hook(void* context, int tag, int event, int32_t code, const void* record, IQRVCore* host) {
    auto& lab = *static_cast<PluginLab*>(context);
    // The word, position and options are filled only for the events that carry those records;
    // otherwise they stay empty or zero.
    Heard heard{tag, event, code, {}, 0, {}};
    if (event == SCRIPTED_TR_INFO) {
        const auto* info = static_cast<const TTrInfo*>(record);
        heard.word = FromOle(info->Word);
        heard.position = info->Position;
    }
    if (event == SCRIPTED_TR_OPTIONS) heard.options = *static_cast<const TTrOptions*>(record);
    lab.heard.push_back(heard);
    for (size_t n = 0; n < lab.reactions_.size(); ++n) {
        // The reaction is copied and reached by index because a running reaction may push into
        // reactions_, which can reallocate the vector. Reactions added during the loop are still
        // checked in this same call.
        const Reaction reaction = lab.reactions_[n];  // a reaction may add reactions
        // A reaction registered with code 0 matches every code of its tag and event.
        if (reaction.tag == tag && reaction.event == event && (reaction.code == 0 || reaction.code == code))
            reaction.run(host, record);
    }
}

std::vector<int32_t> PluginLab::MessagesTo(int tag) const {
    std::vector<int32_t> codes;
    for (const Heard& h : heard)
        if (h.tag == tag && h.event == SCRIPTED_MESSAGE) codes.push_back(h.code);
    return codes;
}

std::vector<int> PluginLab::EventsOf(int tag) const {
    std::vector<int> events;
    for (const Heard& h : heard)
        if (h.tag == tag) events.push_back(h.event);
    return events;
}

long PluginLab::Count(int tag, int event) const {
    return std::count_if(heard.begin(), heard.end(), [&](const Heard& h) { return h.tag == tag && h.event == event; });
}

std::u16string Text(const QRV_OLECHAR* text) {
    return FromOle(text);
}

}  // namespace qrv::test
