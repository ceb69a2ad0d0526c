#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include "app/application.h"
#include "platform/text.h"
#include "support/fake_shell.h"
#include "support/program_folder.h"
#include "support/drawn_glyphs.h"
#include "ui/main_window.h"

namespace qrv {
namespace {

// Words in Chinese, Japanese, Devanagari, Thai, Greek, Arabic, Hebrew and Korean, and an emoji, with IPA
// transcriptions.
const std::filesystem::path kWorldWords = std::filesystem::path(QRV_FIXTURES_DIR) / "world_words.qrv";
const QString kEmojiWord = QStringLiteral("\U0001F34E");

// A colour emoji font holds pictures of one size, which Qt scales: a real glyph alone does not show them drawn.
bool ShowsColour(QWidget& widget) {
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.hsvSaturation() > 128 && pixel.value() > 64) return true;
        }
    return false;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class WorldScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell.dialogAnswers.push_back(FromStore(folder.WriteBase("world.qrv", ReadFile(kWorldWords)).string()));
        ASSERT_TRUE(app.Start());
        window = std::make_unique<MainWindow>(app);
        window->Show();
        QTest::mouseClick(window->Widget()->findChild<QPushButton*>("basech"), Qt::LeftButton);
    }

    QLabel* Panel(const char* name) const { return window->Widget()->findChild<QLabel*>(name); }

    void AnswerAnything() {
        auto* answer = window->Widget()->findChild<QLineEdit*>("iword");
        QTest::keyClicks(answer, QStringLiteral("x"));
        QTest::keyClick(answer, Qt::Key_Return);
    }

    test::ProgramFolder folder;
    test::FakeShell shell;
    ManualClock clock;
    Application app{{folder.path, shell, clock}};
    std::unique_ptr<MainWindow> window;
};

// Every word of the base, and its transcription, is drawn with real glyphs of a font that has them, the emoji in
// colour.
TEST_F(WorldScriptsTest, EveryWordShowsRealGlyphs) {
    ASSERT_NE(Panel("word"), nullptr);
    QStringList words;
    while (!window->StatsWidget()->isVisible() && words.size() < 20) {
        for (const char* name : {"word", "trscr"}) {
            const QLabel* panel = Panel(name);
            const test::DrawnGlyphs drawn = test::Draw(panel->text(), panel->font());
            EXPECT_TRUE(drawn.faults.isEmpty())
                << name << " \"" << panel->text().toStdString() << "\" in " << drawn.families.join(", ").toStdString()
                << ": " << drawn.faults.join("; ").toStdString();
        }
        if (Panel("word")->text() == kEmojiWord) {
            EXPECT_TRUE(ShowsColour(*Panel("word"))) << "a colourless emoji";
        }
        words << Panel("word")->text();
        AnswerAnything();
    }
    EXPECT_EQ(words.size(), 10) << words.join(" ").toStdString();
    EXPECT_TRUE(words.contains(kEmojiWord));
}

}  // namespace
}  // namespace qrv
