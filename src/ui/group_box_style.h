#pragma once
#include <QProxyStyle>

namespace qrv {

// Fusion draws the frame of a group box from an image, and reading the first image of a process loads
// every image-format plug-in (GIF, ICO, JPEG with libjpeg) before the window can show. This style draws the
// same faint rounded frame with the painter instead; everything else is Fusion's.
class DrawnGroupBoxFrameStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};

// Puts the style above over the application's style when that is Fusion, the one that draws frames from
// images; any other style (a desktop's own) is left as it is.
void UseDrawnGroupBoxFrames();

}  // namespace qrv
