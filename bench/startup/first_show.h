#pragma once
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace qrv::bench {

// Ends the event loop once the window has painted for the first time, so that a start-up can be timed
// from the process's start to its window's first show. The quit is queued: the paint in progress, with
// every child widget, finishes first.
class QuitAfterFirstPaint : public QObject {
public:
    explicit QuitAfterFirstPaint(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }
};

}  // namespace qrv::bench
