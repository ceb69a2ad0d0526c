#pragma once
#include <QTabBar>
#include <QTabWidget>

namespace qrv {

// Tabs drawn as buttons 90 x 40, two pixels apart, over a borderless page area: the forms' button-style
// page controls. Painted here rather than by a style sheet, whose style engine costs the start-up
// several milliseconds and a megabyte.
class ButtonTabBar : public QTabBar {
public:
    explicit ButtonTabBar(QWidget* parent = nullptr);

    static constexpr int kButtonWidth = 90;
    static constexpr int kButtonHeight = 40;
    static constexpr int kGap = 2;  // right of each button, and above and below it

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintButton(QPainter& painter, int index, bool hovered) const;
};

class ButtonTabWidget : public QTabWidget {
public:
    explicit ButtonTabWidget(QWidget* parent = nullptr);
};

}  // namespace qrv
