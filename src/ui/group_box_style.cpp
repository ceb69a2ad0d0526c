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
constexpr qreal kCornerRadius = 1;
const QColor kFrameColour(0x75, 0x75, 0x75, 0x32);
const QColor kInsideShade(0, 0, 0, 0x03);
const QColor kInnerEdge(0, 0, 0, 0x04);  // over the inside shade, just within the border

// Fusion leaves room for the title (or the check box) above the frame.
int FrameTop(const QStyle& style, const QStyleOption& option, const QWidget* widget) {
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    if (box && !box->isCheckable() && box->title().isEmpty()) return kTopMargin;
    return qMax(style.pixelMetric(QStyle::PM_ExclusiveIndicatorHeight), option.fontMetrics.height()) + kTopMargin;
}

}  // namespace

void DrawnGroupBoxFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                            const QWidget* widget) const {
    if (element != PE_FrameGroupBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The image has a clear first row and column; its border is one pixel wide.
    const QRectF frame = QRectF(option->rect.adjusted(1, FrameTop(*this, *option, widget) + 1, 0, 0))
                             .adjusted(0.5, 0.5, -0.5, -0.5);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(kFrameColour);
    painter->setBrush(kInsideShade);
    painter->drawRoundedRect(frame, kCornerRadius, kCornerRadius);
    painter->setPen(kInnerEdge);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(frame.adjusted(1, 1, -1, -1));
    painter->restore();
}

void UseDrawnGroupBoxFrames() {
    if (QApplication::style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0) return;
    QApplication::setStyle(new DrawnGroupBoxFrameStyle(QStyleFactory::create(QStringLiteral("fusion"))));
}

}  // namespace qrv
