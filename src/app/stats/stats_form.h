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

    Control f_stats{"f_stats", ControlKind::Page};                       // the statistics window
    Control lbl_base{"lbl_base", ControlKind::Panel, &f_stats};          // heading of the base
    Control base{"base", ControlKind::Panel, &f_stats};                  // file name of the trained base
    Control lbl_time{"lbl_time", ControlKind::Panel, &f_stats};          // heading of the time
    Control time{"time", ControlKind::Panel, &f_stats};                  // the training clock when it was filled
    Control lbl_allcount{"lbl_allcount", ControlKind::Panel, &f_stats};  // heading of the entry count
    Control allcount{"allcount", ControlKind::Panel, &f_stats};          // entries in the base
    Control lbl_count{"lbl_count", ControlKind::Panel, &f_stats};        // heading of the position
    Control counter{"counter", ControlKind::Panel, &f_stats};            // position reached
    Control lbl_rw{"lbl_rw", ControlKind::Panel, &f_stats};              // heading of the right words
    Control rightw{"rightw", ControlKind::Panel, &f_stats};              // right words
    Control lbl_ww{"lbl_ww", ControlKind::Panel, &f_stats};              // heading of the wrong words
    Control wrongw{"wrongw", ControlKind::Panel, &f_stats};              // wrong words
    Control lbl_rl{"lbl_rl", ControlKind::Panel, &f_stats};              // heading of the right letters
    Control rightl{"rightl", ControlKind::Panel, &f_stats};              // right letters
    Control lbl_wl{"lbl_wl", ControlKind::Panel, &f_stats};              // heading of the wrong letters
    Control wrongl{"wrongl", ControlKind::Panel, &f_stats};              // wrong letters
    Control lbl_wpercent{"lbl_wpercent", ControlKind::Panel, &f_stats};  // heading of the word score
    Control wpercent{"wpercent", ControlKind::Panel, &f_stats};          // right words in percent
    Control lbl_lpercent{"lbl_lpercent", ControlKind::Panel, &f_stats};  // heading of the letter score
    Control lpercent{"lpercent", ControlKind::Panel, &f_stats};          // right letters in percent
    Control savebtn{"savebtn", ControlKind::Button, &f_stats};           // writes the figures to results.ini
    Control exitbtn{"exitbtn", ControlKind::Button, &f_stats};           // closes the window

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
    void AnnounceFigures();
    void LeaveToMainWindow();

    Tf_main& main_;
    EventTable events_;
    std::array<Row, kRows> rows_;
    std::u16string notRememberedText_;  // kept from the last pack that had it
};

}  // namespace qrv
