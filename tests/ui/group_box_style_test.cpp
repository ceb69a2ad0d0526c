#include "ui/group_box_style.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QImage>
#include <QPixmap>
#include <QStyleFactory>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace qrv {
namespace {

QImage Drawn(QStyle* style, const QString& title) {
    QGroupBox box;
    box.setStyle(style);
    box.setTitle(title);
    box.resize(140, 80);
    return box.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int LargestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// The frame drawn in place of Fusion's image looks like it, title or none.
TEST(DrawnGroupBoxFrameStyle, FrameLooksLikeFusions) {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("fusion"));
    DrawnGroupBoxFrameStyle drawn(QStyleFactory::create("fusion"));
    for (const QString& title : {QString(), QStringLiteral("Language")}) {
        const QImage expected = Drawn(fusion.get(), title), actual = Drawn(&drawn, title);
        ASSERT_EQ(expected.size(), actual.size());
        EXPECT_LE(LargestDifference(expected, actual), 12) << title.toStdString();
    }
}

}  // namespace
}  // namespace qrv
