/*
 * Checks how a base is chosen and remembered. basechClick offers the five Last Bases slots as a
 * menu, or goes straight to the file dialog when no slot is filled, and opened paths are written
 * to settings.ini in the fixture folder. Scripted answers in f.shell.menuAnswers pick menu items,
 * where index 5 picks otherb ahead of a dialog. Menus, their points and message boxes are read
 * back from f.shell. StartWith writes empty slots, automatic word changing and remembering off
 * after any settings a test passes.
 */
#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "support/trainer_fixture.h"
#include "u_plug_msg.h"

namespace qrv::test {
namespace {

class BaseChoice : public ::testing::Test {
protected:
    void StartWith(const std::string& settings = "") {
        // The five empty Base slots and an enabled changing interval give each test the same
        // starting point.
        f.WriteSettings("[QRV Configuration]\r\n" + settings +
                        "Language=English\r\nRemembering opened base=0\r\nAutomatic word changing=1\r\n"
                        "Changing interval=5\r\n[Last Bases]\r\nBase1=\r\nBase2=\r\nBase3=\r\nBase4=\r\nBase5=\r\n");
        f.Start();
    }
    std::filesystem::path Base(const std::string& name) { return f.WriteBase(name, {{"w", "[t]", "x"}}); }
    std::string Recent(int slot) {
        // Reads slot 1 to 5 of Last Bases, giving "?" when the key is absent.
        return IniFile(f.Folder() / "settings.ini").ReadString("Last Bases", "Base" + std::to_string(slot), "?");
    }
    Tf_main& m() { return f.Main(); }
    TrainerFixture f;
};

TEST_F(BaseChoice, EmptyListGoesStraightToTheDialog) {
    StartWith();
    f.OpenThroughDialog(Base("a.qrv"));
    EXPECT_TRUE(f.shell.menus.empty());
    ASSERT_EQ(f.shell.dialogFolders.size(), 1u);
    EXPECT_EQ(f.shell.dialogFolders[0], f.Folder() / "Bases");
    EXPECT_EQ(f.shell.dialogFilters[0], u"Quorvel base (*.qrv)|*.qrv");
    EXPECT_FALSE(m().otherb.visible);
    // The first base opened fills slot 1 with its full path.
    EXPECT_EQ(Recent(1), (f.Folder() / "Bases" / "a.qrv").string());
    EXPECT_EQ(m().word.text, u"w");
    EXPECT_EQ(f.messages.back(), PM_BASE_OPENED);
    EXPECT_FALSE(m().Timer3.Enabled());
}

TEST_F(BaseChoice, MenuShowsTheBasesThatStillExist) {
    StartWith();
    const auto a = Base("a.qrv"), b = Base("b.qrv");
    f.OpenThroughDialog(a);
    f.shell.menuAnswers.push_back(5);  // otherb
    f.OpenThroughDialog(b);
    std::filesystem::remove(a);
    f.shell.menuAnswers.push_back(1);  // base2
    m().basechClick();
    ASSERT_EQ(f.shell.menus.size(), 2u);
    const auto& items = f.shell.menus[1];
    // Slot 1's base was deleted, so its item is left out while slot 2 shows its file name.
    EXPECT_FALSE(items[0].has_value());
    EXPECT_EQ(items[1], std::optional<std::u16string>(u"b.qrv"));
    EXPECT_TRUE(items[5].has_value());
    EXPECT_EQ(f.shell.menuPoints[1].x, 45);
    EXPECT_EQ(f.shell.menuPoints[1].y, 91);
    EXPECT_EQ(m().BaseFileName, b.string());
}

TEST_F(BaseChoice, SixthBaseAndDuplicatesAreNotRemembered) {
    StartWith();
    for (int i = 1; i <= 6; ++i) {
        if (i > 1) f.shell.menuAnswers.push_back(5);
        f.OpenThroughDialog(Base("b" + std::to_string(i) + ".qrv"));
    }
    // Of six bases opened, only the first five are kept, each in its slot in order.
    for (int slot = 1; slot <= 5; ++slot) EXPECT_NE(Recent(slot).find("b" + std::to_string(slot)), std::string::npos);
    const std::string before = f.ReadFile("settings.ini");
    f.shell.menuAnswers.push_back(5);
    f.OpenThroughDialog(f.Folder() / "Bases" / "b1.qrv");
    // Opening a base that is already listed leaves settings.ini byte for byte the same.
    EXPECT_EQ(f.ReadFile("settings.ini"), before);
}

TEST_F(BaseChoice, SamePathInOtherCaseCountsAsAnotherBase) {
    StartWith();
    f.OpenThroughDialog(Base("a.qrv"));
    f.shell.menuAnswers.push_back(5);
    f.OpenThroughDialog(Base("A.qrv"));
    // Paths are compared with their case, so "A.qrv" takes slot 2.
    EXPECT_NE(Recent(2).find("A.qrv"), std::string::npos);
}

TEST_F(BaseChoice, DialogRecordsTheOpenedBaseOnlyWhenRemembering) {
    StartWith("Remembering opened base=1\r\n");
    m().remopbase.checked = true;
    const auto a = Base("a.qrv");
    f.OpenThroughDialog(a);
    IniFile ini(f.Folder() / "settings.ini");
    EXPECT_EQ(ini.ReadString("QRV Configuration", "Last opened base", ""), a.string());
    m().remopbase.checked = false;
    f.shell.menuAnswers.push_back(5);
    f.OpenThroughDialog(Base("b.qrv"));
    // With remembering off, the key is emptied and the checkbox state is written as 0.
    EXPECT_EQ(ini.ReadString("QRV Configuration", "Last opened base", "?"), "");
    EXPECT_EQ(ini.ReadString("QRV Configuration", "Remembering opened base", ""), "0");
}

TEST_F(BaseChoice, MissingChosenFileIsRememberedButNotRecordedAsLastOpened) {
    StartWith();
    m().remopbase.checked = true;
    f.OpenThroughDialog(f.Folder() / "Bases" / "typed-name.qrv");
    // A missing file is reported in a box, but it still goes into slot 1 and still sends
    // PM_BASE_OPENED.
    EXPECT_EQ(f.shell.boxes.size(), 1u);
    EXPECT_NE(Recent(1).find("typed-name.qrv"), std::string::npos);
    EXPECT_EQ(f.messages.back(), PM_BASE_OPENED);
    EXPECT_EQ(IniFile(f.Folder() / "settings.ini").ReadString("QRV Configuration", "Last opened base", "?"), "?");
}

TEST_F(BaseChoice, CancelledDialogStillStopsTheTimers) {
    StartWith();
    m().basechClick();
    EXPECT_EQ(m().CurrentIndex, 0);
    // Timer3 is off and Timer2's interval is 0, even though no base was chosen.
    EXPECT_FALSE(m().Timer3.Enabled());
    EXPECT_EQ(m().Timer2.Interval(), 0);
}

TEST_F(BaseChoice, RightClickBeforeAnyLeftClickOffersEmptyItems) {
    StartWith();
    f.shell.menuAnswers.push_back(0);
    m().Guarded([this] { m().basechContextMenu({10, 10}); });
    ASSERT_EQ(f.shell.menus.size(), 1u);
    // Empty slots still appear as items, so choosing item 0 tries an empty path and gets one box.
    for (const auto& item : f.shell.menus[0]) EXPECT_TRUE(item.has_value());
    EXPECT_EQ(f.shell.boxes.size(), 1u);  // the empty path cannot be opened
}

TEST_F(BaseChoice, VanishedBaseBetweenMenuAndClickIsReported) {
    StartWith();
    const auto a = Base("a.qrv");
    f.OpenThroughDialog(a);
    f.shell.menuAnswers.push_back(0);
    std::filesystem::remove(a);
    m().Guarded([this] { m().basechContextMenu({0, 0}); });
    // The file is removed after the menu answer is scripted, so the click finds it gone, and the
    // box names the file.
    EXPECT_EQ(f.shell.boxes.size(), 1u);
    EXPECT_NE(f.shell.boxes[0].text.find("a.qrv"), std::string::npos);
}

}  // namespace
}  // namespace qrv::test
