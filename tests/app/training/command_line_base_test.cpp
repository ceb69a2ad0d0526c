/*
 * Tests start-up with a base path given as the program argument. Each test writes a remembered
 * base holding "old" and settings that name it, then starts the trainer with that argument. It
 * then checks the main window, the saved settings, the posted plug-in messages and the shell's
 * message boxes. StartWith runs the whole start-up, so it must come before any look at f.Main().
 */
#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "support/trainer_fixture.h"
#include "u_plug_msg.h"

namespace qrv::test {
namespace {

// "quorvel FILE": the base is opened at the end of start-up as if chosen in the base dialog.
class BaseOnCommandLine : public ::testing::Test {
protected:
    void StartWith(const std::filesystem::path& base, const std::string& remember = "1") {
        remembered = f.WriteBase("remembered.qrv", {{"old", "", "alt"}});
        // The Last Bases list starts empty, so Base1 can only hold what this start-up put there.
        f.WriteSettings("[QRV Configuration]\r\nLanguage=English\r\nRemembering opened base=" + remember +
                        "\r\nLast opened base=" + remembered.string() +
                        "\r\n[Last Bases]\r\nBase1=\r\nBase2=\r\nBase3=\r\nBase4=\r\nBase5=\r\n");
        // An empty path gives an empty argument, which the third test uses as no argument at all.
        f.baseArgument = base.string();
        f.Start();
    }
    // Reads back from settings.ini with "?" as the default, so a missing key is told apart from an
    // empty value.
    std::string Setting(const char* section, const char* key) const {
        return IniFile(f.Folder() / "settings.ini").ReadString(section, key, "?");
    }
    TrainerFixture f;
    std::filesystem::path remembered;
};

TEST_F(BaseOnCommandLine, OpensTheBaseInsteadOfTheRememberedOne) {
    const auto base = f.WriteBase("edited.qrv", {{"cat", "[kæt]", "кошка"}});
    StartWith(base);
    EXPECT_EQ(f.Main().word.text, u"cat");
    EXPECT_EQ(f.Main().BaseFileName, base.string());
    EXPECT_EQ(Setting("Last Bases", "Base1"), base.string());
    EXPECT_EQ(Setting("QRV Configuration", "Last opened base"), base.string());
    EXPECT_EQ(std::count(f.messages.begin(), f.messages.end(), PM_BASE_OPENED), 1)
        << "the remembered base is not opened";
    EXPECT_EQ(f.messages.back(), PM_BASE_OPENED) << "after the start-up's own messages";
    EXPECT_TRUE(f.shell.boxes.empty());
}

TEST_F(BaseOnCommandLine, AMissingBaseGetsTheUsualMessageAndStartUpGoesOn) {
    // Remembering is off here, so no other base opens, and CurrentIndex 0 then shows that nothing
    // is loaded.
    StartWith(f.Folder() / "Bases" / "gone.qrv", "0");
    ASSERT_EQ(f.shell.boxes.size(), 1u);
    EXPECT_EQ(f.shell.boxes[0].text, "Cannot open the base gone.qrv");
    EXPECT_EQ(f.Main().CurrentIndex, 0);
    EXPECT_EQ(Setting("QRV Configuration", "Last opened base"), "") << "a missing file is not remembered";
    EXPECT_EQ(f.messages.back(), PM_BASE_OPENED);
}

TEST_F(BaseOnCommandLine, WithoutAnArgumentTheRememberedBaseOpensAsBefore) {
    StartWith({});
    EXPECT_EQ(f.Main().word.text, u"old");
}

}  // namespace
}  // namespace qrv::test
