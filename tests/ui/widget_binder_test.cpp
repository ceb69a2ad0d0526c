/*
 * Tests the binder that turns a tree of Control models into Qt widgets. Build makes one widget per
 * control, under the widget of its parent control, and Render copies the model's state onto those
 * widgets. User events go back to the model and then to handlers registered with OnClick,
 * OnSelect, OnKeyPreview and OnKeyPress, through the runner given to the binder's constructor. The
 * fixture's runner counts every forwarded event, so a test can tell user events apart from
 * drawing. Further tests cover fonts and colours, labels that grow to their text, scrolling,
 * stepping, closing, tab sizes, resize order and the mapping of Qt keys to virtual key codes.
 */
#include "ui/widget_binder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "support/drawn_colours.h"

namespace qrv {
namespace {

// A small form of every kind the binder draws, with a runner that counts the user events it forwards.
class WidgetBinderTest : public ::testing::Test {
protected:
    // Children of group are placed relative to the group, which sits at y 30 in the window; the
    // list passed to Build names each parent before its children.
    void SetUp() override {
        window.bounds = {0, 0, 300, 240};
        window.text = u"Test window";
        link.bounds = {100, 4, 40, 20};
        link.align = TextAlign::Centre;
        // The link's text is far wider than its 40 px bounds, which the label test uses to show
        // growth about a centred alignment.
        link.text = u"http://a-rather-long-address.example.org/";
        group.bounds = {0, 30, 300, 150};
        list.bounds = {8, 16, 100, 80};
        list.items = {u"one", u"two", u"three"};
        edit.bounds = {120, 16, 40, 21};
        edit.text = u"0";
        spin.bounds = {160, 16, 16, 21};
        // The up-down is tied to the edit as its buddy, with a maximum of 3 and the edit starting
        // at "0".
        spin.buddy = &edit;
        spin.max = 3;
        box.bounds = {120, 48, 100, 17};
        box.text = u"Option";
        cell.bounds = {120, 72, 17, 25};
        cell.border = true;
        scroll.bounds = {0, 184, 300, 50};
        about.bounds = {0, 0, 280, 20};
        // Six lines split by "\r" in a box 20 px high inside a 50 px scroll box, so the contents
        // end up taller than the scroll box.
        about.text = u"line 1\rline 2\rline 3\rline 4\rline 5\rline 6";
        binder.Build({&window, &link, &group, &list, &edit, &spin, &box, &cell, &scroll, &about});
        binder.Render();
    }

    template <class W>
    W* Widget(const Control& control) const {
        // The cast is unchecked, so W must be the widget class the binder makes for that control's
        // kind.
        return static_cast<W*>(binder.WidgetOf(control));
    }

    // Each control takes its name, kind and parent; the name becomes the widget's object name.
    Control window{"window", ControlKind::Page};
    Control link{"link", ControlKind::LinkLabel, &window};
    Control group{"group", ControlKind::GroupBox, &window};
    Control list{"list", ControlKind::ListBox, &group};
    Control edit{"edit", ControlKind::Edit, &group};
    Control spin{"spin", ControlKind::UpDown, &group};
    Control box{"box", ControlKind::CheckBox, &group};
    Control cell{"cell", ControlKind::Panel, &group};
    Control scroll{"scroll", ControlKind::ScrollBox, &window};
    Control about{"about", ControlKind::Label, &scroll};
    int runs = 0;
    // The runner counts the event, runs the handler, then renders, so model changes made by the
    // handler reach the widgets.
    WidgetBinder binder{[this](const std::function<void()>& handler) {
        ++runs;
        handler();
        binder.Render();
    }};
};

TEST_F(WidgetBinderTest, WindowAndChildrenFollowTheModel) {
    QWidget* top = binder.WidgetOf(window);
    EXPECT_TRUE(top->isVisible());
    EXPECT_EQ(top->objectName(), "window");
    EXPECT_EQ(top->windowTitle(), "Test window");
    EXPECT_EQ(top->size(), QSize(300, 240));
    EXPECT_EQ(Widget<QWidget>(list)->parentWidget(), Widget<QWidget>(group));
    EXPECT_EQ(Widget<QWidget>(list)->geometry(), QRect(8, 16, 100, 80));

    box.visible = false;
    // A hint becomes a tooltip only with showHint set: the box gets "a hint", but the cell's hint
    // is not shown because its showHint is left unset.
    box.showHint = true;
    box.hint = u"a hint";
    cell.hint = u"not shown";
    binder.Render();
    EXPECT_TRUE(Widget<QWidget>(box)->isHidden());
    EXPECT_EQ(Widget<QWidget>(box)->toolTip(), "a hint");
    EXPECT_EQ(Widget<QWidget>(cell)->toolTip(), "");
    EXPECT_EQ(runs, 0);  // drawing the model is no user event
}

TEST_F(WidgetBinderTest, FontsMapToTheirSubstitutesAndColourOnlyEnabledText) {
    const std::pair<const char*, const char*> substitutes[] = {
        {"Tahoma", "Liberation Sans"}, {"MS Sans Serif", "Liberation Sans"}, {"Lucida Sans Unicode", "DejaVu Sans"}};
    for (const auto& [family, substitute] : substitutes) {
        // The same colour and flags are tried with each family; the flags set here are checked
        // below as bold and underline.
        cell.font = {family, 9, colour::Red, true, false, true};
        cell.colour = {255, 255, 0};
        binder.Render();
        const QFont font = Widget<QLabel>(cell)->font();
        EXPECT_EQ(font.family(), substitute) << family;
        // QFontInfo reports the font actually resolved, so this fails if the substitute family is
        // not installed.
        EXPECT_EQ(QFontInfo(font).family(), substitute) << "installed: " << family;
        EXPECT_EQ(font.pointSize(), 9);
        EXPECT_TRUE(font.bold());
        EXPECT_TRUE(font.underline());
    }
    const QPalette palette = Widget<QLabel>(cell)->palette();
    // Red on yellow falls short of a readable contrast: a darker red is drawn.
    const QColor red = test::DrawnOn(colour::Red, {255, 255, 0});
    EXPECT_NE(red, QColor(Qt::red));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::WindowText), red);
    // Only the active, enabled text colour is set; disabled text keeps a different colour.
    EXPECT_NE(palette.color(QPalette::Disabled, QPalette::WindowText), red);
    EXPECT_EQ(palette.color(QPalette::Window), QColor(255, 255, 0));
    EXPECT_TRUE(Widget<QLabel>(cell)->autoFillBackground());
}

TEST_F(WidgetBinderTest, LabelsGrowToTheirTextAroundTheirAlignment) {
    auto* label = Widget<QLabel>(link);
    // The link label widens to its size hint beyond the 40 px bounds and stays centred: QRect(100,
    // 4, 40, 20) spans x 100 to 139, so its centre is (100 + 139) / 2 = 119, within 1 px.
    EXPECT_GT(label->width(), 40);
    EXPECT_EQ(label->width(), label->sizeHint().width());
    EXPECT_NEAR(label->geometry().center().x(), QRect(100, 4, 40, 20).center().x(), 1);
    auto* lines = Widget<QLabel>(about);
    EXPECT_EQ(lines->text(), "line 1\nline 2\nline 3\nline 4\nline 5\nline 6");
    EXPECT_EQ(lines->height(), lines->sizeHint().height());

    about.font = {"Tahoma", 14, colour::Black, true};
    about.text = u"one wide line of text\rand a second";
    // Even with bounds shrunk to 10 by 10, the label takes its size hint once rendered, with the
    // larger bold font and the new text.
    about.bounds = {0, 0, 10, 10};
    binder.Render();
    EXPECT_EQ(lines->size(), lines->sizeHint());
}

TEST_F(WidgetBinderTest, ScrollBoxScrollsItsContentsVerticallyOnly) {
    auto* area = Widget<QScrollArea>(scroll);
    ASSERT_EQ(Widget<QWidget>(about)->parentWidget(), area->widget());
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The contents widget is exactly as tall as the label, and that height is more than the 50 px
    // area can show, so the vertical scroll range is above 0.
    EXPECT_EQ(area->widget()->height(), Widget<QWidget>(about)->height());
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
}

TEST_F(WidgetBinderTest, LinkLabelClickRunsItsHandler) {
    int clicks = 0;
    binder.OnClick(link, [&clicks] { ++clicks; });
    QTest::mouseClick(Widget<QLabel>(link), Qt::LeftButton);
    // Only the left click runs the handler, so the count is 1 after two clicks.
    QTest::mouseClick(Widget<QLabel>(link), Qt::RightButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Widget<QLabel>(link)->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(WidgetBinderTest, UserChoicesWriteTheModelAndRenderedOnesDoNot) {
    std::vector<int> selectedWhenPicked;
    binder.OnSelect(list, [this, &selectedWhenPicked] { selectedWhenPicked.push_back(list.itemIndex); });
    // Setting itemIndex and rendering selects row 1 without calling the handler: runs stays 0.
    list.itemIndex = 1;
    binder.Render();
    auto* listWidget = Widget<QListWidget>(list);
    EXPECT_EQ(listWidget->currentRow(), 1);
    EXPECT_EQ(runs, 0);

    const QRect third = listWidget->visualItemRect(listWidget->item(2));
    QTest::mouseClick(listWidget->viewport(), Qt::LeftButton, {}, third.center());
    // A click on the third row writes index 2 into the model before the handler runs, so the
    // handler records 2.
    EXPECT_EQ(list.itemIndex, 2);
    EXPECT_EQ(selectedWhenPicked, std::vector<int>{2});

    bool checkedWhenClicked = false;
    binder.OnClick(box, [this, &checkedWhenClicked] { checkedWhenClicked = box.checked; });
    // The click lands well inside the 100 by 17 box; checked is written to the model before the
    // click handler reads it.
    QTest::mouseClick(Widget<QCheckBox>(box), Qt::LeftButton, {}, QPoint(4, 8));
    EXPECT_TRUE(box.checked);
    EXPECT_TRUE(checkedWhenClicked);
}

TEST_F(WidgetBinderTest, UpDownStepsWithinItsRange) {
    auto* up = Widget<QWidget>(spin)->findChild<QToolButton*>("up");
    auto* down = Widget<QWidget>(spin)->findChild<QToolButton*>("down");
    ASSERT_TRUE(up && down);
    // Five steps up from "0" stop at the maximum of 3, and the buddy edit's widget text follows;
    // one step down then writes "2" into the model.
    for (int i = 0; i < 5; ++i) QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(spin.position, 3);
    EXPECT_EQ(Widget<QLineEdit>(edit)->text(), "3");
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(edit.text, u"2");
}

TEST_F(WidgetBinderTest, CloseButtonWithoutHandlerHidesTheWindow) {
    // With no close handler, closing hides the widget and clears the model's visible flag; setting
    // the flag and rendering shows the window again.
    binder.WidgetOf(window)->close();
    EXPECT_FALSE(window.visible);
    EXPECT_FALSE(binder.WidgetOf(window)->isVisible());
    window.visible = true;
    binder.Render();
    EXPECT_TRUE(binder.WidgetOf(window)->isVisible());
}

TEST_F(WidgetBinderTest, KeyPreviewSeesEachKeyOnceBeforeTheFocusedControl) {
    std::vector<int> previewed;
    // The preview receives virtual key codes and returns false only for 18 (Alt), which keeps Alt
    // from the edit's key-press handler.
    binder.OnKeyPreview(window, [&previewed](int key) {
        previewed.push_back(key);
        return key != 18;
    });
    std::vector<int> typed;
    binder.OnKeyPress(edit, [&typed](char16_t ch) {
        typed.push_back(ch);
        return true;
    });
    QWidget* checkBox = Widget<QCheckBox>(box);
    checkBox->setFocus();
    // 'B' is previewed once but reaches no key-press handler, since none is registered for the
    // check box.
    QTest::keyClick(checkBox, Qt::Key_B);  // the check box has no use for it, so it travels on to the parents
    auto* field = Widget<QLineEdit>(edit);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Alt);
    QTest::keyClick(field, Qt::Key_X);
    // Preview sees the upper-case virtual codes 'B', 18 and 'X', each once, while the edit's
    // handler receives only the typed character 'x'.
    EXPECT_EQ(previewed, (std::vector<int>{'B', 18, 'X'}));
    EXPECT_EQ(typed, std::vector<int>{'x'});
}

TEST_F(WidgetBinderTest, AParentsNewFontLeavesChildrenWithTheirOwn) {
    group.font = {"Tahoma", 12};
    binder.Render();
    // The group's new 12 point font stays on the group; the list and the cell keep 8 point.
    EXPECT_EQ(Widget<QWidget>(group)->font().pointSize(), 12);
    EXPECT_EQ(Widget<QWidget>(list)->font().pointSize(), 8);
    EXPECT_EQ(Widget<QWidget>(cell)->font().pointSize(), 8);

    cell.font.colour = colour::Red;
    group.font.colour = colour::Blue;
    binder.Render();
    // The cell's own red is drawn as the window-background form of red, and the box stays black
    // although the group's colour is now blue.
    EXPECT_EQ(Widget<QWidget>(cell)->palette().color(QPalette::WindowText), test::DrawnOnWindow(colour::Red));
    EXPECT_EQ(Widget<QWidget>(box)->palette().color(QPalette::WindowText), QColor(Qt::black));
}

// A page control: a page with pages under it, inside a window.
TEST(WidgetBinderPages, TabsAreButtonsOfOneSizeWithListRowsOfTheirOwnHeight) {
    Control window{"window", ControlKind::Page};
    Control pages{"pages", ControlKind::Page, &window};
    Control first{"first", ControlKind::Page, &pages};
    Control second{"second", ControlKind::Page, &pages};
    Control list{"list", ControlKind::ListBox, &second};
    window.bounds = {0, 0, 300, 200};
    pages.bounds = {0, 0, 300, 200};
    first.text = u"A caption rather longer than its tab";
    second.text = u"Two";
    list.bounds = {0, 0, 100, 100};
    list.items = {u"one", u"two", u"three"};
    list.itemHeight = 13;
    WidgetBinder binder{[](const std::function<void()>& handler) { handler(); }};
    binder.Build(ControlTree(window));
    binder.Render();

    const QTabBar* bar = static_cast<QTabWidget*>(binder.WidgetOf(pages))->tabBar();
    // Both tabs are 92 by 44 whatever their caption, and each list row takes the model's
    // itemHeight of 13 px.
    EXPECT_EQ(bar->tabRect(0), QRect(0, 0, 92, 44));
    EXPECT_EQ(bar->tabRect(1), QRect(92, 0, 92, 44));
    const auto* rows = static_cast<QListWidget*>(binder.WidgetOf(list));
    for (int row = 0; row < rows->count(); ++row) EXPECT_EQ(rows->visualItemRect(rows->item(row)).height(), 13);
}

// Sizes a widget takes, one entry per resize event.
class ResizeRecorder : public QObject {
public:
    std::vector<QSize> sizes;
    // Returning false lets every event go on to the widget; the filter only records the sizes.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) sizes.push_back(static_cast<QResizeEvent*>(event)->size());
        return false;
    }
};

TEST(WidgetBinderWindows, AWindowComesUpWithItsChildrenAlreadyInPlace) {
    Control window{"window", ControlKind::Page};
    Control button{"button", ControlKind::Button, &window};
    window.bounds = {0, 0, 200, 100};
    button.bounds = {10, 10, 40, 21};
    button.text = u"A caption wider than its button";
    WidgetBinder binder{[](const std::function<void()>& handler) { handler(); }};
    binder.Build(ControlTree(window));
    ResizeRecorder recorder;
    // The filter is installed before Render, so it records every resize that rendering causes.
    binder.WidgetOf(button)->installEventFilter(&recorder);
    binder.Render();
    // Exactly one resize to 40 by 21: the button gets its model bounds once, and its long caption
    // does not make it grow.
    EXPECT_EQ(recorder.sizes, std::vector<QSize>{QSize(40, 21)});
}

TEST(VirtualKeyOf, MapsTheKeysTheHandlersKnow) {
    const struct {
        Qt::Key key;
        int code;
    } cases[] = {{Qt::Key_Return, 13},   {Qt::Key_Enter, 13},  {Qt::Key_Alt, 18},
                 {Qt::Key_Backspace, 8}, {Qt::Key_A, 'A'},     {Qt::Key_7, '7'},
                 {Qt::Key_F1, 112},      {Qt::Key_Delete, 46}, {Qt::Key_MediaPlay, 0}};
    for (const auto& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, Qt::NoModifier);
        EXPECT_EQ(VirtualKeyOf(event), c.code) << c.key;
    }
}

}  // namespace
}  // namespace qrv
