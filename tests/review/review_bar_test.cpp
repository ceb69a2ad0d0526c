#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QWidget>

#include "review/bar_text.h"
#include "review/review_texts.h"
#include "support/shown_main_window.h"

namespace qrv {
namespace {

// The spaced review's notices in the service bar as the main window draws it: every one fits, with long
// names of bases in either script, three-digit counts and a day.
TEST(ReviewBarTexts, EveryNoticeFitsTheServiceBarInEitherLanguage) {
    test::ShownMainWindow shown;
    ASSERT_TRUE(shown.started.started);
    MainWindow& window = *shown.started.window;
    QWidget* bar = window.Widget()->findChild<QWidget*>(QStringLiteral("servbar"));
    ASSERT_NE(bar, nullptr);
    const QFontMetrics metrics(bar->font());
    const int room = bar->width() - 2 * 2;  // less the sunken frame

    namespace texts = review::texts;
    const struct {
        const kit::Text& text;
        std::u16string_view value;
    } notices[] = {
        {texts::kBarDueSaved, u"300"},  {texts::kBarNextReview, u"300"}, {texts::kBarNotReviewed, u""},
        {texts::kBarReviewing, u""},    {texts::kBarNotReplaced, u""},   {texts::kBarCannotWrite, u""},
        {texts::kBarCannotRemove, u""}, {texts::kBarNoSqlite, u""},      {texts::kBarStoreFailed, u""},
    };
    for (const std::u16string_view language : {u"English", u"Russian"}) {
        for (const std::u16string_view name : {u"English - Food - due.qrv", u"Mountains and Woods - due.qrv",
                                               u"Английский - Путешествия - due.qrv", u"2026-12-31", u"завтра"}) {
            for (const auto& notice : notices) {
                const std::u16string text = review::BarText(kit::Pick(notice.text, language), name, notice.value);
                const int width = metrics.horizontalAdvance(QString::fromStdU16String(text));
                EXPECT_LE(width, room) << QString::fromStdU16String(text).toStdString() << " needs " << width
                                       << " px of " << room;
            }
        }
    }
}

}  // namespace
}  // namespace qrv
