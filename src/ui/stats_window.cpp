#include "ui/stats_window.h"

namespace qrv {

StatsWindow::StatsWindow(Tf_stats& stats, EventRunner run) : stats_(stats), binder_(std::move(run)) {
    binder_.Build(stats_.AllControls());
    binder_.Wire(stats_.Events());
}

QWidget* StatsWindow::Widget() const {
    return binder_.WidgetOf(stats_.f_stats);
}

void StatsWindow::Render() {
    binder_.Render();
}

}  // namespace qrv
