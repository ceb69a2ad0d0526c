#include "ui/lazy_combo_box.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>

namespace qrv {
namespace {

QFont FontOfSize(int points) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(points);
    return font;
}

TEST(LazyComboBox, ItsListTakesTheFontWhenItFirstDropsDownAndFollowsItAfter) {
    QWidget window;
    window.resize(200, 100);
    auto* combo = new LazyComboBox(&window);
    combo->addItems({QStringLiteral("English"), QStringLiteral("Russian")});
    window.show();
    combo->setFont(FontOfSize(13));

    combo->showPopup();
    EXPECT_EQ(combo->view()->font().pointSize(), 13);
    combo->hidePopup();

    combo->setFont(FontOfSize(15));
    EXPECT_EQ(combo->view()->font().pointSize(), 15);
    combo->setCurrentIndex(1);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Russian"));
}

}  // namespace
}  // namespace qrv
