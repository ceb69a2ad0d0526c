#include "ui/button_tabs.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace qrv {

namespace {

struct Shades {
    QColor border, top, bottom;
};

const Shades kPlain{QColor(0x8c, 0x8c, 0x8c), QColor(0xfd, 0xfd, 0xfd), QColor(0xdc, 0xdc, 0xdc)};
const Shades kHovered{QColor(0x3c, 0x7f, 0xb1), kPlain.top, kPlain.bottom};
const Shades kSelected{QColor(0x3c, 0x7f, 0xb1), QColor(0xcf, 0xe4, 0xf7), QColor(0xa9, 0xcd, 0xee)};
constexpr qreal kRadius = 3;

}  // namespace

ButtonTabBar::ButtonTabBar(QWidget* parent) : QTabBar(parent) {
    // The buttons have one width and their captions are made to fit it: nothing to elide or scroll.
    setElideMode(Qt::ElideNone);
    setUsesScrollButtons(false);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
}

QSize ButtonTabBar::tabSizeHint(int) const {
    return QSize(kButtonWidth + kGap, kButtonHeight + 2 * kGap);
}

QSize ButtonTabBar::minimumTabSizeHint(int index) const {
    return tabSizeHint(index);
}

void ButtonTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    for (int i = 0; i < count(); ++i)
        if (isTabVisible(i)) PaintButton(painter, i, underMouse() && tabRect(i).contains(cursor));
}

void ButtonTabBar::PaintButton(QPainter& painter, int index, bool hovered) const {
    const bool enabled = isEnabled() && isTabEnabled(index);
    const Shades& shades = index == currentIndex() ? kSelected : hovered && enabled ? kHovered : kPlain;
    const QRectF button = QRectF(tabRect(index).adjusted(0, kGap, -kGap, -kGap)).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(button.topLeft(), button.bottomLeft());
    fill.setColorAt(0, shades.top);
    fill.setColorAt(1, shades.bottom);
    painter.setPen(shades.border);
    painter.setBrush(fill);
    painter.drawRoundedRect(button, kRadius, kRadius);
    painter.setPen(palette().color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(button, Qt::AlignCenter | Qt::TextShowMnemonic, tabText(index));
}

ButtonTabWidget::ButtonTabWidget(QWidget* parent) : QTabWidget(parent) {
    setTabBar(new ButtonTabBar(this));
}

}  // namespace qrv
