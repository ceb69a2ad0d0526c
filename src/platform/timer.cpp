#include "platform/timer.h"

#include <limits>

namespace qrv {

Timer::Timer(std::string name, int intervalMs, bool enabled)
    : name_(std::move(name)), interval_(intervalMs), enabled_(enabled) {}

void Timer::SetInterval(int ms) {
    if (ms == interval_) return;
    interval_ = ms;
    Changed();
}

void Timer::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    Changed();
}

void Timer::Restart(int ms) {
    SetInterval(0);
    SetInterval(ms);
}

void Timer::AttachTo(TimerScheduler& scheduler) {
    scheduler_ = &scheduler;
    scheduler.Attach(*this);
}

void Timer::Fire() {
    if (OnTimer) OnTimer();
}

void Timer::Changed() {
    if (scheduler_) scheduler_->TimerChanged(*this);
}

void ManualClock::Attach(Timer& timer) {
    entries_.push_back({&timer, now_ + timer.Interval()});
}

void ManualClock::TimerChanged(Timer& timer) {
    if (Entry* entry = FindEntry(timer)) entry->due = now_ + timer.Interval();
}

ManualClock::Entry* ManualClock::FindEntry(Timer& timer) {
    for (auto& entry : entries_)
        if (entry.timer == &timer) return &entry;
    return nullptr;
}

ManualClock::Entry* ManualClock::NextDue(int64_t until) {
    Entry* next = nullptr;
    for (auto& entry : entries_) {
        if (!entry.timer->Running() || entry.due > until) continue;
        if (!next || entry.due < next->due) next = &entry;
    }
    return next;
}

void ManualClock::Advance(int64_t ms) {
    const int64_t until = now_ + ms;
    while (Entry* entry = NextDue(until)) {
        now_ = entry->due;
        entry->due += entry->timer->Interval();
        entry->timer->Fire();
    }
    now_ = until;
}

}  // namespace qrv
