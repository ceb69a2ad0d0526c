#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/main_form_controls.h"
#include "i18n/locale_language.h"
#include "i18n/text_ids.h"
#include "platform/events.h"
#include "platform/file_version.h"
#include "platform/ini_file.h"
#include "platform/shell.h"
#include "plugin_host/plugin_host.h"
#include "training/answer_rules.h"
#include "training/base_file.h"
#include "training/notice_codes.h"
#include "training/spoken_verdict.h"

namespace qrv {

class Tf_stats;
class StringTable;

// What the program is given from outside: where it lives, who acts for the platform and the user's locale.
struct ProgramEnvironment {
    ProgramEnvironment(std::filesystem::path folder, Shell& shell, TimerScheduler& timers, std::string baseToOpen = {},
                       LocaleVariables locale = {})
        : programFolder(std::move(folder)),
          shell(shell),
          timers(timers),
          baseToOpen(std::move(baseToOpen)),
          locale(std::move(locale)) {}

    std::filesystem::path programFolder;
    Shell& shell;
    TimerScheduler& timers;
    std::string baseToOpen;  // named on the command line: opened at the end of start-up
    LocaleVariables locale;  // chooses the language of a first start and of the Defaults button
};

struct SessionCounters {
    int32_t CorrectWords = 0, IncorrectWords = 0, CorrectLetters = 0, IncorrectLetters = 0;
};

// A service bar notice: text, colour code, style code (training/notice_codes.h).
struct Notice {
    std::u16string text;
    int32_t colour = notice::kBlack;
    int32_t style = notice::kPlain;
};

inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyAlt = 18;
inline constexpr char16_t kBackspace = 8;

// The main window: the handlers that act on its controls (MainFormControls), filed by subsystem. Each
// section names the file that defines it.
class Tf_main : public MainFormControls, public HostServices {
public:
    explicit Tf_main(ProgramEnvironment environment);
    ~Tf_main();
    Tf_main(const Tf_main&) = delete;
    Tf_main& operator=(const Tf_main&) = delete;

    // ---- Window, start-up and shutdown: app/main_form.cpp ----
    void FormCreate();
    void FormShow();
    bool FormKeyDown(int key);  // false: the key is discarded
    void FormClose();
    void SwitchControls();
    bool Ended() const { return ended_; }
    bool UpdateCheckRunning() const { return updateCheckRunning_; }
    void SetStatsWindow(Tf_stats* stats) { f_stats = stats; }
    // Runs an event handler as the framework does: an error ends the handler and is shown in a box.
    void Guarded(const std::function<void()>& handler);
    int WordCountN() const;  // the whole part of WordCount
    const std::filesystem::path& ProgramFolder() const { return env_.programFolder; }

    // ---- Pages and focus: app/main_form.cpp ----
    void SetActivePage(int index);
    int ActivePage() const { return activePage_; }
    bool CanFocus(const Control& control) const;
    bool TrySetFocus(Control& control);
    Control* FocusedControl() const { return focused_; }
    int FocusRequests() const { return focusRequests_; }  // grows with every granted focus request

    // ---- Event wiring: app/event_wiring.cpp ----
    const EventTable& Events() const { return events_; }

    // ---- Base loading: training/base_loading.cpp ----
    void openbase();
    void ClearLetterCells();

    // ---- Answer check: training/answer_check.cpp ----
    void CheckAnswer();
    AnswerRules ChosenAnswerRules() const;  // as the Settings page's boxes stand
    void okbtnClick();
    void iwordKeyDown(int key);
    bool iwordKeyPress(char16_t ch);  // false: the character never reaches the field
    // Whether a screen reader listens: only then does a check name the letter cells and describe its
    // verdict on the answer field, which nobody else reads. Turned on, it names the cells shown.
    void SetScreenReaderListening(bool listening);

    // ---- Session flow and its timers: training/session_flow.cpp ----
    void iwordChange();
    void showbtnClick();
    void resetbtnClick();
    void fintrainClick();
    void copytobuf_wClick();
    void copytobuf_tClick();
    void EndOfBase();
    void ReturnFromStatistics();
    bool PassDone() const;  // the position stands past the last entry of the pass
    std::u16string CounterText() const;
    std::u16string ClockText() const;
    std::u16string WordTallyText() const;
    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();
    void Timer6Timer();
    void Timer7Timer();

    // ---- Base choice and recent bases: training/base_choice.cpp ----
    void basechClick();
    void otherbClick();
    void baseClick(int slot);                         // base1Click .. base5Click
    void basechContextMenu(ScreenPoint clientPoint);  // right click: the menu as last prepared

    // ---- Service bar notices: training/notices.cpp ----
    void ShowProgramNotice();

    // ---- Settings page: app/settings_page.cpp ----
    void ApplySettings();
    void ok_setbtnClick();
    void set_defbtnClick();
    void tab_setShow();
    bool hidetrtimeKeyPress(char16_t ch);
    bool chafterKeyPress(char16_t ch);
    void auchwordClick();

    // ---- Language packs: i18n/language_packs.cpp ----
    void ScanLanguages();
    void LoadLanguage();
    // Ids from 100 up that the loaded pack lacks read as the built-in English (ids: i18n/text_ids.h).
    std::u16string LanguageText(int id) const;
    std::filesystem::path ChosenPackFile() const;  // the pack the language list names now
    // The pack in the file, read afresh unless it is the very version read last: start-up reads one pack
    // for each of the two windows. Null when the file is no readable pack.
    std::shared_ptr<const StringTable> ReadLanguagePack(const std::filesystem::path& file);

    // ---- Overall statistics: stats/overall_stats.cpp ----
    void Timer8Timer();

    // ---- Statistics window, update check, links, editor: web/web_actions.cpp ----
    void advstatsClick();
    void updcheckClick();
    void lbl_urlClick();
    void load_plugClick();
    void editorbtnClick();
    void Timer5Timer();

    // ---- Plug-ins: app/host_calls.cpp ----
    void SendPlugMsg(int32_t code);
    void SendTrInfotoPlug();
    void SendTrOptionstoPlug();
    TrInfo BuildTrInfo() const;

    // ---- Plug-ins page, start-up steps, test mode and the plug-ins' service-bar text:
    // app/plugins_page.cpp ----
    void SetAsideCrashedLibrary();
    std::string CrashedLibraryMessage(const CrashedLibrary& crashed) const;
    void LoadPlugins();
    void LoadTestModule();
    void RebuildPluginList();
    void SwitchPlugControls() override;
    void pluglistClick();
    void plug_onClick();
    void plug_offClick();
    void plugs_optClick();
    void Timer9Timer();

    // ---- What the plug-in host asks of the window: app/plugins_page.cpp ----
    std::u16string GetLanguage() override;
    void DoCommand(int32_t code) override;
    bool SetServiceText(const ServiceText& text) override;
    bool SetLastingServiceText(const ServiceText& text) override;
    TrOptions GetTrOptions() override;
    void SetTrOptions(const TrOptions& options) override;
    void LockTraining(bool lock) override;
    AnswerCheck LastAnswerCheck() override;
    std::array<std::string, 5> GetBases() override;
    std::u16string PluginMark(bool on) override;
    void ShowMessage(const std::u16string& text) override;
    void ShowError(const std::u16string& text) override;
    void PluginRowsChanged() override;

    // ======== Program state ========
    std::unique_ptr<IniFile> SettingsIni;
    BaseLists Lists;
    long double WordCount = 0;
    int32_t CurrentIndex = 0;
    int32_t BackIndex = 0;
    std::string BaseFileName;
    std::u16string LastOpenedBase;  // the base opened last, for HC_REOPEN_BASE
    SessionCounters Counters;
    std::array<std::string, BaseLists::kSlots + 1> AnswerList;  // slots 1..300
    AnswerCheck LastCheck;      // how the last answer of the pass was taken, for the plug-ins that ask
    int32_t RevealedEntry = 0;  // the entry whose translation "Show" revealed last in the pass
    int32_t ClockHours = 0, ClockMinutes = 0, ClockSeconds = 0;
    Notice ProgramNotice;
    Notice RestoreNotice;                    // shown again when a plug-in's text ends
    Notice PluginNotice;                     // the text a plug-in asked to show last
    std::optional<Notice> LastingNotice;     // a plug-in's text shown again once the statistics window closes
    std::array<std::string, 6> RecentBases;  // slots 1..5
    bool TestMode = false;
    std::filesystem::path LangsFolder;
    std::u16string LanguageName;
    std::array<std::u16string, text::kCount> KeptTexts;
    std::map<int, std::u16string> LaterTexts;  // ids from text::kFirstLater up that the loaded pack holds
    std::unique_ptr<IniFile> OverallStatsIni;
    std::array<int32_t, 5> OverallBaseline{};  // the totals without the figures of the session under way
    SessionCounters OverallCounted;            // the part of the session's counters already in the baseline
    bool OverallKept = false;                  // the option, as last applied
    std::string LatestVersion;
    PluginHost Plugins;
    Tf_stats* f_stats = nullptr;

private:
    // app/main_form.cpp
    void CloseWindow(int exitStatus);
    void EndProgram(int exitStatus);
    void SetStartupFonts();
    void EnableHints();
    void HoldSettingsInMemory();
    void WriteDefaultSettings();
    void ReopenRememberedBase();
    // app/plugins_page.cpp
    bool ShowPluginNotice(const Notice& notice);
    void ShowLastingNotice(const Notice& notice);
    // app/event_wiring.cpp
    void WireEvents();
    void AttachTimers();
    // app/settings_page.cpp
    void SaveSettingsPage();
    void ShowWordTally(bool on);
    bool NumericKeyPress(char16_t ch, Control& upDown, const char* key);
    // training/base_loading.cpp
    void ShowBaseOpenError();
    std::optional<std::string> ReadBaseBytes();  // nullopt: refused, and the user was told
    void LoadBaseFile(const std::string& data);
    void ShowFirstEntryOfPass();
    void StartFreshSession();
    // training/answer_check.cpp
    void Advance();
    void CountRightAnswer(const AnswerJudgement& judgement, const std::u16string& translation);
    void CountWrongAnswer(const LetterVerdict& verdict);
    void SpeakWrongAnswer(const LetterVerdict& verdict);
    void NameLetterCells();
    void AnnounceVerdict(std::u16string text);
    // training/session_flow.cpp
    void ArmAutoChange();
    void DisarmAutoChange();
    void RestartTrainingClock();
    // Which entry: the one checked, the one shown and the one reported to plug-ins follow three rules
    // that differ on purpose at the ends of a backward pass (training/session_flow.cpp).
    int CheckedEntryIndex() const;
    int DisplayEntryIndex() const;
    int ReportedEntryIndex() const;
    // training/notices.cpp
    void ShowNotice(int textId, int32_t colourCode);
    void ShowNoticeText(std::u16string text, int32_t colourCode);
    void ApplyNoticeFont(int32_t colourCode, int32_t styleCode);
    // training/base_choice.cpp
    void ReloadRecentBases();
    void RefreshRecentMenu();
    void RunBaseDialog();
    void OpenChosenBase(const std::string& path);
    void AddRecentBase(const std::string& path);
    void RecordOpenedBase();
    int PopUpBaseMenu(ScreenPoint clientPoint);
    void RunBaseMenuItem(int index);
    // stats/overall_stats.cpp
    void OpenOverallStats();
    void KeepOverallStats(bool on);
    void SettleOverallStats();
    void FoldSessionIntoOverall();
    void CountOverallPass();
    std::array<int32_t, 5> OverallTotals() const;
    // web/web_actions.cpp
    void StartUpdateRequest();
    void UpdateAnswerArrived(const HttpResponse& answer);
    // i18n/language_packs.cpp
    std::u16string DefaultLanguage() const;
    void ShowBuiltInEnglish();
    void AssignLanguageTexts(const std::function<std::u16string(int)>& textOf);
    void AssignLaterTexts(const StringTable& table);
    void AssignLaterCaptions();
    // i18n/accessible_names.cpp
    void AssignAccessibleNames();
    SpokenLetterTexts SpokenLetters() const;
    // app/plugins_page.cpp
    void ReopenLastBase();
    void ClearAnswerForPlugin();
    void ExitAtOnce();
    void ShowNextTestEntry();

    ProgramEnvironment env_;
    EventTable events_;
    SpokenLetterTexts spokenLetters_;  // of the language loaded, read once rather than at every check
    LetterCellNamer cellNamer_;
    bool readerListening_ = false;
    std::array<LetterColour, kLetterCells> cellVerdicts_{};  // of the cells shown, for their names
    int activePage_ = 0;
    Control* focused_ = nullptr;
    int focusRequests_ = 0;
    bool ended_ = false;
    bool updateCheckRunning_ = false;
    std::filesystem::path lastPackFile_;
    FileVersion lastPackVersion_;
    std::shared_ptr<const StringTable> lastPack_;
    // Answers that arrive after the window is gone find it expired.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    bool closing_ = false;
};

}  // namespace qrv
