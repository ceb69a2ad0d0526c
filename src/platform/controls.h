#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qrv {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

namespace colour {
inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb Blue{0, 0, 255};
inline constexpr Rgb Red{255, 0, 0};
inline constexpr Rgb Green{0, 128, 0};
inline constexpr Rgb ButtonFace{240, 240, 240};
inline constexpr Rgb Window{255, 255, 255};
}  // namespace colour

struct Font {
    std::string family = "MS Sans Serif";
    int points = 8;
    Rgb colour = colour::Black;
    bool bold = false, italic = false, underline = false, strikeOut = false;
    bool operator==(const Font&) const = default;
};

struct Bounds {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Bounds&) const = default;
};

enum class ControlKind {
    Button,
    Label,
    Panel,
    Edit,
    CheckBox,
    UpDown,
    ComboBox,
    ListBox,
    GroupBox,
    StatusBar,
    Page,
    ScrollBox,
    LinkLabel
};

enum class TextAlign { Left, Centre };

// The plain state of one control; the front end draws it and forwards events. A control joins its
// parent's children when it is made, so a window's controls are its tree and none can be left out.
struct Control {
    Control(std::string name, ControlKind kind, Control* parent = nullptr);
    ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    std::string name;  // the widget's object name
    ControlKind kind;
    Control* parent;
    std::vector<Control*> children;  // in the order they were made

    std::u16string text;  // caption of a button, label, panel, check box, group box, page; text of an edit
    std::u16string hint;
    bool showHint = false;
    // What a screen reader says of the control: its name where the caption does not say it (a field, a
    // list, a letter cell), and a description that stands in for the hint when set.
    std::u16string accessibleName, accessibleDescription;
    std::array<std::u16string, 2> arrowNames;  // up-down: the names of its up and down arrows
    int announcements = 0;                     // grows with every description to be spoken again, even unchanged
    bool enabled = true;
    bool visible = true;
    bool tabStop = true;
    bool border = false;
    bool ellipsis = false;  // a panel: a text too wide for it ends in "…" where it is cut
    TextAlign align = TextAlign::Left;
    Bounds bounds;
    Font font;
    Rgb colour = colour::ButtonFace;

    bool checked = false;                  // check box
    int position = 0, min = 0, max = 100;  // up-down (its buddy shows the position)
    Control* buddy = nullptr;              // an up-down's edit; a label's control, which a screen reader names by it
    std::vector<std::u16string> items;  // combo box, list box
    int itemIndex = -1;
    int itemHeight = 0;                  // list box rows, in pixels; 0: as the font needs
    std::vector<std::u16string> panels;  // status bar texts
    std::vector<int> panelWidths;
    int activations = 0;  // a window: grows with every request to come to the front

    std::function<void()> onChange;  // an edit's text changed

    // Changing an edit's text raises its change event, as typing does.
    void SetText(std::u16string value);
    void SetPosition(int value);  // up-down: kept in range, shown in the buddy
    // Up-down: the number its buddy shows when that is a number in range, else the last position.
    int UpDownPosition();
    std::u16string ItemText() const;  // the selected item, empty when none
};

void SetFont(Control& control, const char* family, int points);

// The control and everything under it, each parent before its children, siblings in the order made.
std::vector<Control*> ControlTree(Control& root);

struct MenuItem {
    explicit MenuItem(std::string itemName) : name(std::move(itemName)) {}
    std::string name;
    std::u16string caption;
    bool enabled = true;
    bool visible = true;
};

}  // namespace qrv
