#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qrv {

class Timer;

// Whoever makes timers tick: QTimer in the program, a manual clock in tests.
class TimerScheduler {
public:
    virtual ~TimerScheduler() = default;
    virtual void Attach(Timer& timer) = 0;
    // The interval or the enabled flag changed: the period counts from now.
    virtual void TimerChanged(Timer& timer) = 0;
};

// A window timer: an interval of 0 never fires, and changing the interval or the
// enabled flag restarts the period (so "set 0, then the value" restarts it).
class Timer {
public:
    Timer(std::string name, int intervalMs, bool enabled);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void SetInterval(int ms);
    void SetEnabled(bool on);
    void Restart(int ms);  // interval 0 first, so the period counts from this moment
    int Interval() const { return interval_; }
    bool Enabled() const { return enabled_; }
    bool Running() const { return enabled_ && interval_ > 0; }
    const std::string& Name() const { return name_; }

    void AttachTo(TimerScheduler& scheduler);
    void Fire();

    std::function<void()> OnTimer;

private:
    void Changed();

    std::string name_;
    int interval_;
    bool enabled_;
    TimerScheduler* scheduler_ = nullptr;
};

// Test clock: Advance(ms) fires every due tick in time order, without sleeping.
class ManualClock : public TimerScheduler {
public:
    void Attach(Timer& timer) override;
    void TimerChanged(Timer& timer) override;
    void Advance(int64_t ms);
    int64_t Now() const { return now_; }

private:
    struct Entry {
        Timer* timer;
        int64_t due;
    };
    Entry* FindEntry(Timer& timer);
    Entry* NextDue(int64_t until);

    std::vector<Entry> entries_;
    int64_t now_ = 0;
};

}  // namespace qrv
