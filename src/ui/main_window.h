#pragma once
#include <QAccessible>

#include "app/application.h"
#include "ui/qt_translations.h"
#include "ui/stats_window.h"
#include "ui/widget_binder.h"

class QWidget;

namespace qrv {

// The main window f_main: its widgets come from the model, its events go to Tf_main's handlers.
class MainWindow : private QAccessible::ActivationObserver {
public:
    explicit MainWindow(Application& app);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    QWidget* Widget() const;
    QWidget* StatsWidget() const;
    QWidget* WidgetOf(const Control& control) const;

    // The window is shown: the form's show handler runs and both windows are drawn.
    void Show();
    // Copies the model of both windows into the widgets, then moves the focus where the model asks.
    void Render();

private:
    void Run(const std::function<void()>& handler);
    void ApplyFocus();
    void ShowBusyCursor();
    // A screen reader came or went: the model speaks only while one listens.
    void accessibilityActiveChanged(bool active) override;

    Tf_main& main_;
    WidgetBinder binder_;
    StatsWindow stats_;
    QtTranslations translations_;
    int lastFocusRequest_ = 0;
    bool busyCursor_ = false;
};

}  // namespace qrv
