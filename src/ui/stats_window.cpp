#include "ui/stats_window.h"

namespace qrv {

StatsWindow::StatsWindow(Tf_stats& stats, EventRunner run) : stats_(stats), binder_(std::move(run)) {
    binder_.Build(stats_.AllControls());
    binder_.OnClick(stats_.savebtn, [this] { stats_.savebtnClick(); });
    binder_.OnClick(stats_.exitbtn, [this] { stats_.exitbtnClick(); });
    binder_.OnClose(stats_.f_stats, [this] { stats_.FormClose(); });
}

QWidget* StatsWindow::Widget() const {
    return binder_.WidgetOf(stats_.f_stats);
}

void StatsWindow::Render() {
    binder_.Render();
}

}  // namespace qrv
