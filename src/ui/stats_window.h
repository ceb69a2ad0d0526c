#pragma once
#include "app/stats/stats_form.h"
#include "ui/widget_binder.h"

class QWidget;

namespace qrv {

// The statistics window f_stats, built from its model like the main window.
class StatsWindow {
public:
    StatsWindow(Tf_stats& stats, EventRunner run);

    QWidget* Widget() const;
    WidgetBinder& Binder() { return binder_; }
    void Render();

private:
    Tf_stats& stats_;
    WidgetBinder binder_;
};

}  // namespace qrv
