/*
 * Runs the trainer in its real window, with the sample test module copied into the program folder
 * and a two-card base. It presses Return in the answer field to walk through the four card faces
 * in order, checking each face's labels by object name. The fake shell's ended flag must stay
 * false until the last face has been passed, and only then become true.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "support/named_widgets.h"
#include "support/shown_main_window.h"
#include "support/fake_shell.h"
#include "support/program_folder.h"
#include "ui/main_window.h"

namespace qrv {
namespace {

// The sample test module's flash cards in the real window: beside each card its own number, and no
// transcription of another card.
TEST(SampleTestModuleWindow, EachCardShowsItsOwnNumberAndNoOtherCardsTranscription) {
    test::ProgramFolder folder;
    folder.WriteBase("animals.qrv", "cat\r\n[kæt]\r\nкот\r\ndog\r\n[dɒɡ]\r\nпёс\r\n");
    std::filesystem::create_directories(folder.path / "testmodule");
    // QRV_TESTMODULE names the built sample module; once it is copied to testmodule/testmodule.so,
    // starting must put the main form into TestMode.
    std::filesystem::copy_file(QRV_TESTMODULE, folder.path / "testmodule" / "testmodule.so");
    std::ofstream(folder.path / "settings.ini") << "[QRV Configuration]\r\nLanguage=English\r\n";
    test::StartedWindow window(folder.path);
    ASSERT_TRUE(window.started);
    Application& app = window.app;
    ASSERT_TRUE(app.main.TestMode);
    const auto text = [&window](const char* name) {
        return test::FindNamed<QLabel>(window.Widget(), name)->text().toStdString();
    };

    const struct {
        const char *word, *counter, *bar;
    } cards[] = {
        {"cat", "№1:", "1 / 2"},
        {"кот", "№1:", "[kæt]"},  // turned over: the transcription is the module's notice
        {"dog", "№2:", "2 / 2"},
        {"пёс", "№2:", "[dɒɡ]"},
    };
    for (const auto& card : cards) {
        SCOPED_TRACE(card.word);
        EXPECT_EQ(text("word"), card.word);
        EXPECT_EQ(text("lbl_counter"), card.counter);
        EXPECT_EQ(text("trscr"), "");
        EXPECT_EQ(text("servbar"), card.bar);
        // Asserting before each Return shows that the program cannot end before the last face;
        // only the fourth Return may end it.
        ASSERT_FALSE(window.shell.ended);
        QTest::keyClick(test::FindNamed<QLineEdit>(window.Widget(), "iword"), Qt::Key_Return);
    }
    EXPECT_TRUE(window.shell.ended);
}

}  // namespace
}  // namespace qrv
