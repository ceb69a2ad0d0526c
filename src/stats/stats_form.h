#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/events.h"

namespace qrv {

class Tf_main;
class StringTable;

// The statistics window: ten rows of caption and value, refilled before every showing. It holds no
// figures of its own; each refill reads the main window's state.
class Tf_stats {
public:
    explicit Tf_stats(Tf_main& main);
    Tf_stats(const Tf_stats&) = delete;
    Tf_stats& operator=(const Tf_stats&) = delete;

    void FormCreate();    // the refill
    void ShowRefilled();  // refill and show; showing a window activates it
    void savebtnClick();  // writes results.ini; an IniWriteError leaves the window open
    void exitbtnClick();
    void FormClose();

    // The window first, then its panels and buttons, as declared.
    std::vector<Control*> AllControls();
    const EventTable& Events() const { return events_; }

    Control f_stats{"f_stats", ControlKind::Page};
    Control lbl_base{"lbl_base", ControlKind::Panel, &f_stats};
    Control base{"base", ControlKind::Panel, &f_stats};
    Control lbl_time{"lbl_time", ControlKind::Panel, &f_stats};
    Control time{"time", ControlKind::Panel, &f_stats};
    Control lbl_allcount{"lbl_allcount", ControlKind::Panel, &f_stats};
    Control allcount{"allcount", ControlKind::Panel, &f_stats};
    Control lbl_count{"lbl_count", ControlKind::Panel, &f_stats};
    Control counter{"counter", ControlKind::Panel, &f_stats};
    Control lbl_rw{"lbl_rw", ControlKind::Panel, &f_stats};
    Control rightw{"rightw", ControlKind::Panel, &f_stats};
    Control lbl_ww{"lbl_ww", ControlKind::Panel, &f_stats};
    Control wrongw{"wrongw", ControlKind::Panel, &f_stats};
    Control lbl_rl{"lbl_rl", ControlKind::Panel, &f_stats};
    Control rightl{"rightl", ControlKind::Panel, &f_stats};
    Control lbl_wl{"lbl_wl", ControlKind::Panel, &f_stats};
    Control wrongl{"wrongl", ControlKind::Panel, &f_stats};
    Control lbl_wpercent{"lbl_wpercent", ControlKind::Panel, &f_stats};
    Control wpercent{"wpercent", ControlKind::Panel, &f_stats};
    Control lbl_lpercent{"lbl_lpercent", ControlKind::Panel, &f_stats};
    Control lpercent{"lpercent", ControlKind::Panel, &f_stats};
    Control savebtn{"savebtn", ControlKind::Button, &f_stats};
    Control exitbtn{"exitbtn", ControlKind::Button, &f_stats};

private:
    struct Row {
        Control* caption;
        Control* value;
        int textId;
        const char* resultsKey;
    };
    static constexpr int kRows = 10;

    void ApplyLayout();
    void LoadCaptions();
    void AssignCaptions(const std::function<std::u16string(int)>& textOf);
    void FillValues();
    void LeaveToMainWindow();

    Tf_main& main_;
    EventTable events_;
    std::array<Row, kRows> rows_;
    std::u16string notRememberedText_;  // kept from the last pack that had it
};

}  // namespace qrv
