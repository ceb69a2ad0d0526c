#pragma once

// The ids of the language texts, as the packs number them (langs/English.rc shows each text).
namespace qrv::text {

// Page and control captions
inline constexpr int kSettingsPage = 1;
inline constexpr int kAboutPage = 2;
inline constexpr int kTrainingPage = 3;
inline constexpr int kLanguageLabel = 4;
inline constexpr int kWordLabel = 5;
inline constexpr int kAnswerLabel = 6;
inline constexpr int kTranslationLabel = 7;
inline constexpr int kTranscriptionLabel = 8;
inline constexpr int kShowButton = 9;
inline constexpr int kFinishButton = 10;
inline constexpr int kOkButton = 11;
inline constexpr int kResetButton = 12;
inline constexpr int kEditorButton = 13;
inline constexpr int kDefaultsButton = 14;
inline constexpr int kUpdateCheckButton = 15;
inline constexpr int kChooseBaseButton = 16;
inline constexpr int kStatisticsButton = 17;  // also the statistics window's title
inline constexpr int kHidingTimeLabel = 18;
inline constexpr int kAutoChangeOption = 19;
inline constexpr int kChangeIntervalLabel = 20;
inline constexpr int kBlockNoticesOption = 21;
inline constexpr int kFromTheEndOption = 22;
inline constexpr int kTranscriptionOption = 23;
inline constexpr int kSpellingStatsOption = 24;
inline constexpr int kRememberBaseOption = 25;
inline constexpr int kNoticePanelOption = 26;
inline constexpr int kRepeatInputOption = 27;
inline constexpr int kOverallStatsOption = 28;
inline constexpr int kCopyMenuItem = 29;
inline constexpr int kOtherBaseMenuItem = 31;
inline constexpr int kNoBaseChosen = 32;

// Hints
inline constexpr int kShowHint = 33;
inline constexpr int kWordHint = 34;
inline constexpr int kTranslationHint = 35;
inline constexpr int kTranscriptionHint = 36;
inline constexpr int kAnswerHint = 37;
inline constexpr int kFinishHint = 38;
inline constexpr int kResetHint = 39;
inline constexpr int kEditorHint = 40;
inline constexpr int kSaveSettingsHint = 41;
inline constexpr int kDefaultsHint = 42;
inline constexpr int kUpdateCheckHint = 43;
inline constexpr int kChooseBaseHint = 44;
inline constexpr int kStatisticsHint = 45;
inline constexpr int kHidingTimeHint = 46;
inline constexpr int kAutoChangeHint = 47;
inline constexpr int kChangeIntervalHint = 48;
inline constexpr int kBlockNoticesHint = 49;
inline constexpr int kFromTheEndHint = 50;
inline constexpr int kTranscriptionOptionHint = 51;
inline constexpr int kSpellingStatsHint = 52;
inline constexpr int kRememberBaseHint = 53;
inline constexpr int kNoticePanelHint = 54;
inline constexpr int kRepeatInputHint = 55;
inline constexpr int kOverallStatsHint = 56;

// The statistics window's rows and buttons (57 is also the Settings page's base name label)
inline constexpr int kBaseNameRow = 57;
inline constexpr int kTimeRow = 58;
inline constexpr int kWordsInBaseRow = 59;
inline constexpr int kCountRow = 60;
inline constexpr int kCorrectWordsRow = 61;
inline constexpr int kIncorrectWordsRow = 62;
inline constexpr int kCorrectLettersRow = 63;
inline constexpr int kIncorrectLettersRow = 64;
inline constexpr int kWordPercentRow = 65;
inline constexpr int kLetterPercentRow = 66;
inline constexpr int kSaveButton = 67;
inline constexpr int kExitButton = 68;

// Notices and messages
inline constexpr int kTypeTheAnswerFirst = 69;
inline constexpr int kNoTranslation = 70;
inline constexpr int kRightAnswer = 71;
inline constexpr int kWrongAnswer = 72;
inline constexpr int kEndOfBase = 73;
inline constexpr int kNewBuildAvailable = 74;
inline constexpr int kNewestBuild = 75;
inline constexpr int kNoConnection = 76;
inline constexpr int kPluginsPage = 77;
inline constexpr int kRightTally = 78;
inline constexpr int kWrongTally = 79;
inline constexpr int kTotalTally = 80;
inline constexpr int kEditorNotFound = 81;
inline constexpr int kNotRemembered = 82;

// The Plug-ins page
inline constexpr int kPluginGroup = 83;
inline constexpr int kPluginOnButton = 84;
inline constexpr int kPluginOffButton = 85;
inline constexpr int kPluginOnMark = 86;
inline constexpr int kPluginOffMark = 87;
inline constexpr int kPluginNameLabel = 88;
inline constexpr int kPluginVersionLabel = 89;
inline constexpr int kPluginDescriptionLabel = 90;
inline constexpr int kPluginAuthorLabel = 91;
inline constexpr int kGetPluginsButton = 92;
inline constexpr int kPluginOptionsButton = 93;

inline constexpr int kCannotOpenBase = 94;  // "%s" stands for the base's file name

inline constexpr int kCount = 95;  // one past the last id of the first packs

// Texts added after the first packs: a pack without them gets the built-in English
inline constexpr int kFirstLater = 100;
inline constexpr int kBaseNotAFile = 100;
inline constexpr int kBaseTooLarge = 101;
inline constexpr int kNotAWordBase = 102;
inline constexpr int kLongBaseCut = 103;
inline constexpr int kCannotStartEditor = 104;  // "%s" stands for the editor's path
inline constexpr int kSettingsNotSaved = 105;   // "%s" stands for the program folder
// A library ended the last run while the program called it: "%s" the plug-in's name, then its file
inline constexpr int kPluginCrashed = 106;
inline constexpr int kPluginCrashedWhileLoading = 107;
inline constexpr int kTestModuleCrashed = 108;  // "%s" stands for the module's file

// The answer rules of the Settings page, and the right-answer notice that shows the accepted form
inline constexpr int kAnswerRulesGroup = 110;
inline constexpr int kIgnoreCaseOption = 111;
inline constexpr int kIgnoreAccentsOption = 112;
inline constexpr int kIgnoreBlanksOption = 113;
inline constexpr int kAlternativesOption = 114;
inline constexpr int kIgnoreCaseHint = 115;
inline constexpr int kIgnoreAccentsHint = 116;
inline constexpr int kIgnoreBlanksHint = 117;
inline constexpr int kAlternativesHint = 118;
inline constexpr int kRightAsWritten = 119;  // "%s" stands for the translation as the base writes it

// Spoken only, by a screen reader: the wrong and extra letters of a check ("%s" the positions, joined with
// the word "and"), a letter cell ("%s" its position, then its letter), the arrows of a number field
inline constexpr int kWrongLetter = 120;
inline constexpr int kWrongLetters = 121;
inline constexpr int kAndWord = 122;
inline constexpr int kExtraLetter = 123;
inline constexpr int kExtraLetters = 124;
inline constexpr int kRightLetterCell = 125;
inline constexpr int kWrongLetterCell = 126;
inline constexpr int kExtraLetterCell = 127;
inline constexpr int kMissingLetterCell = 128;
inline constexpr int kIncreaseArrow = 129;
inline constexpr int kDecreaseArrow = 130;

}  // namespace qrv::text
