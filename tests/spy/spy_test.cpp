/*
 * Drives the spy plug-in through the trainer fixture and compares its spy.log, line by line, with
 * what each scenario should produce. SpyTrainer adds the built spy.so before any start, writes
 * settings that switch it on or off, and reads the log back. Because logged paths are absolute, it
 * also puts the program folder into the expected text. The tests cover a whole training pass,
 * services chosen in spy.ini that act on the window, switching the plug-in on after start, keeping
 * the previous log, and options shown without a Qt application.
 */
#include <gtest/gtest.h>

#include "support/trainer_fixture.h"
#include "u_plug_msg.h"

namespace qrv::test {
namespace {

// The trainer with the built spy.so in its plug-ins folder.
struct SpyTrainer : TrainerFixture {
    // Added in the constructor so the plug-in is in place before any test calls Start.
    SpyTrainer() { AddBuiltPlugin(Folder(), "spy"); }
    void StartWithSpy(bool on) {
        // The settings are written before Start, so the run sees the plug-in as on or off from its
        // first load; on gives the line "spy.so=1".
        WriteSettings(QuietSettings() + "[Plugins]\r\nspy.so=" + (on ? "1" : "0") + "\r\n");
        Start();
    }
    std::string Log() const { return ReadFile("Plugins/spy.log"); }
    // The expected text with the program folder put in for "{folder}".
    std::string Expected(std::string text) const {
        const std::string folder = Folder().string();
        // Each search resumes after the folder just put in, so a folder whose path itself holds
        // "{folder}" is not replaced again; 8 is the length of "{folder}". For folder /tmp/q,
        // "{folder}/Bases/pets.qrv" becomes "/tmp/q/Bases/pets.qrv".
        for (size_t at = text.find("{folder}"); at != std::string::npos; at = text.find("{folder}", at + folder.size()))
            text.replace(at, 8, folder);
        return text;
    }
    std::filesystem::path PetsBase() {
        // Two entries, each a word, its transcription and its translation; the pass below asks
        // "cat" first, then "dog".
        return WriteBase("pets.qrv", {{"cat", "[kæt]", "кот"}, {"dog", "[dɒɡ]", "пёс"}});
    }
};

// Kept with its surrounding quotes because the log writes string fields quoted.
constexpr const char* kDescription =
    "\"For plug-in authors: writes every call a plug-in receives, field by field, and what the host services it "
    "tries return, to spy.log in the plug-ins folder.\"";

TEST(Spy, APassIsLoggedCallByCallWithEveryFieldOfEveryRecord) {
    SpyTrainer f;
    const auto base = f.PetsBase();
    f.StartWithSpy(true);
    f.Main().ok_setbtnClick();
    f.OpenThroughDialog(base);
    // Three seconds pass before the first answer, which is why both answered records show Clock
    // "0:0:3".
    f.clock.Advance(3000);
    f.Answer(u"кот");
    // Worked numbers: "пёc" matches "пёс" in two of its three letters, so CorrectLetters goes from
    // 3 to 5, IncorrectLetters to 1 and IncorrectWords to 1.
    f.Answer(u"пёc");  // a Latin c: wrong, and the end of the base
    f.Main().FormClose();

    // Each call is numbered right-aligned in five columns; a service the plug-in calls while
    // handling a message is indented two more spaces under that message, and a record's fields are
    // listed beneath the call that received it.
    const std::string expected = std::string(R"(    1 LoadPlugin
    2 GetPluginInfo -> TPlugInfo
          Name = "Spy"
          VersionMajor = 1
          VersionMinor = 0
          Author = "Quorvel"
          Description = )") + kDescription +
                                 R"(
          SdkMajor = )" + std::to_string(QRV_SDK_VERSION_MAJOR) +
                                 R"(
          SdkMinor = )" + std::to_string(QRV_SDK_VERSION_MINOR) +
                                 R"(
    3 HandleMessage(7 PM_PLUGIN_START)
    4   GetLanguage(&value) -> "English"
    5   GetPluginsPath(&value) -> "{folder}/Plugins/"
    6 HandleMessage(4 PM_OPTIONS_CHANGED)
    7 HandleTrOptions(TTrOptions)
          BasePath = null
          RememberBase = 0
          BlockNotices = 0
          Statistics = 0
          ShowLocked = 1
          FinishLocked = 0
          Reserved = 0 0 0
    8 HandleMessage(4 PM_OPTIONS_CHANGED)
    9 HandleTrInfo(TTrInfo)
          BaseName = "pets.qrv"
          BasePath = "{folder}/Bases/pets.qrv"
          Word = "cat"
          Translation = "кот"
          Active = 1
          Reserved1 = 0 0 0
          Answer = null
          AnswerRight = 0
          Reserved2 = 0 0 0
          Clock = "0:0:0"
          Position = 1
          EntryCount = 2
          EntryIndex = 1
          CorrectWords = 0
          IncorrectWords = 0
          CorrectLetters = 0
          IncorrectLetters = 0
   10 HandleMessage(1 PM_BASE_OPENED)
   11   GetBases -> TBases
            Base1 = "pets.qrv"
            Base2 = null
            Base3 = null
            Base4 = null
            Base5 = null
   12 HandleTrInfo(TTrInfo)
          BaseName = "pets.qrv"
          BasePath = "{folder}/Bases/pets.qrv"
          Word = "cat"
          Translation = "кот"
          Active = 1
          Reserved1 = 0 0 0
          Answer = "кот"
          AnswerRight = 1
          Reserved2 = 0 0 0
          Clock = "0:0:3"
          Position = 1
          EntryCount = 2
          EntryIndex = 1
          CorrectWords = 1
          IncorrectWords = 0
          CorrectLetters = 3
          IncorrectLetters = 0
   13 HandleMessage(6 PM_ANSWER_CHECKED)
   14 HandleTrInfo(TTrInfo)
          BaseName = "pets.qrv"
          BasePath = "{folder}/Bases/pets.qrv"
          Word = "dog"
          Translation = "пёс"
          Active = 1
          Reserved1 = 0 0 0
          Answer = "пёc"
          AnswerRight = 0
          Reserved2 = 0 0 0
          Clock = "0:0:3"
          Position = 2
          EntryCount = 2
          EntryIndex = 2
          CorrectWords = 1
          IncorrectWords = 1
          CorrectLetters = 5
          IncorrectLetters = 1
   15 HandleMessage(6 PM_ANSWER_CHECKED)
   16 HandleMessage(5 PM_BASE_DONE)
   17 HandleMessage(8 PM_PLUGIN_STOP)
)";
    // The placeholder is filled in before comparing, so the expected text holds no
    // machine-specific path.
    EXPECT_EQ(f.Log(), f.Expected(expected));
}

TEST(Spy, ServicesThatChangeTheWindowAreTriedOnlyWhenChosenAndTheirResultsLogged) {
    SpyTrainer f;
    const auto base = f.PetsBase();
    // Turns off the services the first test saw logged and turns on those that change the window,
    // so the checks below see only the answer's effects.
    f.WriteFile("Plugins/spy.ini",
                "[Spy]\r\nGetLanguage and GetPluginsPath=0\r\nGetBases=0\r\nSetServiceText=1\r\nLockTraining=1\r\n"
                "HC_CLEAR_ANSWER=1\r\n");
    f.StartWithSpy(true);
    f.OpenThroughDialog(base);
    // The log length once the base is open, so the slice taken after answering holds only the
    // calls the answer caused.
    const size_t opened = f.Log().size();
    f.Answer(u"кот");

    const std::string answered = f.Log().substr(opened);
    // The chosen services run inside the answer-checked message in this order: lock, unlock, clear
    // the answer, then the service text, whose result 1 is logged with its record.
    const std::string checked = R"(   11 HandleMessage(6 PM_ANSWER_CHECKED)
   12   LockTraining(1)
   13   LockTraining(0)
   14   DoCommand(11 HC_CLEAR_ANSWER)
   15   SetServiceText(TSvcTextInfo) -> 1
            Text = "Spy: 6 PM_ANSWER_CHECKED"
            Color = 1
            Style = 2
)";
    // A search rather than equality, since other calls may surround this block; on failure the
    // whole slice is printed.
    ASSERT_NE(answered.find(checked), std::string::npos) << answered;
    Tf_main& main = f.Main();
    // The logged SetServiceText reached the window: the service bar holds its text and is drawn in
    // italics.
    EXPECT_EQ(main.servbar.text, u"Spy: 6 PM_ANSWER_CHECKED");
    EXPECT_TRUE(main.servbar.font.italic);
    EXPECT_TRUE(main.Timer7.Enabled());  // unlocked again
    // After the clear-answer command, the answer box is enabled and holds the focus.
    EXPECT_TRUE(main.iword.enabled);
    EXPECT_EQ(main.FocusedControl(), &main.iword);
}

TEST(Spy, SwitchedOffItWritesNothingAndOnSwitchingOnTheWaitingCallsGoFirst) {
    SpyTrainer f;
    // With spy.so=0 nothing is written until the plug-in is switched on below.
    f.StartWithSpy(false);
    Tf_main& main = f.Main();
    // Selects row 0 of the plug-in list, the spy being the only plug-in added.
    main.pluglist.itemIndex = 0;
    main.pluglistClick();
    // While off, it creates neither its log nor its options file.
    EXPECT_FALSE(std::filesystem::exists(f.Folder() / "Plugins" / "spy.log"));
    EXPECT_FALSE(std::filesystem::exists(f.Folder() / "Plugins" / "spy.ini"));

    // Switching on loads the plug-in now. The log must still begin with its load and information
    // calls, and the information call logged as 3 must come before the start message at 4.
    main.plug_onClick();
    const std::string log = f.Log();
    const auto at = [&](const char* text) { return log.find(text); };
    ASSERT_EQ(at("    1 LoadPlugin\n    2 GetPluginInfo -> TPlugInfo\n"), 0u) << log;
    EXPECT_LT(at("    3 GetPluginInfo -> TPlugInfo\n"), at("    4 HandleMessage(7 PM_PLUGIN_START)\n")) << log;
    EXPECT_NE(at("    5   GetLanguage(&value) -> \"English\"\n"), std::string::npos) << log;
}

TEST(Spy, EachRunStartsTheLogAfreshAndKeepsTheOneBefore) {
    SpyTrainer f;
    f.WriteFile("Plugins/spy.log", "the run before\n");
    f.WriteFile("Plugins/spy-previous.log", "two runs before\n");
    // Starting on moves the old log to spy-previous.log, dropping what was there, and begins a new
    // log.
    f.StartWithSpy(true);
    EXPECT_EQ(f.ReadFile("Plugins/spy-previous.log"), "the run before\n");
    // rfind from position 0 is a starts-with test: the new log begins with call 1.
    EXPECT_EQ(f.Log().rfind("    1 LoadPlugin\n", 0), 0u);
}

TEST(Spy, ShowingOptionsWithoutAQtApplicationOnlyLogsTheCall) {
    SpyTrainer f;
    f.StartWithSpy(true);
    Tf_main& main = f.Main();
    main.pluglist.itemIndex = 0;
    main.plugs_optClick();
    const std::string log = f.Log();
    // "    7 ShowOptions\n" is 18 characters: five for the number, a space, eleven for the name
    // and a newline. So the last 18 characters are exactly the last line.
    EXPECT_EQ(log.substr(log.size() - 18), "    7 ShowOptions\n");
}

}  // namespace
}  // namespace qrv::test
