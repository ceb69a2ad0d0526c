#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>

#include "app/application.h"
#include "i18n/pack_texts.h"
#include "platform/text.h"
#include "support/fake_shell.h"
#include "support/program_folder.h"
#include "ui/main_window.h"

namespace qrv {
namespace {

// How much of a control's width its text may use.
enum class Room {
    Button,    // the width less the frame and a margin on each side
    CheckBox,  // the width less the box and its spacing
    Panel,     // the width less the sunken frame
    Label,     // a label grows to its text: the given width up to the next control
    Tab,       // the tab's width less its margins
    Title,     // a group box's title, less the frame's corner
};

// One text to measure: the control it is drawn in, and where it must fit.
struct FitCase {
    const char* control;
    Room room;
    int labelRoom = 0;  // Room::Label: pixels from the label's left edge to the next control
};

class TextFit : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const std::string pack = GetParam();
        if (pack != "English")
            std::filesystem::copy_file(std::filesystem::path(QRV_PROGRAM_DIR) / "Langs" / (pack + ".dll"),
                                       folder.path / "Langs" / (pack + ".dll"));
        std::ofstream(folder.path / "settings.ini")
            << "[QRV Configuration]\nLanguage=" << pack << "\nRemembering opened base=0\n";
        app = std::make_unique<Application>(ProgramEnvironment{folder.path, shell, clock});
        ASSERT_TRUE(app->Start());
        ASSERT_EQ(ToStore(app->main.LanguageName), pack);
        window = std::make_unique<MainWindow>(*app);
        window->Show();
        app->stats.ShowRefilled();
        window->Render();
    }

    QWidget* Find(const char* name) const {
        for (QWidget* top : {window->Widget(), window->StatsWidget()})
            if (auto* widget = top->findChild<QWidget*>(QString::fromLatin1(name))) return widget;
        return nullptr;
    }

    // The widest counts: three digits everywhere a count is shown.
    void ShowThreeDigitCounts() {
        Tf_main& m = app->main;
        m.Counters = {555, 444, 999, 999};  // the total, too, has three digits
        m.CurrentIndex = 999;
        m.ClockHours = 999;
        m.ClockMinutes = m.ClockSeconds = 59;
        m.Timer4Timer();
        m.Timer6Timer();
        m.timer.text = m.ClockText();
        window->Render();
    }

    // Every text the control shows in turn: its caption now, or each of the texts it may be given.
    std::vector<QString> TextsOf(const char* name, QWidget* widget) {
        Tf_main& m = app->main;
        const std::string control = name;
        auto texts = [&](std::initializer_list<int> ids) {
            std::vector<QString> all;
            for (int id : ids) all.push_back(QString::fromStdU16String(m.LanguageText(id)));
            return all;
        };
        if (control == "servbar") {
            std::vector<QString> all = texts({69, 70, 71, 72, 73});
            // An answer the rules accepted shows the translation: one of a dozen letters must fit beside it.
            all.push_back(QString::fromStdU16String(WithText(m.LanguageText(119), u"agriculture")));
            return all;
        }
        if (control == "statbar_panel1") {
            std::vector<QString> all = texts({75, 76});
            all.push_back(QString::fromStdU16String(m.LanguageText(74)) + QStringLiteral(" 26.999"));
            return all;
        }
        if (control == "basename") return texts({32});
        if (control == "base") return texts({82});
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) return {button->text()};
        if (auto* label = qobject_cast<QLabel*>(widget)) return {label->text()};
        if (auto* group = qobject_cast<QGroupBox*>(widget)) return {group->title()};
        return {};
    }

    int RoomFor(const FitCase& c, QWidget* widget) const {
        QStyle* style = widget->style();
        switch (c.room) {
            case Room::Button:
                return widget->width() - 2 * (style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget) + 2);
            case Room::CheckBox:
                return widget->width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) -
                       style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, widget);
            case Room::Panel: return widget->width() - 2 * 2;
            case Room::Label: return c.labelRoom;
            case Room::Tab: return 88 - 2 * 2;
            case Room::Title: return widget->width() - 2 * 8;
        }
        return 0;
    }

    test::ProgramFolder folder;
    test::FakeShell shell;
    ManualClock clock;
    std::unique_ptr<Application> app;
    std::unique_ptr<MainWindow> window;
};

const FitCase kCases[] = {
    // Training page
    {"basech", Room::Button},
    {"advstats", Room::Button},
    {"editorbtn", Room::Button},
    {"showbtn", Room::Button},
    {"okbtn", Room::Button},
    {"resetbtn", Room::Button},
    {"fintrain", Room::Button},
    {"updcheck", Room::Button},
    {"lbl_word", Room::Label, 97 - 50},
    {"lbl_counter", Room::Label, 179 - 97},
    {"lbl_trscr", Room::Label, 263 - 50 - 8},
    {"lbl_tr", Room::Label, 263 - 50 - 8},
    {"lbl_iword", Room::Label, 495 - 263 - 8},
    {"servbar", Room::Panel},
    {"timer", Room::Panel},
    {"statbar_panel0", Room::Panel},
    {"statbar_panel1", Room::Panel},
    // Settings page
    {"lbl_basename", Room::Label, 233 - 8 - 8},
    {"basename", Room::Panel},
    {"remopbase", Room::CheckBox},
    {"auchword", Room::CheckBox},
    {"chafterlbl", Room::Label, 128 - 8},
    {"blocknotif", Room::CheckBox},
    {"backtrain", Room::CheckBox},
    {"reinput", Room::CheckBox},
    {"langs", Room::Label, 233 - 8 - 8},
    {"shownpanel", Room::CheckBox},
    {"hidetr", Room::Label, 152 - 8},
    {"showtrs", Room::CheckBox},
    {"statorph", Room::CheckBox},
    {"ovstatsmod", Room::CheckBox},
    {"set_gbrules", Room::Title},
    {"igncase", Room::CheckBox},
    {"ignaccents", Room::CheckBox},
    {"ignblanks", Room::CheckBox},
    {"alternatives", Room::CheckBox},
    {"ok_setbtn", Room::Button},
    {"set_defbtn", Room::Button},
    // Plug-ins page
    {"pluginfo", Room::Title},
    {"lbl_plug_name", Room::Label, 160 - 8},
    {"lbl_plug_ver", Room::Label, 233 - 160 - 8},
    {"lbl_plug_author", Room::Label, 233 - 8 - 8},
    {"lbl_plug_desc", Room::Label, 233 - 8 - 8},
    {"plug_on", Room::Button},
    {"plug_off", Room::Button},
    {"plugs_opt", Room::Button},
    {"load_plug", Room::Button},
    // Statistics window
    {"lbl_base", Room::Panel},
    {"lbl_time", Room::Panel},
    {"lbl_allcount", Room::Panel},
    {"lbl_count", Room::Panel},
    {"lbl_rw", Room::Panel},
    {"lbl_ww", Room::Panel},
    {"lbl_rl", Room::Panel},
    {"lbl_wl", Room::Panel},
    {"lbl_wpercent", Room::Panel},
    {"lbl_lpercent", Room::Panel},
    {"base", Room::Panel},
    {"savebtn", Room::Button},
    {"exitbtn", Room::Button},
};

TEST_P(TextFit, EveryTextFitsItsControlInTheFontItIsDrawnIn) {
    ShowThreeDigitCounts();
    for (const FitCase& c : kCases) {
        SCOPED_TRACE(c.control);
        QWidget* widget = Find(c.control);
        ASSERT_NE(widget, nullptr);
        const int room = RoomFor(c, widget);
        for (const QString& text : TextsOf(c.control, widget)) {
            EXPECT_FALSE(text.isEmpty());
            const int width = QFontMetrics(widget->font()).horizontalAdvance(text);
            EXPECT_LE(width, room) << '"' << text.toStdString() << "\" needs " << width << " px of " << room;
        }
    }
}

TEST_P(TextFit, EveryTabCaptionFitsItsTab) {
    QTabBar* tabs = Find("pc") ? static_cast<QTabWidget*>(Find("pc"))->tabBar() : nullptr;
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < tabs->count(); ++i) {
        const int width = QFontMetrics(tabs->font()).horizontalAdvance(tabs->tabText(i));
        EXPECT_LE(width, RoomFor({"pc", Room::Tab}, tabs)) << tabs->tabText(i).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(BothPacks, TextFit, ::testing::Values("English", "Russian"));

}  // namespace
}  // namespace qrv
