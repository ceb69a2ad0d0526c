#pragma once
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace qrv::bench {

// Ends the event loop once the window has painted for the first time, so that a start-up can be timed
// from the process's start to its window's first show. The quit is queued: the paint in progress, with
// every child widget, finishes first. With QRV_FIRST_PAINT_REPORT set, the process's CPU time and peak
// resident memory at that moment are written to that file ("cpu_ms peak_kib"), before anything of the
// quit has run.
class QuitAfterFirstPaint : public QObject {
public:
    explicit QuitAfterFirstPaint(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [] {
                    ReportFirstPaint();
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    static void ReportFirstPaint() {
        const char* path = std::getenv("QRV_FIRST_PAINT_REPORT");
        if (!path || !*path) return;
        timespec cpu{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        if (FILE* out = std::fopen(path, "w")) {
            std::fprintf(out, "%.3f %ld\n", cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6, usage.ru_maxrss);
            std::fclose(out);
        }
    }
};

}  // namespace qrv::bench
