#pragma once
#include <vector>

#include "platform/controls.h"

namespace qrv {

class Tf_main;

// The statistics window: ten rows of caption and value, refilled before every showing.
class Tf_stats {
public:
    explicit Tf_stats(Tf_main& main);
    Tf_stats(const Tf_stats&) = delete;
    Tf_stats& operator=(const Tf_stats&) = delete;

    void FormCreate();    // the refill
    void ShowRefilled();  // refill, show and focus

    std::vector<Control*> AllControls() { return {&f_stats}; }

    Control f_stats{"f_stats", ControlKind::Page};

private:
    Tf_main& main_;
};

}  // namespace qrv
