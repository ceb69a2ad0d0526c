/*
 * Tests the update check, the site links, the editor button and test mode of the main window. Most
 * tests use the fixture's fake shell, which records requests, URLs, started programs and boxes,
 * and replays queued HTTP answers. The parameterized suite first fetches each answer with the real
 * HTTP client from a loopback server, then replays it through that fake shell. LoopbackShell keeps
 * the program's own network code and stands in only for the event loop. Timer5 paces the status
 * message: its period is one second before any check and ten seconds after one.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/http_client.h"
#include "platform/system_shell.h"
#include "platform/text.h"
#include "support/http_test_server.h"
#include "support/trainer_fixture.h"
#include "u_plug_msg.h"
#include "web/update_check.h"

namespace qrv::test {
namespace {

class WebActions : public ::testing::Test {
protected:
    void StartWith() { f.StartQuietly(); }
    Tf_main& m() { return f.Main(); }
    // Panel 1 of the status bar is where the check writes its outcome; at() throws if the bar has
    // fewer panels.
    std::u16string& Message() { return m().statbar.panels.at(1); }
    TrainerFixture f;
};

// ---- The update check, against a real server on the loopback ----

struct ServerCase {
    // Also serves as the test name, through PrintTo and the instantiation's name generator.
    const char* name;
    HttpTestServer::Answer (*answer)();  // made when the case runs: one of them is 10 MB
    int shownText;                       // language text shown, 0 for none
    std::string version;                 // after text 74
    bool errorText = false;              // the client's failure text is shown instead
};

void PrintTo(const ServerCase& c, std::ostream* out) {
    *out << c.name;
}

class UpdateCheck : public WebActions, public ::testing::WithParamInterface<ServerCase> {};

TEST_P(UpdateCheck, StatusBarTellsTheAnswer) {
    const ServerCase& c = GetParam();
    StartWith();
    HttpTestServer server({c.answer()});
    HttpRequest request = UpdateRequest(server.Url("/qrv/upd.txt"));
    // A one-second time-out makes the silent server fail fast and gives the client's failure text
    // for the error cases.
    request.timeoutSeconds = 1;
    const HttpResponse response = CurlHttpGet(request);
    // The real response is queued on the fake shell, which hands it to the click's request as if
    // it came from the network.
    f.shell.httpAnswers.push_back(response);
    Message() = u"before";

    m().updcheckClick();

    EXPECT_FALSE(m().updcheck.visible);
    EXPECT_EQ(m().Timer5.Interval(), 10000);
    ASSERT_EQ(f.shell.httpRequests.size(), 1u);
    // The click still asks the default update server; the loopback answer reaches it only through
    // the queued response.
    EXPECT_EQ(f.shell.httpRequests[0].url, "http://quorvel.example.org/qrv/upd.txt");
    if (c.errorText) {
        EXPECT_FALSE(response.errorText.empty());
        EXPECT_EQ(Message(), FromStore(response.errorText));
    } else if (c.shownText == 74) {
        // The message is text 74, a space, the version taken from the body and a full stop; for
        // "version:27\n" that gives text 74 + " 27.".
        EXPECT_EQ(Message(), EnglishText(74) + u" " + FromStore(c.version) + u".");
        EXPECT_EQ(m().LatestVersion, c.version);
    } else if (c.shownText == 75) {
        EXPECT_EQ(Message(), EnglishText(75));
    } else {
        EXPECT_EQ(Message(), u"before");
    }
}

// The running version compares as the text "26". "3" sorts after it because '3' > '2', "100" sorts
// before it because '1' < '2', and "26\r" sorts after it because it is longer with the same start.
// An empty body leaves the panel untouched, a body without a line feed gives text 75, and a 404 or
// a silent server gives the client's failure text.
INSTANTIATE_TEST_SUITE_P(
    Answers, UpdateCheck,
    ::testing::Values(
        ServerCase{"Newer", [] { return HttpTestServer::Ok("version:27\n"); }, 74, "27"},
        ServerCase{"Same", [] { return HttpTestServer::Ok("version:26\n"); }, 75, ""},
        ServerCase{"ThreeSortsAfter26", [] { return HttpTestServer::Ok("version:3\n"); }, 74, "3"},
        ServerCase{"HundredSortsBefore26", [] { return HttpTestServer::Ok("version:100\n"); }, 75, ""},
        ServerCase{"CarriageReturnMakesItNewer", [] { return HttpTestServer::Ok("version:26\r\n"); }, 74, "26\r"},
        ServerCase{"EmptyShowsNothing", [] { return HttpTestServer::Ok(""); }, 0, ""},
        ServerCase{"NoLineFeed", [] { return HttpTestServer::Ok("version:27"); }, 75, ""},
        ServerCase{"NotFound", [] { return HttpTestServer::Answer{HttpTestServer::Response(404, "Not Found", "")}; }, 0,
                   "", true},
        ServerCase{"NeverAnswers", HttpTestServer::Silent, 0, "", true},
        ServerCase{"TenMegabytes", [] { return HttpTestServer::Ok("version:27\n" + std::string(10 << 20, '7')); }, 74,
                   "27"}),
    [](const auto& info) { return std::string(info.param.name); });

// The program's own shell for the network; the rest is answered here. Answers posted from the request's
// thread wait in a queue until the test runs them on its own thread, as the event loop would.
class LoopbackShell : public SystemShell {
public:
    // The base class gets a poster that queues each task instead of running it, so no part of an
    // answer runs on the request's thread.
    LoopbackShell() : SystemShell([this](std::function<void()> task) { Post(std::move(task)); }) {}
    // Members of a derived class are destroyed before the base destructor runs. Ending the
    // transfer here joins the request's thread while this class's mutex and queue still exist, so
    // a late Post cannot touch them.
    ~LoopbackShell() override { EndTransfer(); }

    void MessageBox(const std::string& text, BoxIcon) override { boxes.push_back(text); }
    std::optional<std::u16string> OpenFileDialog(const std::filesystem::path&, const std::u16string&) override {
        return std::nullopt;
    }
    int PopupMenu(const std::vector<std::optional<std::u16string>>&, ScreenPoint) override { return -1; }
    void ClearClipboard() override {}
    void SetClipboardText(const std::string&) override {}
    void OpenUrl(const std::string&) override {}
    bool Connected() override { return true; }  // a test machine may have the loopback alone
    void EndProgram(int) override {}

    // Waits (up to 30 s, far beyond the request's time-out) for one posted answer and runs it here.
    bool RunPostedAnswer() {
        std::unique_lock lock(mutex_);
        // The predicate form checks the queue again after every wake-up, so a spurious wake is
        // ignored and a task posted before the wait began is still seen. False after 30 s means
        // nothing was posted.
        if (!posted_.wait_for(lock, std::chrono::seconds(30), [this] { return !tasks_.empty(); })) return false;
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        // Unlocking before running lets the task post again without blocking on the same mutex.
        lock.unlock();
        task();
        return true;
    }
    size_t PostedCount() {
        const std::lock_guard lock(mutex_);
        return tasks_.size();
    }
    using SystemShell::EndTransfer;

    std::vector<std::string> boxes;

private:
    void Post(std::function<void()> task) {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        // notify_one is enough, since only the test thread waits on posted_.
        posted_.notify_one();
    }

    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
};

TEST(UpdateCheckThroughTheSystemShell, AsksTheConfiguredServer) {
    HttpTestServer server({HttpTestServer::Ok("version:27\nmore\n")});
    TrainerFixture f;
    // The settings point the update server at the loopback host, so this test's request really
    // reaches the server.
    f.WriteSettings(QuietSettings() + "[Web]\r\nUpdate server=" + server.Host() + "\r\n");
    LoopbackShell shell;
    ManualClock clock;
    // A real Application runs on this shell and a manual clock, with no fake shell in between.
    Application app(ProgramEnvironment{f.Folder(), shell, clock});
    ASSERT_TRUE(app.Start());

    app.main.updcheckClick();
    EXPECT_TRUE(app.main.statbar.panels.at(1).empty());  // the answer comes later, through the event loop
    ASSERT_TRUE(shell.RunPostedAnswer());

    EXPECT_EQ(app.main.statbar.panels.at(1), EnglishText(74) + u" 27.");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // rfind with position 0 checks that the request starts with this line.
    EXPECT_EQ(requests[0].rfind("GET /qrv/upd.txt HTTP/1.1\r\n", 0), 0u) << requests[0];
    // The client sends a fixed User-Agent header line, checked word for word.
    EXPECT_NE(requests[0].find("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"), std::string::npos);
    EXPECT_TRUE(shell.boxes.empty());
}

TEST(UpdateCheckThroughTheSystemShell, AnswerRunsOnTheThreadThatRunsThePostedTask) {
    HttpTestServer server({HttpTestServer::Ok("version:27\n")});
    LoopbackShell shell;
    std::optional<std::thread::id> answeredOn;
    std::string body;
    shell.HttpGetAsync(UpdateRequest(server.Url("/qrv/upd.txt")), [&](HttpResponse answer) {
        answeredOn = std::this_thread::get_id();
        body = answer.body;
    });
    EXPECT_FALSE(answeredOn);
    ASSERT_TRUE(shell.RunPostedAnswer());
    // The callback ran on the thread that called RunPostedAnswer, which is this test's thread.
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
    EXPECT_EQ(body, "version:27\n");
}

TEST(UpdateCheckThroughTheSystemShell, EndingTheShellDropsARequestInFlight) {
    // The silent server never answers, so the request is still in flight when the transfer ends.
    HttpTestServer server({HttpTestServer::Silent()});
    LoopbackShell shell;
    bool answered = false;
    shell.HttpGetAsync(UpdateRequest(server.Url("/qrv/upd.txt")), [&](HttpResponse) { answered = true; });
    shell.EndTransfer();  // what the destructor does: the request is stopped, its thread joined
    // Nothing was queued and the callback never ran, so a dropped request leaves no answer to run
    // later.
    EXPECT_EQ(shell.PostedCount(), 0u);
    EXPECT_FALSE(answered);
}

// A first false answer from Connected makes the click ask a second time. With a second false, text
// 76 shows; with a second true, the panel keeps "before" and still no request is sent. Either way
// Timer5 is set to ten seconds.
TEST_F(WebActions, WithoutAConnectionTheSystemIsAskedTwice) {
    const struct {
        bool secondAnswer;
        std::u16string shown;
    } cases[] = {{false, EnglishText(76)}, {true, u"before"}};
    StartWith();
    for (const auto& c : cases) {
        f.shell.connectedQueries = 0;
        f.shell.connectedAnswers = {false, c.secondAnswer};
        Message() = u"before";
        m().updcheckClick();
        EXPECT_EQ(f.shell.connectedQueries, 2);
        EXPECT_EQ(Message(), c.shown);
        EXPECT_TRUE(f.shell.httpRequests.empty());
        EXPECT_EQ(m().Timer5.Interval(), 10000);
    }
}

TEST_F(WebActions, MessageStaysTenSecondsThenTheButtonReturns) {
    StartWith();
    Message() = u"left over";
    f.clock.Advance(1000);  // before any check the period is one second
    EXPECT_TRUE(Message().empty());

    // The click comes 500 ms after the last tick, at 1500 ms. The button returns exactly 10000 ms
    // after the click, at 11500 ms, so the click restarts Timer5's count.
    f.clock.Advance(500);
    f.shell.httpAnswers.push_back({true, "version:27\n", ""});
    m().updcheckClick();
    f.clock.Advance(9999);
    EXPECT_FALSE(m().updcheck.visible);
    EXPECT_EQ(Message(), EnglishText(74) + u" 27.");
    f.clock.Advance(1);
    EXPECT_TRUE(m().updcheck.visible);
    EXPECT_TRUE(Message().empty());
}

TEST_F(WebActions, EmptyAnswerKeepsTheMessageUntilTheTimerClearsIt) {
    StartWith();
    // An empty body writes nothing, but Timer5 is still armed for ten seconds and clears the panel
    // then.
    f.shell.httpAnswers.push_back({true, "", ""});
    Message() = u"earlier";
    m().updcheckClick();
    EXPECT_EQ(Message(), u"earlier");
    f.clock.Advance(10000);
    EXPECT_TRUE(Message().empty());
    EXPECT_TRUE(m().updcheck.visible);
}

TEST_F(WebActions, WindowGoesOnWhileTheAnswerIsAwaitedAndASecondClickAsksNothing) {
    StartWith();
    f.shell.answerHttpLater = true;
    f.shell.httpAnswers.push_back({true, "version:27\n", ""});
    Message() = u"before";
    m().updcheckClick();
    f.clock.Advance(30000);  // no tick brings the button back or clears the panel while the request runs
    EXPECT_FALSE(m().updcheck.visible);
    EXPECT_EQ(Message(), u"before");
    // While the first request is pending, a second click neither queries the connection nor sends
    // a request.
    m().updcheckClick();
    EXPECT_EQ(f.shell.httpRequests.size(), 1u);
    EXPECT_EQ(f.shell.connectedQueries, 1);

    // Delivering the held answer writes the message and only then starts the ten-second wait.
    f.shell.AnswerHttp();
    EXPECT_EQ(Message(), EnglishText(74) + u" 27.");
    f.clock.Advance(9999);
    EXPECT_FALSE(m().updcheck.visible);
    f.clock.Advance(1);
    EXPECT_TRUE(m().updcheck.visible);
    EXPECT_TRUE(Message().empty());

    m().updcheckClick();  // once answered, the next click asks again
    EXPECT_EQ(f.shell.httpRequests.size(), 2u);
}

TEST_F(WebActions, AnswerAfterTheWindowIsGoneIsDropped) {
    StartWith();
    f.shell.answerHttpLater = true;
    f.shell.httpAnswers.push_back({true, "version:27\n", ""});
    m().updcheckClick();
    // Stop destroys the window while the answer is still held.
    f.Stop();
    f.shell.AnswerHttp();  // would write into the destroyed window; sanitizer builds catch it
    // The held answer is taken off the queue even though nothing receives it.
    EXPECT_TRUE(f.shell.waitingHttp.empty());
}

// ---- Links ----

TEST_F(WebActions, LinksOpenTheDefaultOrConfiguredSite) {
    // An empty Home page falls back to the default site, and the plug-in page is the home page
    // plus a fixed forum path.
    const struct {
        std::string web;
        std::string home, plugins;
    } cases[] = {
        {"", "http://quorvel.example.org/", "http://quorvel.example.org/forum/forumdisplay.php?f=38"},
        {"[Web]\r\nHome page=127.0.0.1:8080\r\n", "http://127.0.0.1:8080/",
         "http://127.0.0.1:8080/forum/forumdisplay.php?f=38"},
        {"[Web]\r\nHome page=\r\n", "http://quorvel.example.org/",
         "http://quorvel.example.org/forum/forumdisplay.php?f=38"},
    };
    for (const auto& c : cases) {
        // Each case starts a fresh fixture, because the web settings are read at start-up.
        TrainerFixture site;
        site.WriteSettings(QuietSettings() + c.web);
        site.Start();
        EXPECT_EQ(site.Main().lbl_url.text, FromStore(c.home));
        site.Main().lbl_urlClick();
        site.Main().load_plugClick();
        EXPECT_EQ(site.shell.openedUrls, (std::vector<std::string>{c.home, c.plugins})) << c.web;
    }
}

// ---- The editor ----

TEST_F(WebActions, PresentEditorTakesThePlaceOfTheTrainer) {
    StartWith();
    // The file only needs to exist beside the trainer; starting it is left to the fake shell.
    f.WriteFile("qrv_editor", "#!/bin/sh\n");
    f.messages.clear();
    m().editorbtnClick();
    EXPECT_EQ(f.shell.startedPrograms, std::vector<std::filesystem::path>{f.Folder() / "qrv_editor"});
    EXPECT_FALSE(m().f_main.visible);
    // Starting the editor ends the trainer through the shell and hides the main window.
    EXPECT_TRUE(f.shell.ended);
    EXPECT_TRUE(m().Ended());
    EXPECT_TRUE(f.messages.empty());  // no close handler, so no stop message
    Message() = u"frozen";
    // After the end no timer writes to the status bar, so the planted text survives five seconds.
    f.clock.Advance(5000);
    EXPECT_EQ(Message(), u"frozen");
}

TEST_F(WebActions, EditorThatDoesNotStartLeavesTheTrainerRunning) {
    StartWith();
    f.WriteFile("qrv_editor", "not a program");
    // The fake shell reports the start as failed, and the box names the program.
    f.shell.startProgramResult = false;
    m().editorbtnClick();
    ASSERT_EQ(f.shell.boxes.size(), 1u);
    EXPECT_NE(f.shell.boxes[0].text.find("qrv_editor"), std::string::npos);
    EXPECT_FALSE(m().Ended());
    EXPECT_FALSE(f.shell.ended);
    EXPECT_TRUE(m().f_main.visible);
}

TEST_F(WebActions, MissingEditorShowsText81) {
    StartWith();
    std::filesystem::create_directories(f.Folder() / "qrv_editor");  // a folder is no program

    // One in the working folder does not count: programs are looked for beside the trainer.
    const auto elsewhere = f.Folder() / "Bases";
    f.WriteFile("Bases/qrv_editor", "#!/bin/sh\n");
    const auto previous = std::filesystem::current_path();
    // The working folder is switched to one that holds a runnable qrv_editor, and it is restored
    // right after the click.
    std::filesystem::current_path(elsewhere);
    m().editorbtnClick();
    std::filesystem::current_path(previous);

    ASSERT_EQ(f.shell.boxes.size(), 1u);
    // The box text is text 81 converted to its stored form, shown with the error icon.
    EXPECT_EQ(f.shell.boxes[0].text, ToStore(EnglishText(81)));
    EXPECT_EQ(f.shell.boxes[0].icon, BoxIcon::Error);
    EXPECT_TRUE(f.shell.startedPrograms.empty());
    EXPECT_FALSE(m().Ended());
    EXPECT_TRUE(m().f_main.visible);
}

// ---- Test mode ----

TEST_F(WebActions, TestModeSilencesTheCheckAndTheEditorButNotTheLinks) {
    StartWith();
    f.WriteFile("qrv_editor", "#!/bin/sh\n");
    // Test mode is switched on directly, after start-up.
    m().TestMode = true;
    Message() = u"kept";
    m().updcheckClick();
    m().editorbtnClick();
    // 20 s covers two ten-second periods and nothing changes, so neither click armed a timer.
    f.clock.Advance(20000);
    EXPECT_EQ(Message(), u"kept");
    EXPECT_TRUE(m().updcheck.visible);
    EXPECT_EQ(f.shell.connectedQueries, 0);
    EXPECT_TRUE(f.shell.startedPrograms.empty());
    EXPECT_FALSE(m().Ended());
    m().lbl_urlClick();
    m().load_plugClick();
    // Links still open in test mode, and both URLs reach the shell.
    EXPECT_EQ(f.shell.openedUrls.size(), 2u);
}

}  // namespace
}  // namespace qrv::test
