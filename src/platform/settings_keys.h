#pragma once

// Sections and keys of settings.ini, shared by the trainer, the editor and the bundled plug-ins.
namespace qrv::keys {

inline constexpr const char* kConfig = "QRV Configuration";
inline constexpr const char* kLastBases = "Last Bases";

inline constexpr const char* kLanguage = "Language";
inline constexpr const char* kHidingTime = "Hiding translation time";
inline constexpr const char* kAutoChange = "Automatic word changing";
inline constexpr const char* kChangeInterval = "Changing interval";
inline constexpr const char* kBlockNotices = "Blocking notifications";
inline constexpr const char* kRememberBase = "Remembering opened base";
inline constexpr const char* kLastOpenedBase = "Last opened base";
inline constexpr const char* kShowTranscription = "Showing transcription";
inline constexpr const char* kOrthographyStats = "Orphography statistics";
inline constexpr const char* kFromTheEnd = "Training from the end";
inline constexpr const char* kRepeatInput = "Repeat input";
inline constexpr const char* kOverallStats = "Overall orphography statistics";
inline constexpr const char* kShowNoticePanel = "Showing notification panel";

// The answer rules: 0 or 1, and unlike the other on/off keys, missing is off.
inline constexpr const char* kAnswerRules = "Answer rules";
inline constexpr const char* kIgnoreCase = "Ignore case";
inline constexpr const char* kIgnoreAccents = "Ignore accents";
inline constexpr const char* kIgnoreExtraBlanks = "Ignore extra blanks";
inline constexpr const char* kAlternatives = "Alternatives";

inline constexpr const char* kBaseKeys[] = {"Base1", "Base2", "Base3", "Base4", "Base5"};

}  // namespace qrv::keys
