#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "platform/colour_contrast.h"
#include "support/named_widgets.h"
#include "support/program_folder.h"
#include "support/shown_main_window.h"
#include "ui/group_box_style.h"

namespace qrv {
namespace {

constexpr double kLeastContrast = 4.5;
constexpr const char* kBase = "Haus\n[haʊs]\nhouse\nKatze\n[ˈkatsə]\ncat\n";

Rgb RgbAt(const QImage& image, int x, int y) {
    const QRgb pixel = image.pixel(x, y);
    return {static_cast<uint8_t>(qRed(pixel)), static_cast<uint8_t>(qGreen(pixel)), static_cast<uint8_t>(qBlue(pixel))};
}

// Takes a widget's text away, and gives back a call that restores it; none for a widget without text.
std::function<void()> BlankText(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty()) {
        const QString text = label->text();
        label->setText({});
        return [label, text] { label->setText(text); };
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !button->text().isEmpty()) {
        const QString text = button->text();
        button->setText({});
        return [button, text] { button->setText(text); };
    }
    if (auto* box = qobject_cast<QGroupBox*>(widget); box && !box->title().isEmpty()) {
        const QString title = box->title();
        box->setTitle({});
        return [box, title] { box->setTitle(title); };
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && !combo->currentText().isEmpty()) {
        const int index = combo->currentIndex();
        const QString text = combo->itemText(index);
        combo->setItemText(index, {});
        return [combo, index, text] { combo->setItemText(index, text); };
    }
    if (auto* bar = qobject_cast<QTabBar*>(widget)) {
        std::vector<QString> texts;
        for (int i = 0; i < bar->count(); ++i) {
            texts.push_back(bar->tabText(i));
            bar->setTabText(i, {});
        }
        return [bar, texts] {
            for (int i = 0; i < bar->count(); ++i) bar->setTabText(i, texts[i]);
        };
    }
    return {};
}

struct DrawnText {
    std::string widget;
    double contrast;  // of the text's strongest pixels against what lies beneath them
    bool darkBackground;
};

// The window drawn four times as large: a letter's strokes then cover whole pixels in the colour it is
// drawn in, where at its own size a thin letter is only ever smoothed into the background.
constexpr int kScale = 4;
QImage Picture(QWidget* window) {
    QPixmap picture(window->size() * kScale);
    picture.setDevicePixelRatio(kScale);
    window->render(&picture);
    return picture.toImage();
}

// Every text the window shows now, measured on pictures of the real window: drawn with the text and
// without it, the pixels that differ are the text's.
std::vector<DrawnText> MeasureTexts(QWidget* window) {
    std::vector<DrawnText> drawn;
    const QImage with = Picture(window);
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window) || !widget->isEnabled()) continue;
        const std::function<void()> restore = BlankText(widget);
        if (!restore) continue;
        const QImage without = Picture(window);
        restore();
        const QRect area =
            QRect(widget->mapTo(window, QPoint(0, 0)) * kScale, widget->size() * kScale).intersected(with.rect());
        double strongest = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y))
                    strongest = std::max(strongest, ContrastRatio(RgbAt(with, x, y), RgbAt(without, x, y)));
        if (strongest == 0) continue;  // a text drawn nowhere (cut off, or beyond the window)
        QPoint below(area.left() + area.width() / 2, area.top() + 2 * kScale);
        // The current page's tab is drawn in the selection's colour, as a selected item is: the others
        // show the buttons' own.
        if (auto* bar = qobject_cast<QTabBar*>(widget); bar && bar->count() > 1)
            below = widget->mapTo(window, bar->tabRect(bar->currentIndex() == 0 ? 1 : 0).center()) * kScale;
        const Rgb beneath = RgbAt(without, below.x(), below.y());
        drawn.push_back({widget->objectName().toStdString(), strongest, !IsLightBackground(beneath)});
    }
    return drawn;
}

QPalette AdwaitaDark() {
    QPalette dark;
    const QColor window(0x35, 0x35, 0x35), text(0xee, 0xee, 0xec), base(0x2d, 0x2d, 0x2d);
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::Highlight, QColor(0x15, 0x53, 0x9e));
        dark.setColor(group, QPalette::HighlightedText, Qt::white);
        dark.setColor(group, QPalette::Light, QColor(0x45, 0x45, 0x45));
        dark.setColor(group, QPalette::Midlight, QColor(0x40, 0x40, 0x40));
        dark.setColor(group, QPalette::Mid, QColor(0x2a, 0x2a, 0x2a));
        dark.setColor(group, QPalette::Dark, QColor(0x1b, 0x1b, 0x1b));
        dark.setColor(group, QPalette::Shadow, Qt::black);
        dark.setColor(group, QPalette::ToolTipBase, QColor(0x1b, 0x1b, 0x1b));
        dark.setColor(group, QPalette::ToolTipText, text);
    }
    return dark;
}

// The desktop palette for one test: the one the desktop gives, or a dark one in its place.
class DesktopPalette {
public:
    explicit DesktopPalette(const std::optional<QPalette>& palette) : kept_(QApplication::palette()) {
        UseDrawnGroupBoxFrames();  // the program's own style, as it starts
        if (palette) QApplication::setPalette(*palette);
    }
    ~DesktopPalette() { QApplication::setPalette(kept_); }
    DesktopPalette(const DesktopPalette&) = delete;
    DesktopPalette& operator=(const DesktopPalette&) = delete;

private:
    QPalette kept_;
};

std::filesystem::path FolderWithBase(const test::ProgramFolder& folder) {
    test::AddBuiltPack(folder.path, "English");
    const auto base = folder.WriteBase("food.qrv", kBase);
    folder.WriteFile(
        "settings.ini",
        "[QRV Configuration]\nLanguage=English\nRemembering opened base=1\nLast opened base=" + base.string() +
            "\nBlocking notifications=0\nAutomatic word changing=0\nTraining from the end=0\n"
            "Repeat input=0\nShowing notification panel=1\nOverall orphography statistics=0\n");
    return folder.path;
}

class WindowContrast : public ::testing::TestWithParam<const char*> {
protected:
    static std::optional<QPalette> PaletteOf(const std::string& name) {
        if (name == "dark") return AdwaitaDark();
        return std::nullopt;
    }
    bool ExpectDark() const {
        return std::string(GetParam()) == "dark" || std::getenv("QRV_EXPECT_DARK_DESKTOP") != nullptr;
    }
    void Answer(const char* text) {
        auto* field = test::FindNamed<QLineEdit>(started.Widget(), "iword");
        QTest::keyClicks(field, QString::fromUtf8(text));
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Every text of every page, and of the statistics window, reads against its background; on a dark
    // desktop every background is dark.
    void ExpectEveryTextReadable(const std::string& when) {
        auto* tabs = test::FindNamed<QTabWidget>(started.Widget(), "pc");
        std::vector<std::pair<std::string, std::vector<DrawnText>>> pictures;
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            pictures.emplace_back("page " + std::to_string(page), MeasureTexts(started.Widget()));
        }
        tabs->setCurrentIndex(0);
        for (const auto& [picture, texts] : pictures) {
            EXPECT_FALSE(texts.empty()) << picture;
            for (const DrawnText& text : texts) {
                EXPECT_GE(text.contrast, kLeastContrast) << when << ", " << picture << ": " << text.widget;
                if (ExpectDark()) {
                    EXPECT_TRUE(text.darkBackground) << when << ", " << picture << ": " << text.widget;
                }
            }
        }
    }

    DesktopPalette palette{PaletteOf(GetParam())};
    test::ProgramFolder folder;
    test::StartedWindow started{FolderWithBase(folder)};
};

TEST_P(WindowContrast, EveryTextReadsAfterAWrongAndARightAnswer) {
    ASSERT_TRUE(started.started);
    if (ExpectDark()) {
        const QColor window = QApplication::palette().color(QPalette::Window);
        ASSERT_FALSE(IsLightBackground({static_cast<uint8_t>(window.red()), static_cast<uint8_t>(window.green()),
                                        static_cast<uint8_t>(window.blue())}))
            << "the desktop palette is not dark";
    }
    Answer("hxuse");  // red letters and the red notice
    ExpectEveryTextReadable("after a wrong answer");
    Answer("cat");  // the green notice, and the statistics window
    ExpectEveryTextReadable("after a right answer");
    QWidget* stats = started.window->StatsWidget();
    ASSERT_TRUE(stats->isVisible());
    for (const DrawnText& text : MeasureTexts(stats)) {
        EXPECT_GE(text.contrast, kLeastContrast) << "statistics: " << text.widget;
        if (ExpectDark()) {
            EXPECT_TRUE(text.darkBackground) << "statistics: " << text.widget;
        }
    }
}

// "desktop" is whatever palette the desktop gives the test: run under a dark GTK theme, it must be dark.
INSTANTIATE_TEST_SUITE_P(Palettes, WindowContrast, ::testing::Values("desktop", "dark"));

}  // namespace
}  // namespace qrv
