#include "stats/stats_form.h"

#include "app/main_form.h"

namespace qrv {

Tf_stats::Tf_stats(Tf_main& main) : main_(main) {
    f_stats.visible = false;
}

void Tf_stats::FormCreate() {}

void Tf_stats::ShowRefilled() {
    FormCreate();
    f_stats.visible = true;
}

}  // namespace qrv
