#include "ui/widget_binder.h"

#include <algorithm>
#include <optional>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>

#include "platform/colour_contrast.h"
#include "ui/button_tabs.h"
#include "ui/lazy_combo_box.h"
#include "ui/row_height_delegate.h"

namespace qrv {

namespace {

constexpr char16_t kDelete = 0x7F;

// The key preview's filter on the whole application, kept apart from the binder's own widget filter.
class FunctionFilter : public QObject {
public:
    explicit FunctionFilter(std::function<bool(QObject*, QEvent*)> filter, QObject* parent)
        : QObject(parent), filter_(std::move(filter)) {}
    bool eventFilter(QObject* watched, QEvent* event) override { return filter_(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> filter_;
};

QString ToQt(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

// A carriage return separates the lines of a caption.
QString CaptionText(const std::u16string& text) {
    QString caption = ToQt(text);
    caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    caption.replace(QChar(u'\r'), QChar(u'\n'));
    return caption;
}

// The Windows font families of the forms. Liberation Sans has Cyrillic and IPA and, of the Debian fonts
// that have both, comes closest in width to Tahoma at 8 and 9 points (measured over the English pack's
// texts: 0.995 of Tahoma's width; DejaVu Sans Condensed 1.017, FreeSans 0.97, Noto Sans 1.056,
// DejaVu Sans 1.13), so texts fit the controls laid out for Tahoma. The transcription keeps DejaVu Sans,
// whose IPA letters are the clearest.
QString FamilyOnLinux(const std::string& family) {
    if (family == "Tahoma" || family == "MS Sans Serif") return QStringLiteral("Liberation Sans");
    if (family == "Lucida Sans Unicode") return QStringLiteral("DejaVu Sans");
    return QString::fromStdString(family);
}

QFont ToQtFont(const Font& font) {
    QFont qtFont(FamilyOnLinux(font.family));
    if (font.points > 0) qtFont.setPointSize(font.points);
    qtFont.setBold(font.bold);
    qtFont.setItalic(font.italic);
    qtFont.setUnderline(font.underline);
    qtFont.setStrikeOut(font.strikeOut);
    return qtFont;
}

QColor ToQt(Rgb colour) {
    return QColor(colour.r, colour.g, colour.b);
}

Rgb ToRgb(const QColor& colour) {
    return {static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
            static_cast<uint8_t>(colour.blue())};
}

// The forms' system colours are the desktop's: button face is its window colour, window its field colour.
QColor DrawnBackground(Rgb colour) {
    const QPalette desktop = QApplication::palette();
    if (colour == colour::ButtonFace) return desktop.color(QPalette::Window);
    if (colour == colour::Window) return desktop.color(QPalette::Base);
    return ToQt(colour);
}

// Black text is the desktop's own text colour; any other is the nearest shade of its hue that reads on
// the background it is drawn on.
QColor DrawnText(Rgb colour, QPalette::ColorRole role, const QColor& background) {
    if (colour == colour::Black) return QApplication::palette().color(role);
    return ToQt(ReadableShade(colour, ToRgb(background)));
}

bool IsActivationKey(const QKeyEvent& key) {
    return key.modifiers() == Qt::NoModifier &&
           (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Space);
}

bool IsLabel(ControlKind kind) {
    return kind == ControlKind::Label || kind == ControlKind::LinkLabel;
}

bool TakesFocus(ControlKind kind) {
    switch (kind) {
        case ControlKind::LinkLabel:  // reached and followed from the keyboard too
        case ControlKind::Button:
        case ControlKind::Edit:
        case ControlKind::CheckBox:
        case ControlKind::ComboBox:
        case ControlKind::ListBox: return true;
        default: return false;
    }
}

Qt::Alignment AlignmentOf(const Control& control) {
    const bool centred = control.align == TextAlign::Centre;
    if (IsLabel(control.kind))
        return (centred ? Qt::AlignHCenter : Qt::AlignLeft) |
               (control.kind == ControlKind::LinkLabel ? Qt::AlignVCenter : Qt::AlignTop);
    return (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
}

// What QLabel::sizeHint gives for the program's plain, unframed, unwrapped labels, in one measurement
// of the text where QLabel makes three.
QSize TextSizeOf(const QLabel& label) {
    const int flags = static_cast<int>(QStyle::visualAlignment(label.layoutDirection(), label.alignment())) &
                      ~(Qt::AlignVCenter | Qt::AlignHCenter);
    return label.fontMetrics().boundingRect(0, 0, 2000, 2000, flags, label.text()).size();
}

// The width QLabel gives the text of a label that wide: inside its frame and margins, after the indent
// that a frame brings.
int TextRoomOf(const QLabel& label, int width) {
    const int margin = label.margin();
    int indent = label.indent();
    if (indent < 0 && label.frameWidth() > 0)
        indent = label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin;
    return width - 2 * label.frameWidth() - 2 * margin - std::max(indent, 0);
}

// A one-line text cut to what a label that wide shows, ending in "…" where it is cut.
QString Elided(const QLabel& label, const QString& text, int width) {
    return label.fontMetrics().elidedText(text, Qt::ElideRight, TextRoomOf(label, width));
}

// The hint of a cut panel is its whole text, which may run to a few lines: as a paragraph the tool tip
// wraps it, where a plain text would be one line as wide as the text.
QString ToolTipOf(const Control& control, const std::u16string& tip) {
    if (!control.ellipsis || tip.empty()) return ToQt(tip);
    return Qt::convertFromPlainText(ToQt(tip), Qt::WhiteSpaceNormal);
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame(QPoint(), window.frameGeometry().size());
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

QWidget* CreateUpDown(QWidget* parent, const std::function<void(int)>& step) {
    auto* box = new QWidget(parent);
    for (int direction : {+1, -1}) {
        auto* arrow = new QToolButton(box);
        arrow->setObjectName(direction > 0 ? QStringLiteral("up") : QStringLiteral("down"));
        arrow->setArrowType(direction > 0 ? Qt::UpArrow : Qt::DownArrow);
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setAutoRepeat(true);
        QObject::connect(arrow, &QToolButton::clicked, box, [step, direction] { step(direction); });
    }
    return box;
}

void PlaceUpDownArrows(QWidget& box) {
    const int half = box.height() / 2;
    if (auto* up = box.findChild<QToolButton*>(QStringLiteral("up"))) up->setGeometry(0, 0, box.width(), half);
    if (auto* down = box.findChild<QToolButton*>(QStringLiteral("down")))
        down->setGeometry(0, half, box.width(), box.height() - half);
}

}  // namespace

struct WidgetBinder::Binding {
    Control* control;
    QWidget* widget;
    Role role;
    std::optional<Font> font;
    std::optional<Rgb> background;
    std::vector<std::u16string> items;
    std::vector<QLabel*> statusPanels;
    int activations = 0;
    // What was last drawn of the state that only the program changes, so that redrawing an unchanged
    // control converts and measures no text.
    struct Placement {
        Bounds bounds;
        std::u16string text;
        Font font;
        TextAlign align;
        bool operator==(const Placement&) const = default;
    };
    std::optional<std::u16string> caption;
    std::optional<std::u16string> tip;
    std::optional<Placement> placement;
    std::optional<Placement> fitted;  // of a panel, whose text may be drawn smaller to fit
    struct Spoken {
        std::u16string name, description;  // empty as a new widget's, so that none is set for nothing
        std::array<std::u16string, 2> arrowNames;
        int announcements = 0;
    } spoken;  // what was last given to a screen reader
};

WidgetBinder::WidgetBinder(EventRunner run) : run_(std::move(run)) {}

WidgetBinder::~WidgetBinder() {
    for (auto& binding : bindings_) binding->widget->removeEventFilter(this);
    windows_.clear();
}

void WidgetBinder::Build(const std::vector<Control*>& controls) {
    for (Control* control : controls)
        if (control->kind == ControlKind::Page && control->parent && control->parent->kind == ControlKind::Page &&
            control->parent->parent)
            pageControls_.insert(control->parent);
    for (Control* control : controls) BuildWidget(*control);
}

QWidget* WidgetBinder::BuildWidget(Control& control) {
    if (auto found = byControl_.find(&control); found != byControl_.end()) return found->second->widget;
    if (control.parent) BuildWidget(*control.parent);

    const Role role = RoleOf(control);
    QWidget* widget = CreateWidget(control, role, control.parent ? ChildHost(*control.parent) : nullptr);
    widget->setObjectName(QString::fromStdString(control.name));
    // Only windows (closing) and link labels (clicks) are watched from the start; key handlers add theirs.
    if (role == Role::Window || control.kind == ControlKind::LinkLabel) widget->installEventFilter(this);
    bindings_.push_back(std::make_unique<Binding>(
        Binding{&control, widget, role, {}, {}, {}, {}, control.activations, {}, {}, {}, {}, {}}));
    bindings_.back()->spoken.announcements = control.announcements;
    byControl_[&control] = bindings_.back().get();
    byWidget_[widget] = bindings_.back().get();
    RenderLook(*bindings_.back());
    ConnectUserEvents(*bindings_.back());
    return widget;
}

WidgetBinder::Role WidgetBinder::RoleOf(const Control& control) const {
    if (!control.parent) return Role::Window;
    if (pageControls_.count(&control)) return Role::PageControl;
    if (pageControls_.count(control.parent)) return Role::Page;
    return Role::Plain;
}

QWidget* WidgetBinder::CreateWidget(Control& control, Role role, QWidget* parent) {
    switch (role) {
        case Role::Window: {
            windows_.push_back(std::make_unique<QWidget>(
                nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint));
            return windows_.back().get();
        }
        case Role::PageControl: {
            auto* tabs = new ButtonTabWidget(parent);
            tabs->setDocumentMode(true);
            tabs->tabBar()->setDrawBase(false);
            tabs->setFocusPolicy(Qt::NoFocus);
            tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
            return tabs;
        }
        case Role::Page: {
            auto* page = new QWidget;
            static_cast<QTabWidget*>(WidgetOf(*control.parent))->addTab(page, ToQt(control.text));
            return page;
        }
        case Role::Plain: break;
    }
    switch (control.kind) {
        case ControlKind::Button: {
            auto* button = new QPushButton(parent);
            button->setAutoDefault(false);
            return button;
        }
        case ControlKind::Label:
        case ControlKind::LinkLabel:
        case ControlKind::Panel: {
            auto* label = new QLabel(parent);
            label->setTextFormat(Qt::PlainText);
            if (control.kind == ControlKind::LinkLabel) label->setCursor(Qt::PointingHandCursor);
            return label;
        }
        case ControlKind::Edit: return new QLineEdit(parent);
        case ControlKind::CheckBox: return new QCheckBox(parent);
        case ControlKind::UpDown:
            return CreateUpDown(parent, [this, &control](int direction) {
                run_([&control, direction] { control.SetPosition(control.UpDownPosition() + direction); });
            });
        case ControlKind::ComboBox: {
            auto* combo = new LazyComboBox(parent);
            combo->setEditable(false);
            return combo;
        }
        case ControlKind::ListBox: {
            auto* list = new QListWidget(parent);
            if (control.itemHeight > 0) {
                list->setItemDelegate(new RowHeightDelegate(control.itemHeight, list));
                list->setUniformItemSizes(true);
            }
            return list;
        }
        case ControlKind::GroupBox: return new QGroupBox(parent);
        case ControlKind::ScrollBox: {
            auto* area = new QScrollArea(parent);
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            area->setWidgetResizable(false);
            area->setWidget(new QWidget);
            return area;
        }
        case ControlKind::StatusBar:
        case ControlKind::Page: break;
    }
    return new QWidget(parent);
}

QWidget* WidgetBinder::ChildHost(const Control& control) const {
    auto found = byControl_.find(&control);
    if (found == byControl_.end()) return nullptr;
    QWidget* widget = found->second->widget;
    if (control.kind == ControlKind::ScrollBox) return static_cast<QScrollArea*>(widget)->widget();
    return widget;
}

QWidget* WidgetBinder::WidgetOf(const Control& control) const {
    auto found = byControl_.find(&control);
    return found == byControl_.end() ? nullptr : found->second->widget;
}

WidgetBinder::Binding* WidgetBinder::BindingOf(const QObject* widget) {
    auto found = byWidget_.find(widget);
    return found == byWidget_.end() ? nullptr : found->second;
}

void WidgetBinder::ConnectUserEvents(Binding& binding) {
    Control& control = *binding.control;
    QWidget* widget = binding.widget;
    if (binding.role == Role::PageControl) {
        connect(static_cast<QTabWidget*>(widget), &QTabWidget::currentChanged, this, [this, &control](int index) {
            auto page = activePages_.find(&control);
            if (rendering_ || page == activePages_.end() || index < 0) return;
            run_([&page, index] { page->second.userChanged(index); });
        });
        return;
    }
    if (binding.role != Role::Plain) return;
    switch (control.kind) {
        case ControlKind::Button:
            connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this,
                    [this, &control] { Click(control); });
            break;
        case ControlKind::CheckBox:
            connect(static_cast<QCheckBox*>(widget), &QCheckBox::clicked, this, [this, &control](bool checked) {
                run_([this, &control, checked] {
                    control.checked = checked;
                    if (auto handler = clickHandlers_.find(&control); handler != clickHandlers_.end())
                        handler->second();
                });
            });
            break;
        case ControlKind::Edit:
            // Every change but the binder's own drawing is the user's: typing, and an assistive tool's
            // edit of the text, which raises no textEdited.
            connect(static_cast<QLineEdit*>(widget), &QLineEdit::textChanged, this,
                    [this, &control](const QString& text) {
                        if (rendering_) return;
                        run_([&control, value = text.toStdU16String()] { control.SetText(value); });
                    });
            break;
        case ControlKind::ComboBox:
            connect(static_cast<QComboBox*>(widget), &QComboBox::activated, this,
                    [this, &control](int index) { run_([&control, index] { control.itemIndex = index; }); });
            break;
        case ControlKind::ListBox: {
            auto* list = static_cast<QListWidget*>(widget);
            const auto select = [this, &control](int row) {
                run_([this, &control, row] {
                    control.itemIndex = row;
                    if (auto handler = selectHandlers_.find(&control); handler != selectHandlers_.end())
                        handler->second();
                });
            };
            // The user's choice is the selected row. Qt also makes the first row current on its own when the
            // list takes the focus from the keyboard or a page change, without selecting it: that is no choice,
            // and a click on that row then selects it.
            connect(list, &QListWidget::itemSelectionChanged, this, [this, list, select] {
                if (rendering_) return;
                const QList<QListWidgetItem*> selected = list->selectedItems();
                select(selected.isEmpty() ? -1 : list->row(selected.constFirst()));
            });
            break;
        }
        default: break;
    }
}

void WidgetBinder::Click(Control& control) {
    auto handler = clickHandlers_.find(&control);
    if (handler != clickHandlers_.end()) run_(handler->second);
}

void WidgetBinder::OnClick(Control& control, std::function<void()> handler) {
    clickHandlers_[&control] = std::move(handler);
}

void WidgetBinder::OnKeyPress(Control& edit, std::function<bool(char16_t)> handler) {
    keyPressHandlers_[&edit] = std::move(handler);
    if (QWidget* widget = WidgetOf(edit)) widget->installEventFilter(this);
}

void WidgetBinder::OnKeyDown(Control& control, std::function<void(int)> handler) {
    keyDownHandlers_[&control] = std::move(handler);
    if (QWidget* widget = WidgetOf(control)) widget->installEventFilter(this);
}

void WidgetBinder::OnKeyPreview(Control& window, std::function<bool(int)> handler) {
    if (keyPreviewHandlers_.empty())
        qApp->installEventFilter(new FunctionFilter(
            [this](QObject* watched, QEvent* event) {
                return event->type() == QEvent::KeyPress && PreviewKey(watched, static_cast<QKeyEvent*>(event));
            },
            this));
    keyPreviewHandlers_[&window] = std::move(handler);
}

void WidgetBinder::OnClose(Control& window, std::function<void()> handler) {
    closeHandlers_[&window] = std::move(handler);
}

void WidgetBinder::OnContextMenu(Control& control, std::function<void(QPoint)> handler) {
    QWidget* widget = WidgetOf(control);
    if (!widget) return;
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this,
            [this, widget, handler = std::move(handler)](const QPoint& point) {
                const QPoint inWindow = widget->mapTo(widget->window(), point);
                run_([&handler, inWindow] { handler(inWindow); });
            });
}

void WidgetBinder::OnMenuItem(Control& control, const MenuItem& item, std::function<void()> handler) {
    OnContextMenu(control, [this, &control, &item, handler = std::move(handler)](QPoint point) {
        PopUpMenu(control, item, handler, point);
    });
}

// The menu is left open; its item runs the handler as a user event of its own.
void WidgetBinder::PopUpMenu(const Control& control, const MenuItem& item, const std::function<void()>& handler,
                             QPoint point) {
    if (!item.visible) return;
    QWidget* owner = WidgetOf(control);
    auto* menu = new QMenu(owner);
    menu->setObjectName(QString::fromStdString(control.name + "_menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* action = menu->addAction(QString::fromStdU16String(item.caption));
    action->setObjectName(QString::fromStdString(item.name));
    action->setEnabled(item.enabled);
    connect(action, &QAction::triggered, owner, [this, handler] { run_(handler); });
    menu->popup(owner->window()->mapToGlobal(point));
}

void WidgetBinder::OnSelect(Control& list, std::function<void()> handler) {
    selectHandlers_[&list] = std::move(handler);
}

void WidgetBinder::Wire(const EventTable& table) {
    for (const EventBinding& binding : table.Bindings()) {
        Control& control = *binding.control;
        switch (binding.kind) {
            case EventKind::Click: OnClick(control, binding.action); break;
            case EventKind::Select: OnSelect(control, binding.action); break;
            case EventKind::KeyDown: OnKeyDown(control, binding.keyDown); break;
            case EventKind::KeyPress: OnKeyPress(control, binding.keyPress); break;
            case EventKind::KeyPreview: OnKeyPreview(control, binding.keyPreview); break;
            case EventKind::ContextMenu:
                OnContextMenu(control, [handler = binding.contextMenu](QPoint point) {
                    handler({point.x(), point.y()});
                });
                break;
            case EventKind::MenuItem: OnMenuItem(control, *binding.item, binding.action); break;
            case EventKind::Close: OnClose(control, binding.action); break;
            case EventKind::Change: break;  // the model raises it itself when the edit's text is set
        }
    }
}

void WidgetBinder::BindActivePage(Control& pageControl, std::function<int()> current,
                                  std::function<void(int)> userChanged) {
    activePages_[&pageControl] = {std::move(current), std::move(userChanged)};
}

bool WidgetBinder::eventFilter(QObject* watched, QEvent* event) {
    Binding* binding = BindingOf(watched);
    if (!binding) return false;
    Control& control = *binding->control;
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (control.kind == ControlKind::LinkLabel && IsActivationKey(*key)) {
                Click(control);
                return true;
            }
            return KeyPressEvent(control, key);
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (control.kind == ControlKind::LinkLabel && mouse->button() == Qt::LeftButton &&
                binding->widget->rect().contains(mouse->position().toPoint()))
                Click(control);
            return false;
        }
        case QEvent::Close:
            if (binding->role == Role::Window) {
                if (auto handler = closeHandlers_.find(&control); handler != closeHandlers_.end())
                    run_(handler->second);
                else
                    run_([&control] { control.visible = false; });
            }
            return false;
        default: return false;
    }
}

bool WidgetBinder::KeyPressEvent(Control& control, QKeyEvent* event) {
    if (auto handler = keyDownHandlers_.find(&control); handler != keyDownHandlers_.end()) {
        if (const int key = VirtualKeyOf(*event)) run_([&handler, key] { handler->second(key); });
    }
    auto handler = keyPressHandlers_.find(&control);
    if (handler == keyPressHandlers_.end()) return false;
    // Tab moves the focus on, as in every dialog; it is never a character typed into a field.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) return false;
    for (const char16_t ch : event->text().toStdU16String()) {
        // X11 gives Delete the character DEL; it is an editing key, not a typed character.
        if (ch == kDelete) continue;
        bool pass = true;
        run_([&handler, &pass, ch] { pass = handler->second(ch); });
        if (!pass) return true;
    }
    return false;
}

// The key goes first to the focused widget of the window (or the window itself); only that delivery is
// previewed, not the ones to the parents that an unused key travels on to.
bool WidgetBinder::PreviewKey(QObject* watched, QKeyEvent* event) {
    if (!watched->isWidgetType()) return false;
    auto* target = static_cast<QWidget*>(watched);
    QWidget* window = target->window();
    Binding* binding = BindingOf(window);
    if (!binding) return false;
    auto handler = keyPreviewHandlers_.find(binding->control);
    if (handler == keyPreviewHandlers_.end()) return false;
    QWidget* first = window->focusWidget() ? window->focusWidget() : window;
    const int key = VirtualKeyOf(*event);
    if (target != first || key == 0) return false;
    bool pass = true;
    run_([&handler, &pass, key] { pass = handler->second(key); });
    return !pass;
}

void WidgetBinder::Render() {
    const bool wasRendering = rendering_;
    rendering_ = true;
    for (auto& binding : bindings_) RenderOne(*binding);
    for (auto& binding : bindings_)
        if (binding->control->kind == ControlKind::ScrollBox) FitScrollContents(*binding);
    for (auto& [pageControl, page] : activePages_) {
        auto* tabs = static_cast<QTabWidget*>(WidgetOf(*pageControl));
        const int index = page.current();
        if (tabs && tabs->currentIndex() != index && index >= 0 && index < tabs->count()) tabs->setCurrentIndex(index);
    }
    // Windows come up last, with every child in its place: a child shown before it has a place is first
    // sized to its own liking, which measures its text for nothing.
    for (auto& binding : bindings_)
        if (binding->role == Role::Window) ShowOrHideWindow(*binding);
    rendering_ = wasRendering;
}

void WidgetBinder::RenderOne(Binding& binding) {
    RenderLook(binding);
    switch (binding.role) {
        case Role::Window: RenderWindow(binding); return;
        case Role::Page: RenderPage(binding); return;
        default: break;
    }
    Control& control = *binding.control;
    QWidget* widget = binding.widget;
    RenderContent(binding);
    RenderGeometry(binding);
    if (control.kind == ControlKind::Panel) FitPanelText(binding);
    widget->setEnabled(control.enabled);
    if (widget->isHidden() == control.visible) widget->setVisible(control.visible);
    static const std::u16string kNoTip;
    const std::u16string& tip = control.showHint ? control.hint : kNoTip;
    if (binding.tip != tip) {
        widget->setToolTip(ToolTipOf(control, tip));
        binding.tip = tip;
    }
    RenderAccessibility(binding);
    if (TakesFocus(control.kind)) {
        const Qt::FocusPolicy policy = control.tabStop ? Qt::StrongFocus : Qt::ClickFocus;
        if (widget->focusPolicy() != policy) widget->setFocusPolicy(policy);
    }
}

// A panel's text wider than the panel (a plug-in's notice naming a long file in the service bar) is drawn
// smaller, down to three quarters of its size, rather than cut at both ends.
void WidgetBinder::FitPanelText(Binding& binding) {
    const Control& control = *binding.control;
    const Binding::Placement now{control.bounds, control.text, control.font, control.align};
    if (binding.fitted == now) return;
    binding.fitted = now;
    auto* label = static_cast<QLabel*>(binding.widget);
    const QFont font = ToQtFont(control.font);
    QFont fitted = font;
    const int room = label->contentsRect().width();
    const qreal smallest = font.pointSizeF() * 0.75;
    while (QFontMetrics(fitted).horizontalAdvance(label->text()) > room && fitted.pointSizeF() - 0.25 >= smallest)
        fitted.setPointSizeF(fitted.pointSizeF() - 0.25);
    if (label->font() != fitted) label->setFont(fitted);
}

// Font and colours. Set when the widget is made, before its children are, so that they inherit them
// instead of each being told of a change: at start-up that spares a round of events for every widget.
void WidgetBinder::RenderLook(Binding& binding) {
    const Control& control = *binding.control;
    QWidget& widget = *binding.widget;
    const bool filled = binding.role == Role::Window || control.kind == ControlKind::Panel;
    const bool ownTextColour = binding.role == Role::Plain || binding.role == Role::PageControl;
    const bool fontChanged = binding.font != control.font;
    const bool backgroundChanged = filled && binding.background != control.colour;
    const bool textColourChanged = fontChanged && ownTextColour;
    if (fontChanged) widget.setFont(ToQtFont(control.font));
    if (textColourChanged || backgroundChanged) {
        QPalette palette = widget.palette();
        const QPalette desktop = QApplication::palette();
        const QColor background = filled ? DrawnBackground(control.colour) : desktop.color(QPalette::Window);
        const std::pair<QPalette::ColorRole, QColor> texts[] = {{QPalette::WindowText, background},
                                                                {QPalette::ButtonText, desktop.color(QPalette::Button)},
                                                                {QPalette::Text, desktop.color(QPalette::Base)}};
        if (textColourChanged || filled)
            for (auto group : {QPalette::Active, QPalette::Inactive})
                for (const auto& [role, under] : texts)
                    palette.setColor(group, role, DrawnText(control.font.colour, role, under));
        if (backgroundChanged) palette.setColor(QPalette::Window, background);
        widget.setPalette(palette);
    }
    if (backgroundChanged && binding.role != Role::Window) widget.setAutoFillBackground(true);
    binding.font = control.font;
    if (filled) binding.background = control.colour;
}

// The name and description a screen reader is given. The description is the hint unless the program
// says more; a description to be spoken again is told as changed even when it is the same.
void WidgetBinder::RenderAccessibility(Binding& binding) {
    const Control& control = *binding.control;
    QWidget* widget = binding.widget;
    if (binding.spoken.name != control.accessibleName) {
        widget->setAccessibleName(ToQt(control.accessibleName));
        binding.spoken.name = control.accessibleName;
    }
    const std::u16string& description =
        !control.accessibleDescription.empty() || !control.showHint ? control.accessibleDescription : control.hint;
    const bool repeated = binding.spoken.announcements != control.announcements;
    binding.spoken.announcements = control.announcements;
    if (binding.spoken.description != description) {
        widget->setAccessibleDescription(ToQt(description));
        binding.spoken.description = description;
    } else if (repeated) {
        QAccessibleEvent event(widget, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
    if (control.kind == ControlKind::Label && control.buddy) {
        auto* label = static_cast<QLabel*>(widget);
        if (QWidget* buddy = WidgetOf(*control.buddy); buddy && label->buddy() != buddy) label->setBuddy(buddy);
    }
    if (control.kind == ControlKind::UpDown && binding.spoken.arrowNames != control.arrowNames) {
        binding.spoken.arrowNames = control.arrowNames;
        for (int i = 0; i < 2; ++i)
            if (auto* arrow = widget->findChild<QToolButton*>(i == 0 ? QStringLiteral("up") : QStringLiteral("down")))
                arrow->setAccessibleName(ToQt(control.arrowNames[i]));
    }
}

void WidgetBinder::RenderWindow(Binding& binding) {
    Control& control = *binding.control;
    QWidget& window = *binding.widget;
    RenderAccessibility(binding);
    if (window.windowTitle() != ToQt(control.text)) window.setWindowTitle(ToQt(control.text));
    if (control.bounds.width > 0 && control.bounds.height > 0 &&
        window.size() != QSize(control.bounds.width, control.bounds.height))
        window.setFixedSize(control.bounds.width, control.bounds.height);
}

void WidgetBinder::ShowOrHideWindow(Binding& binding) {
    const Control& control = *binding.control;
    QWidget& window = *binding.widget;
    const bool activationAsked = binding.activations != control.activations;
    binding.activations = control.activations;
    if (control.visible && !window.isVisible()) {
        CentreOnScreen(window);
        window.show();
        window.raise();
        window.activateWindow();
    } else if (control.visible && activationAsked) {
        window.raise();
        window.activateWindow();
    } else if (!control.visible && window.isVisible()) {
        window.hide();
    }
}

void WidgetBinder::RenderPage(Binding& binding) {
    Control& control = *binding.control;
    auto* tabs = static_cast<QTabWidget*>(WidgetOf(*control.parent));
    const int index = tabs->indexOf(binding.widget);
    const QString caption = ToQt(control.text);
    if (tabs->tabText(index) != caption) {
        tabs->setTabText(index, caption);
        binding.widget->setAccessibleName(caption);
    }
    if (tabs->isTabVisible(index) != control.visible) tabs->setTabVisible(index, control.visible);
    if (tabs->isTabEnabled(index) != control.enabled) tabs->setTabEnabled(index, control.enabled);
}

void WidgetBinder::RenderContent(Binding& binding) {
    Control& control = *binding.control;
    QWidget* widget = binding.widget;
    switch (control.kind) {
        case ControlKind::Button:
            if (CaptionChanged(binding)) static_cast<QPushButton*>(widget)->setText(ToQt(control.text));
            break;
        case ControlKind::Label:
        case ControlKind::LinkLabel:
        case ControlKind::Panel: {
            auto* label = static_cast<QLabel*>(widget);
            const int frame =
                control.kind == ControlKind::Panel && control.border ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame;
            if (label->frameStyle() != frame) label->setFrameStyle(frame);
            label->setAlignment(AlignmentOf(control));
            if (CaptionChanged(binding)) {
                const QString caption = CaptionText(control.text);
                label->setText(control.ellipsis ? Elided(*label, caption, control.bounds.width) : caption);
            }
            break;
        }
        case ControlKind::Edit: {
            auto* edit = static_cast<QLineEdit*>(widget);
            const QString text = ToQt(control.text);
            if (edit->text() != text) edit->setText(text);
            break;
        }
        case ControlKind::CheckBox: {
            auto* box = static_cast<QCheckBox*>(widget);
            if (CaptionChanged(binding)) box->setText(ToQt(control.text));
            if (box->isChecked() != control.checked) box->setChecked(control.checked);
            break;
        }
        case ControlKind::GroupBox:
            if (CaptionChanged(binding)) static_cast<QGroupBox*>(widget)->setTitle(ToQt(control.text));
            break;
        case ControlKind::ComboBox:
        case ControlKind::ListBox: RenderItems(binding); break;
        case ControlKind::StatusBar: RenderStatusPanels(binding); break;
        default: break;
    }
}

bool WidgetBinder::CaptionChanged(Binding& binding) {
    if (binding.caption == binding.control->text) return false;
    binding.caption = binding.control->text;
    return true;
}

void WidgetBinder::RenderItems(Binding& binding) {
    Control& control = *binding.control;
    if (auto* combo = qobject_cast<QComboBox*>(binding.widget)) {
        if (binding.items != control.items) {
            combo->clear();
            for (const auto& item : control.items) combo->addItem(ToQt(item));
            binding.items = control.items;
        }
        if (combo->currentIndex() != control.itemIndex) combo->setCurrentIndex(control.itemIndex);
    } else if (auto* list = qobject_cast<QListWidget*>(binding.widget)) {
        if (binding.items != control.items) {
            list->clear();
            for (const auto& item : control.items) list->addItem(ToQt(item));
            binding.items = control.items;
        }
        if (list->currentRow() != control.itemIndex) list->setCurrentRow(control.itemIndex);
    }
}

void WidgetBinder::RenderStatusPanels(Binding& binding) {
    Control& control = *binding.control;
    while (binding.statusPanels.size() < control.panels.size()) {
        auto* panel = new QLabel(binding.widget);
        panel->setObjectName(
            QString::fromStdString(control.name + "_panel" + std::to_string(binding.statusPanels.size())));
        panel->setTextFormat(Qt::PlainText);
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->show();
        binding.statusPanels.push_back(panel);
    }
    int left = 0;
    for (size_t i = 0; i < binding.statusPanels.size(); ++i) {
        QLabel* panel = binding.statusPanels[i];
        const bool used = i < control.panels.size();
        panel->setVisible(used);
        if (!used) continue;
        // The last panel reaches the bar's right end, as the platform's status bars draw their last part.
        const bool last = i + 1 == control.panels.size();
        const int width =
            !last && i < control.panelWidths.size() ? control.panelWidths[i] : control.bounds.width - left;
        const QRect place(left, 0, std::max(width, 0), control.bounds.height);
        if (panel->geometry() != place) panel->setGeometry(place);
        panel->setText(ToQt(control.panels[i]));
        left += width;
    }
}

void WidgetBinder::RenderGeometry(Binding& binding) {
    Control& control = *binding.control;
    Binding::Placement placement{control.bounds, IsLabel(control.kind) ? control.text : std::u16string(), control.font,
                                 control.align};
    if (binding.placement == placement) return;
    binding.placement = std::move(placement);
    QWidget* widget = binding.widget;
    QRect place(control.bounds.left, control.bounds.top, control.bounds.width, control.bounds.height);
    // Labels grow to their text, as the forms' auto-sized labels do; a centred one keeps its centre.
    if (IsLabel(control.kind)) {
        const QSize wanted = TextSizeOf(*static_cast<QLabel*>(widget));
        if (wanted.width() > place.width()) {
            if (control.align == TextAlign::Centre) place.moveLeft(place.left() - (wanted.width() - place.width()) / 2);
            place.setWidth(wanted.width());
        }
        place.setHeight(std::max(place.height(), wanted.height()));
    }
    if (widget->geometry() != place) widget->setGeometry(place);
    if (control.kind == ControlKind::UpDown) PlaceUpDownArrows(*widget);
}

void WidgetBinder::FitScrollContents(Binding& binding) {
    auto* area = static_cast<QScrollArea*>(binding.widget);
    QWidget* contents = area->widget();
    int bottom = 0;
    for (const QWidget* child : contents->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden()) bottom = std::max(bottom, child->geometry().bottom() + 1);
    const QSize size(area->viewport()->width(), bottom);
    if (contents->size() != size) contents->resize(size);
}

int VirtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return 112 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab: return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Shift: return 16;
        case Qt::Key_Control: return 17;
        case Qt::Key_Alt: return 18;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Space: return 32;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        default: return 0;
    }
}

}  // namespace qrv
