#include "app/main_form.h"
#include "stats/stats_form.h"

namespace qrv {

void Tf_main::advstatsClick() {
    if (TestMode) return;
    Timer7.SetEnabled(false);
    if (f_stats) f_stats->ShowRefilled();
}

void Tf_main::updcheckClick() {}
void Tf_main::Timer5Timer() {}
void Tf_main::lbl_urlClick() {}
void Tf_main::load_plugClick() {}
void Tf_main::editorbtnClick() {}
void Tf_main::Timer9Timer() {}

}  // namespace qrv
