#include "ui/main_window.h"

#include <QApplication>
#include <QWidget>

namespace qrv {

MainWindow::MainWindow(Application& app)
    : main_(app.main),
      binder_([this](const std::function<void()>& handler) { Run(handler); }),
      stats_(app.stats, [this](const std::function<void()>& handler) { Run(handler); }) {
    binder_.Build(main_.AllControls());
    binder_.BindActivePage(
        main_.pc, [this] { return main_.ActivePage(); }, [this](int index) { main_.SetActivePage(index); });
    binder_.Wire(main_.Events());
    main_.SetScreenReaderListening(QAccessible::isActive());
    QAccessible::installActivationObserver(this);
}

MainWindow::~MainWindow() {
    QAccessible::removeActivationObserver(this);
    if (busyCursor_) QApplication::restoreOverrideCursor();
}

void MainWindow::accessibilityActiveChanged(bool active) {
    Run([this, active] { main_.SetScreenReaderListening(active); });
}

QWidget* MainWindow::Widget() const {
    return binder_.WidgetOf(main_.f_main);
}

QWidget* MainWindow::StatsWidget() const {
    return stats_.Widget();
}

QWidget* MainWindow::WidgetOf(const Control& control) const {
    return binder_.WidgetOf(control);
}

void MainWindow::Show() {
    Run([this] { main_.FormShow(); });
}

void MainWindow::Run(const std::function<void()>& handler) {
    main_.Guarded(handler);
    Render();
}

void MainWindow::Render() {
    translations_.Follow(main_.LanguageName);
    binder_.Render();
    ShowBusyCursor();
    stats_.Render();
    ApplyFocus();
}

void MainWindow::ApplyFocus() {
    // Every request counts, even for the control asked for last time: the user may have clicked away since.
    if (main_.FocusRequests() == lastFocusRequest_) return;
    lastFocusRequest_ = main_.FocusRequests();
    const Control* focused = main_.FocusedControl();
    if (QWidget* widget = focused ? binder_.WidgetOf(*focused) : nullptr) widget->setFocus(Qt::OtherFocusReason);
}

// While the update check waits for its answer the window goes on, under a busy cursor.
void MainWindow::ShowBusyCursor() {
    const bool busy = main_.UpdateCheckRunning();
    if (busy == busyCursor_) return;
    busyCursor_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace qrv
