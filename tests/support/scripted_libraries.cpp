#include "support/scripted_libraries.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "plugin_host/ole_string.h"

namespace qrv::test {

namespace {

std::filesystem::path MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qrv-plugins-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

}  // namespace

ScriptedLibraries::ScriptedLibraries() : folder_(MakeFolder()), ownsFolder_(true) {
    std::filesystem::create_directories(folder_ / "Plugins");
}

ScriptedLibraries::ScriptedLibraries(std::filesystem::path programFolder)
    : folder_(std::move(programFolder)), ownsFolder_(false) {
    std::filesystem::create_directories(folder_ / "Plugins");
}

// A library the host still holds stays loaded after this: its strings are freed and its hook silenced
// here, so its last Release frees nothing twice and calls nobody.
ScriptedLibraries::~ScriptedLibraries() {
    reactions_.clear();
    for (auto& [relative, handle] : libraries_) {
        if (auto* config = static_cast<ScriptedConfig*>(dlsym(handle, "scripted_config"))) {
            SysFreeString(config->info.Name);
            SysFreeString(config->info.Author);
            SysFreeString(config->info.Description);
            config->info = TPlugInfo{};
            config->hook = nullptr;
        }
        dlclose(handle);
    }
    if (!ownsFolder_) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::filesystem::path ScriptedLibraries::Install(const std::string& fixture, const std::string& relative) {
    const auto target = folder_ / relative;
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(std::filesystem::path(QRV_PLUGIN_FIXTURES) / fixture, target,
                               std::filesystem::copy_options::overwrite_existing);
    return target;
}

void* ScriptedLibraries::Open(const std::string& relative) {
    auto& handle = libraries_[relative];
    if (!handle) handle = dlopen((folder_ / relative).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw std::runtime_error(std::string("cannot open the fixture: ") + dlerror());
    return handle;
}

void* ScriptedLibraries::Symbol(const std::string& relative, const char* name) {
    return dlsym(Open(relative), name);
}

ScriptedConfig& ScriptedLibraries::Scripted(const std::string& file, int tag, const char16_t* name, int32_t sdkMajor,
                                            int32_t sdkMinor) {
    const std::string relative = "Plugins/" + file;
    Install("scripted_plugin.so", relative);
    auto& config = *static_cast<ScriptedConfig*>(Symbol(relative, "scripted_config"));
    config.tag = tag;
    config.hook = &ScriptedLibraries::Hook;
    config.context = this;
    config.info.Name = SysAllocString(name);
    config.info.SdkMajor = sdkMajor;
    config.info.SdkMinor = sdkMinor;
    return config;
}

ScriptedConfig& ScriptedLibraries::ScriptedModule(int tag) {
    const std::string relative = "testmodule/testmodule.so";
    Install("scripted_module.so", relative);
    auto& config = *static_cast<ScriptedConfig*>(Symbol(relative, "scripted_config"));
    config.tag = tag;
    config.hook = &ScriptedLibraries::Hook;
    config.context = this;
    return config;
}

uint32_t ScriptedLibraries::ReferencesHeld(const std::string& relative) {
    auto count = reinterpret_cast<uint32_t (*)()>(Symbol(relative, "scripted_references"));
    return count();
}

void ScriptedLibraries::React(int tag, int event, int32_t code, std::function<void(IQRVCore*, const void*)> reaction) {
    reactions_.push_back({tag, event, code, std::move(reaction)});
}

void ScriptedLibraries::Hook(void* context, int tag, int event, int32_t code, const void* record, IQRVCore* host) {
    auto& libraries = *static_cast<ScriptedLibraries*>(context);
    Heard heard{tag, event, code, {}, 0, {}};
    if (event == SCRIPTED_TR_INFO) {
        const auto* info = static_cast<const TTrInfo*>(record);
        heard.word = FromOle(info->Word);
        heard.position = info->Position;
    }
    if (event == SCRIPTED_TR_OPTIONS) heard.options = *static_cast<const TTrOptions*>(record);
    libraries.heard.push_back(heard);
    for (size_t n = 0; n < libraries.reactions_.size(); ++n) {
        const Reaction reaction = libraries.reactions_[n];  // a reaction may add reactions
        if (reaction.tag == tag && reaction.event == event && (reaction.code == 0 || reaction.code == code))
            reaction.run(host, record);
    }
}

std::vector<int32_t> ScriptedLibraries::MessagesTo(int tag) const {
    std::vector<int32_t> codes;
    for (const Heard& h : heard)
        if (h.tag == tag && h.event == SCRIPTED_MESSAGE) codes.push_back(h.code);
    return codes;
}

std::vector<int> ScriptedLibraries::EventsOf(int tag) const {
    std::vector<int> events;
    for (const Heard& h : heard)
        if (h.tag == tag) events.push_back(h.event);
    return events;
}

long ScriptedLibraries::Count(int tag, int event) const {
    return std::count_if(heard.begin(), heard.end(), [&](const Heard& h) { return h.tag == tag && h.event == event; });
}

std::u16string Text(const QRV_OLECHAR* text) {
    return FromOle(text);
}

}  // namespace qrv::test
