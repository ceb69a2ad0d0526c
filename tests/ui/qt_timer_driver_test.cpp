#include "ui/qt_timer_driver.h"

#include <gtest/gtest.h>

#include <QTimer>

namespace qrv {
namespace {

class QtTimerDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        timer.OnTimer = [this] { events.push_back("tick"); };
        driver.SetAfterTick([this] { events.push_back("render"); });
        timer.AttachTo(driver);
    }
    QTimer& Qt() { return *driver.QtTimerOf(timer); }
    // What the QTimer does when its period is up, without waiting for it.
    void Elapse() { QMetaObject::invokeMethod(&Qt(), "timeout"); }

    QtTimerDriver driver;
    Timer timer{"Timer7", 1000, true};
    std::vector<std::string> events;
};

TEST_F(QtTimerDriverTest, QtTimerRunsExactlyWhenTheModelTimerDoes) {
    EXPECT_TRUE(Qt().isActive());
    EXPECT_EQ(Qt().interval(), 1000);
    EXPECT_FALSE(Qt().isSingleShot());

    const struct {
        const char* change;
        std::function<void(Timer&)> apply;
        bool active;
        int interval;
    } steps[] = {
        {"disabled", [](Timer& t) { t.SetEnabled(false); }, false, -1},
        {"new interval while disabled", [](Timer& t) { t.SetInterval(500); }, false, -1},
        {"enabled again", [](Timer& t) { t.SetEnabled(true); }, true, 500},
        {"interval 0 never fires", [](Timer& t) { t.SetInterval(0); }, false, -1},
        {"restarted", [](Timer& t) { t.Restart(8000); }, true, 8000},
    };
    for (const auto& step : steps) {
        step.apply(timer);
        EXPECT_EQ(Qt().isActive(), step.active) << step.change;
        if (step.active) {
            EXPECT_EQ(Qt().interval(), step.interval) << step.change;
        }
    }
}

TEST_F(QtTimerDriverTest, EachTickFiresTheTimerThenRenders) {
    Elapse();
    Elapse();
    EXPECT_EQ(events, (std::vector<std::string>{"tick", "render", "tick", "render"}));
}

TEST_F(QtTimerDriverTest, UnknownTimerHasNoQtTimer) {
    Timer other{"Timer9", 7000, false};
    EXPECT_EQ(driver.QtTimerOf(other), nullptr);
    driver.TimerChanged(other);  // a timer never attached is ignored
}

}  // namespace
}  // namespace qrv
