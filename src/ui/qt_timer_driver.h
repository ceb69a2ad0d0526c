#pragma once
#include <functional>
#include <map>
#include <memory>

#include "platform/timer.h"

class QTimer;

namespace qrv {

// Makes the model's timers tick with one QTimer each.
class QtTimerDriver : public TimerScheduler {
public:
    QtTimerDriver();
    ~QtTimerDriver() override;
    QtTimerDriver(const QtTimerDriver&) = delete;
    QtTimerDriver& operator=(const QtTimerDriver&) = delete;

    // Called after every tick, so that the windows show what the timer changed.
    void SetAfterTick(std::function<void()> afterTick) { afterTick_ = std::move(afterTick); }

    void Attach(Timer& timer) override;
    void TimerChanged(Timer& timer) override;

    // The QTimer behind a model timer; null for one never attached.
    QTimer* QtTimerOf(const Timer& timer) const;

private:
    void Tick(Timer& timer);

    std::map<const Timer*, std::unique_ptr<QTimer>> timers_;
    std::function<void()> afterTick_;
};

}  // namespace qrv
