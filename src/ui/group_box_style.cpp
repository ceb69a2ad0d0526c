#include "ui/group_box_style.h"

#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace qrv {

namespace {

// Fusion's measures and shades of the frame image.
constexpr int kTopMargin = 3;
const QColor kBorder(0x75, 0x75, 0x75, 0x32);
const QColor kInnerEdge(0, 0, 0, 0x07);  // just within the border

// Fusion leaves room for the title (or the check box) above the frame.
int FrameTop(const QStyle& style, const QStyleOption& option, const QWidget* widget) {
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    if (box && !box->isCheckable() && box->title().isEmpty()) return kTopMargin;
    return qMax(style.pixelMetric(QStyle::PM_ExclusiveIndicatorHeight), option.fontMetrics.height()) + kTopMargin;
}

// Translucent paint over a tall area starts the raster engine's worker threads; the shades are mixed with
// the background here, so that the lines are plain opaque fills.
QColor Over(const QColor& top, const QColor& below) {
    const auto mix = [&top](int upper, int lower) { return lower + (upper - lower) * top.alpha() / 255; };
    return QColor(mix(top.red(), below.red()), mix(top.green(), below.green()), mix(top.blue(), below.blue()));
}

// The four sides of a rectangle one pixel wide; without its corners when `rounded`.
void FillOutline(QPainter& painter, const QRect& r, const QColor& colour, bool rounded) {
    const int inset = rounded ? 1 : 0;
    painter.fillRect(QRect(r.left() + inset, r.top(), r.width() - 2 * inset, 1), colour);
    painter.fillRect(QRect(r.left() + inset, r.bottom(), r.width() - 2 * inset, 1), colour);
    painter.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), colour);
    painter.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), colour);
}

}  // namespace

void DrawnGroupBoxFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                            const QWidget* widget) const {
    if (element != PE_FrameGroupBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The image has a clear first row and column, a border one pixel wide with its corners cut, and a
    // darker line just inside; its faint shade further in is left out.
    const QRect frame = option->rect.adjusted(1, FrameTop(*this, *option, widget) + 1, 0, 0);
    if (frame.width() < 3 || frame.height() < 3) return;
    const QColor background = option->palette.color(QPalette::Window);
    FillOutline(*painter, frame, Over(kBorder, background), true);
    FillOutline(*painter, frame.adjusted(1, 1, -1, -1), Over(kInnerEdge, background), false);
}

void UseDrawnGroupBoxFrames() {
    if (QApplication::style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0) return;
    QApplication::setStyle(new DrawnGroupBoxFrameStyle(QStyleFactory::create(QStringLiteral("fusion"))));
}

}  // namespace qrv
