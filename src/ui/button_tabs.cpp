#include "ui/button_tabs.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "platform/colour_contrast.h"

namespace qrv {

namespace {

struct Shades {
    QColor border, top, bottom;
};

const Shades kPlain{QColor(0x8c, 0x8c, 0x8c), QColor(0xfd, 0xfd, 0xfd), QColor(0xdc, 0xdc, 0xdc)};
const Shades kHovered{QColor(0x3c, 0x7f, 0xb1), kPlain.top, kPlain.bottom};
const Shades kSelected{QColor(0x3c, 0x7f, 0xb1), QColor(0xcf, 0xe4, 0xf7), QColor(0xa9, 0xcd, 0xee)};
constexpr qreal kRadius = 3;

bool IsDark(const QPalette& palette) {
    const QColor button = palette.color(QPalette::Button);
    return !IsLightBackground({static_cast<uint8_t>(button.red()), static_cast<uint8_t>(button.green()),
                               static_cast<uint8_t>(button.blue())});
}

// On a dark desktop the buttons take the shades of its own buttons and selection, with its text colours,
// so that no caption is drawn dark on dark.
Shades DarkShades(const QPalette& palette, bool selected, bool hovered) {
    const QColor button = palette.color(QPalette::Button), highlight = palette.color(QPalette::Highlight);
    if (selected) return {highlight.lighter(130), highlight.lighter(115), highlight};
    return {hovered ? highlight : button.lighter(160), button.lighter(120), button};
}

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
    const bool selected = index == currentIndex(), dark = IsDark(palette());
    const Shades shades = dark                 ? DarkShades(palette(), selected, hovered && enabled)
                          : selected           ? kSelected
                          : hovered && enabled ? kHovered
                                               : kPlain;
    const QRectF button = QRectF(tabRect(index).adjusted(0, kGap, -kGap, -kGap)).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(button.topLeft(), button.bottomLeft());
    fill.setColorAt(0, shades.top);
    fill.setColorAt(1, shades.bottom);
    painter.setPen(shades.border);
    painter.setBrush(fill);
    painter.drawRoundedRect(button, kRadius, kRadius);
    const QPalette::ColorRole text = !dark      ? QPalette::WindowText
                                     : selected ? QPalette::HighlightedText
                                                : QPalette::ButtonText;
    painter.setPen(palette().color(enabled ? QPalette::Active : QPalette::Disabled, text));
    painter.drawText(button, Qt::AlignCenter | Qt::TextShowMnemonic, tabText(index));
}

ButtonTabWidget::ButtonTabWidget(QWidget* parent) : QTabWidget(parent) {
    setTabBar(new ButtonTabBar(this));
}

}  // namespace qrv
