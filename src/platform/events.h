#pragma once
#include <functional>
#include <vector>

#include "platform/controls.h"
#include "platform/shell.h"

namespace qrv {

enum class EventKind {
    Click,        // a button, a check box (its state already changed) or a link label
    Change,       // an edit's text changed; raised by the model itself (Control::SetText)
    Select,       // the user picked a list box row (its item index already changed)
    KeyDown,      // a key going down, as a virtual-key code
    KeyPress,     // a typed character; false keeps it from the field
    KeyPreview,   // a key seen by the window before its focused control; false discards it
    ContextMenu,  // a right click, in the client coordinates of the control's window
    MenuItem,     // a right click pops a menu of one item, whose choice runs the handler
    Close,        // the window's close button
};

// One wired event. Only the handler field that fits the kind is set.
struct EventBinding {
    Control* control = nullptr;
    EventKind kind = EventKind::Click;
    std::function<void()> action;  // Click, Change, Select, MenuItem, Close
    std::function<void(int)> keyDown;
    std::function<bool(int)> keyPreview;
    std::function<bool(char16_t)> keyPress;
    std::function<void(ScreenPoint)> contextMenu;
    const MenuItem* item = nullptr;  // MenuItem
};

// A window's whole event wiring: which handler runs for which event of which control. A front end connects
// these entries and nothing else, so what a control does can be checked without a window.
class EventTable {
public:
    void Click(Control& control, std::function<void()> handler);
    void Change(Control& edit, std::function<void()> handler);  // also becomes the edit's onChange
    void Select(Control& list, std::function<void()> handler);
    void KeyDown(Control& control, std::function<void(int)> handler);
    void KeyPress(Control& edit, std::function<bool(char16_t)> handler);
    void KeyPreview(Control& window, std::function<bool(int)> handler);
    void ContextMenu(Control& control, std::function<void(ScreenPoint)> handler);
    void Menu(Control& control, const MenuItem& item, std::function<void()> handler);
    void Close(Control& window, std::function<void()> handler);

    const std::vector<EventBinding>& Bindings() const { return bindings_; }
    const EventBinding* Find(const Control& control, EventKind kind) const;

private:
    EventBinding& Add(Control& control, EventKind kind);

    std::vector<EventBinding> bindings_;
};

}  // namespace qrv
