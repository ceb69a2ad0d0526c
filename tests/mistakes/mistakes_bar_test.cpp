#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>

#include "mistakes/bar_notice.h"
#include "support/shown_main_window.h"

namespace qrv {
namespace {

// The mistakes drill's notices in the service bar as the main window draws it: the file's whole name is
// always there, the words around it shortened and the text drawn a little smaller where it must, so that
// it fits, in either language, for the sample bases and for longer names.
TEST(MistakesBarTexts, TheWholeNameIsShownAndTheWordsAroundItFit) {
    test::ShownMainWindow shown;
    ASSERT_TRUE(shown.started.started);
    MainWindow& window = *shown.started.window;
    auto* bar = window.Widget()->findChild<QLabel*>(QStringLiteral("servbar"));
    ASSERT_NE(bar, nullptr);
    const auto width = [&](const std::u16string& text) {
        shown.started.app.main.servbar.text = text;
        window.Render();
        return QFontMetrics(bar->font()).horizontalAdvance(bar->text());
    };

    using mistakes::Kept;
    for (const std::u16string_view language : {u"English", u"Russian"}) {
        for (const char* base : {"English - Food", "English - Travel", "Russian - Family", "pets", "Глаголы"}) {
            const std::string file = std::string("/b/") + base + " - mistakes.qrv";
            const std::u16string name = std::filesystem::path(file).filename().u16string();
            for (const Kept& kept : {Kept{Kept::Result::Saved, 2, file, {}}, Kept{Kept::Result::Saved, 300, file, {}},
                                     Kept{Kept::Result::NotOurs, 0, file, {}}}) {
                const std::u16string text = mistakes::NoticeOf(kept, language).text;
                SCOPED_TRACE(QString::fromStdU16String(text).toStdString());
                EXPECT_NE(text.find(name), std::u16string::npos);
                EXPECT_LE(width(text), bar->contentsRect().width());
                EXPECT_GE(bar->font().pointSizeF(), 6.0);
            }
        }
    }
}

}  // namespace
}  // namespace qrv
