/*
 * Tests that the main window stays usable while an update check waits on a slow server. The
 * fixture puts the program together from a Qt shell and a Qt timer driver, rendering the window
 * after every timer tick and every answered dialog. Its settings point the update server at a
 * loopback HTTP test server that holds its "version:27" reply until released. The test clicks the
 * check button, works in the window while the reply is held, then releases the reply and waits for
 * the status bar message.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "support/named_widgets.h"
#include "platform/text.h"
#include "support/http_test_server.h"
#include "support/program_folder.h"
#include "ui/main_window.h"
#include "ui/qt_shell.h"
#include "ui/qt_timer_driver.h"

namespace qrv {
namespace {

// The program's shell, but connected even on a machine with the loopback alone.
class ConnectedShell : public QtShell {
public:
    bool Connected() override { return true; }
};

// The program as main.cpp puts it together, against an update server on the loopback.
class UpdateCheckWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings are written before Start, so the update server entry already names the test
        // server's host when the application starts.
        folder.WriteFile("settings.ini",
                         "[QRV Configuration]\r\nLanguage=English\r\nRemembering opened base=0\r\n"
                         "[Web]\r\nUpdate server=" +
                             server.Host() + "\r\n");
        ASSERT_TRUE(app.Start());
        window = std::make_unique<MainWindow>(app);
        shell.SetMainWindow(window->Widget());
        // Rendering after each tick and each dialog answer copies onto the widgets the model
        // changes that timer handlers and answered dialogs make.
        timers.SetAfterTick([this] { window->Render(); });
        shell.SetAfterAnswer([this] { window->Render(); });
        window->Show();
    }

    template <class W>
    W* Find(const char* name) const {
        return test::FindNamed<W>(window->Widget(), name);
    }
    QString UpdateMessage() const { return Find<QWidget>("statbar")->findChild<QLabel*>("statbar_panel1")->text(); }

    // The server is declared first, so it exists before SetUp writes its host into the settings,
    // and it is destroyed after everything that may still talk to it.
    test::HttpTestServer server{{test::HttpTestServer::Held("version:27\n")}};
    test::ProgramFolder folder;
    ConnectedShell shell;
    QtTimerDriver timers;
    Application app{{folder.path, shell, timers}};
    std::unique_ptr<MainWindow> window;
};

TEST_F(UpdateCheckWindow, WindowHandlesEventsWhileTheServerTakesItsTime) {
    auto* button = Find<QPushButton>("updcheck");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(button->isVisible());
    // The request must reach the server within ten seconds; the reply is still held at this point.
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.Requests().size() == 1; }, 10000));

    // The request is out and unanswered: the user works on, and the event loop runs timers.
    int ticks = 0;
    // A 10 ms ticker counts timeouts, so five ticks prove that the event loop keeps running while
    // the request is pending.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(10);
    QTabBar* tabs = Find<QTabWidget>("pc")->tabBar();
    // Clicking the centre of the second tab must switch the model's active page to index 1, and
    // the typed "4" must be appended to the model's text.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(app.main.ActivePage(), 1);
    const std::u16string typedInto = app.main.hidetrtime.text;
    QTest::keyClicks(Find<QLineEdit>("hidetrtime"), "4");
    EXPECT_EQ(app.main.hidetrtime.text, typedInto + u"4");
    EXPECT_TRUE(QTest::qWaitFor([&ticks] { return ticks >= 5; }, 10000));
    EXPECT_TRUE(UpdateMessage().isEmpty());
    EXPECT_FALSE(button->isVisible());  // no second request can be asked for meanwhile
    EXPECT_EQ(server.Requests().size(), 1u);

    server.Release();
    // Once released, the reply leads to the status text for id 74 followed by " 27.", Timer5's
    // interval becomes 10000, and the server still has seen only one request.
    const QString expected = QString::fromStdU16String(app.main.LanguageText(74)) + " 27.";
    EXPECT_TRUE(QTest::qWaitFor([&] { return UpdateMessage() == expected; }, 10000)) << UpdateMessage().toStdString();
    EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(app.main.Timer5.Interval(), 10000);
    EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
}  // namespace qrv
