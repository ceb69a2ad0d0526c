#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/plugin_fixtures/scripted_plugin.h"

namespace qrv::test {

// What a scripted plug-in or module was told.
struct Heard {
    int tag;
    int event;
    int32_t code;
    std::u16string word;  // TTrInfo.Word
    int32_t position;     // TTrInfo.Position
    TTrOptions options;   // a copy of the sent record
};

// Real plug-in libraries built from the fixtures, copied into a program folder and scripted: each is
// opened here before the host opens it (the same path gives the same library), and tells what it hears.
class ScriptedLibraries {
public:
    ScriptedLibraries();  // in a fresh temporary program folder, removed at the end
    explicit ScriptedLibraries(std::filesystem::path programFolder);
    ~ScriptedLibraries();
    ScriptedLibraries(const ScriptedLibraries&) = delete;
    ScriptedLibraries& operator=(const ScriptedLibraries&) = delete;

    // Copies a built fixture library to `relative` in the program folder.
    std::filesystem::path Install(const std::string& fixture, const std::string& relative);
    // Installs the scripted plug-in as Plugins/<file> and scripts it.
    ScriptedConfig& Scripted(const std::string& file, int tag, const char16_t* name = u"", int32_t sdkMajor = 1,
                             int32_t sdkMinor = 1);
    // Installs the scripted module as testmodule/testmodule.so and scripts it.
    ScriptedConfig& ScriptedModule(int tag);
    uint32_t ReferencesHeld(const std::string& relative);  // what the scripted library counts
    void* Symbol(const std::string& relative, const char* name);

    // Runs `reaction` whenever plug-in `tag` hears `event` (and `code`, when not 0).
    void React(int tag, int event, int32_t code, std::function<void(IQRVCore*, const void*)> reaction);
    std::vector<int32_t> MessagesTo(int tag) const;
    std::vector<int> EventsOf(int tag) const;
    long Count(int tag, int event) const;
    std::vector<Heard> heard;

protected:
    std::filesystem::path folder_;

private:
    struct Reaction {
        int tag, event;
        int32_t code;
        std::function<void(IQRVCore*, const void*)> run;
    };
    static void Hook(void* context, int tag, int event, int32_t code, const void* record, IQRVCore* host);
    void* Open(const std::string& relative);

    bool ownsFolder_;
    std::map<std::string, void*> libraries_;
    std::vector<Reaction> reactions_;
};

// UTF-16 text of an OLE string, for assertions.
std::u16string Text(const QRV_OLECHAR* text);

}  // namespace qrv::test
