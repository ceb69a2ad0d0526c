#include "ui/qt_timer_driver.h"

#include <QTimer>

namespace qrv {

QtTimerDriver::QtTimerDriver() = default;
QtTimerDriver::~QtTimerDriver() = default;

void QtTimerDriver::Attach(Timer& timer) {
    auto qtTimer = std::make_unique<QTimer>();
    qtTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(qtTimer.get(), &QTimer::timeout, qtTimer.get(), [this, &timer] { Tick(timer); });
    timers_[&timer] = std::move(qtTimer);
    TimerChanged(timer);
}

// start() restarts a running QTimer, so the period counts from this change.
void QtTimerDriver::TimerChanged(Timer& timer) {
    QTimer* qtTimer = QtTimerOf(timer);
    if (!qtTimer) return;
    if (timer.Running())
        qtTimer->start(timer.Interval());
    else
        qtTimer->stop();
}

QTimer* QtTimerDriver::QtTimerOf(const Timer& timer) const {
    auto found = timers_.find(&timer);
    return found == timers_.end() ? nullptr : found->second.get();
}

void QtTimerDriver::Tick(Timer& timer) {
    timer.Fire();
    if (afterTick_) afterTick_();
}

}  // namespace qrv
