#pragma once

namespace qrv {

// The names of what lies in the program folder. Users, the package and plug-in authors know the files by
// these names, so they never change.

inline constexpr const char* kSettingsFile = "settings.ini";
inline constexpr const char* kEditorSettingsFile = "editor.ini";  // the base the editor edited last
inline constexpr const char* kResultsFile = "results.ini";        // the statistics window's saved figures
inline constexpr const char* kOverallStatsFile = "ovstats.ini";   // running totals
inline constexpr const char* kLangsFolder = "Langs";              // language packs
inline constexpr const char* kBasesFolder = "Bases";              // word bases; the open dialogs start here
inline constexpr const char* kPluginsFolder = "Plugins";          // plug-in libraries
inline constexpr const char* kTestModuleFolder = "testmodule";
inline constexpr const char* kTestModuleFile = "testmodule.so";  // in kTestModuleFolder
// Names the plug-in or test module the program was calling when it died, until the next start.
inline constexpr const char* kCrashRecordFile = "plugin-crash.txt";
inline constexpr const char* kTrainerProgramFile = "quorvel";
inline constexpr const char* kEditorProgramFile = "qrv_editor";
// An installed copy shared by every user says so by this file beside the program file.
inline constexpr const char* kSharedInstallMarker = "shared-install";
// A shared installation keeps each user's program folder under this name in $XDG_DATA_HOME.
inline constexpr const char* kPerUserFolder = "quorvel";

// A language pack's file is its language's name with this extension, matched ignoring ASCII case.
inline constexpr const char* kPackExtension = ".dll";
inline constexpr const char* kPluginExtension = ".so";
inline constexpr const char* kBaseExtension = ".qrv";

}  // namespace qrv
