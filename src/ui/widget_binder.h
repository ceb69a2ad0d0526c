#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <QObject>
#include <QPoint>

#include "platform/controls.h"
#include "platform/events.h"

class QWidget;
class QEvent;
class QKeyEvent;

namespace qrv {

// Runs one user event against the model (a handler or a plain state change) and brings the windows up to date.
using EventRunner = std::function<void(const std::function<void()>&)>;

// Builds one widget per model control and copies the model into the widgets. User events reach the model
// only through the runner: plain state (checked, item index, edit text, up-down position) is written
// here, and handlers registered with the On... calls (made after Build) run after it.
class WidgetBinder : public QObject {
public:
    explicit WidgetBinder(EventRunner run);
    ~WidgetBinder() override;
    WidgetBinder(const WidgetBinder&) = delete;
    WidgetBinder& operator=(const WidgetBinder&) = delete;

    // Controls without a parent become top-level windows; a page control (a page with pages under it)
    // becomes a tab widget whose tabs are its pages in the order given.
    void Build(const std::vector<Control*>& controls);
    QWidget* WidgetOf(const Control& control) const;

    // Copies the whole model into the widgets, changing only what differs.
    void Render();

    // Connects every entry of a window's event table (after Build).
    void Wire(const EventTable& table);

    // A click on a button, check box (after `checked` is updated) or link label.
    void OnClick(Control& control, std::function<void()> handler);
    // A typed character of an edit; false keeps it from the field.
    void OnKeyPress(Control& edit, std::function<bool(char16_t)> handler);
    // A key going down in a control, as a virtual-key code (only keys with a code are passed).
    void OnKeyDown(Control& control, std::function<void(int)> handler);
    // Seen before the focused control of the window; false discards the key.
    void OnKeyPreview(Control& window, std::function<bool(int)> handler);
    // The close button of a window; without a handler the window is just hidden.
    void OnClose(Control& window, std::function<void()> handler);
    // A right click; the point is in the client coordinates of the control's window.
    void OnContextMenu(Control& control, std::function<void(QPoint)> handler);
    // A right click pops a menu of the one item (unless hidden); choosing the item runs the handler.
    void OnMenuItem(Control& control, const MenuItem& item, std::function<void()> handler);
    // The user picked a row of a list box (after `itemIndex` is updated).
    void OnSelect(Control& list, std::function<void()> handler);
    // The current page of a page control: read at each render, and reported when the user changes it.
    void BindActivePage(Control& pageControl, std::function<int()> current, std::function<void(int)> userChanged);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Role { Window, PageControl, Page, Plain };
    struct Binding;

    QWidget* BuildWidget(Control& control);
    Role RoleOf(const Control& control) const;
    QWidget* CreateWidget(Control& control, Role role, QWidget* parent);
    QWidget* ChildHost(const Control& control) const;
    void ConnectUserEvents(Binding& binding);
    void RenderOne(Binding& binding);
    void RenderLook(Binding& binding);
    void RenderWindow(Binding& binding);
    void RenderAccessibility(Binding& binding);
    void ShowOrHideWindow(Binding& binding);
    void RenderPage(Binding& binding);
    void RenderContent(Binding& binding);
    void RenderGeometry(Binding& binding);
    void FitPanelText(Binding& binding);
    void RenderStatusPanels(Binding& binding);
    void RenderItems(Binding& binding);
    bool CaptionChanged(Binding& binding);
    void FitScrollContents(Binding& binding);
    void Click(Control& control);
    void PopUpMenu(const Control& control, const MenuItem& item, const std::function<void()>& handler, QPoint point);
    bool KeyPressEvent(Control& control, QKeyEvent* event);
    bool PreviewKey(QObject* watched, QKeyEvent* event);
    Binding* BindingOf(const QObject* widget);

    EventRunner run_;
    std::vector<std::unique_ptr<Binding>> bindings_;
    std::map<const Control*, Binding*> byControl_;
    std::map<const QObject*, Binding*> byWidget_;
    std::set<const Control*> pageControls_;
    std::vector<std::unique_ptr<QWidget>> windows_;
    std::map<const Control*, std::function<void()>> clickHandlers_;
    std::map<const Control*, std::function<bool(char16_t)>> keyPressHandlers_;
    std::map<const Control*, std::function<void(int)>> keyDownHandlers_;
    std::map<const Control*, std::function<bool(int)>> keyPreviewHandlers_;
    std::map<const Control*, std::function<void()>> closeHandlers_;
    std::map<const Control*, std::function<void()>> selectHandlers_;
    struct ActivePage {
        std::function<int()> current;
        std::function<void(int)> userChanged;
    };
    std::map<const Control*, ActivePage> activePages_;
    bool rendering_ = false;
};

// The Windows virtual-key code of a key, or 0 for keys the program has no use for.
int VirtualKeyOf(const QKeyEvent& event);

}  // namespace qrv
