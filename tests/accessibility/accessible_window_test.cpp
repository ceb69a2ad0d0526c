#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "accessibility/accessible_tree.h"
#include "platform/colour_contrast.h"
#include "platform/text.h"
#include "support/named_widgets.h"
#include "support/program_folder.h"
#include "support/shown_main_window.h"

namespace qrv {
namespace {

// Two entries: "Haus" is answered "house", "Katze" "cat".
constexpr const char* kBase = "Haus\n[haʊs]\nhouse\nKatze\n[ˈkatsə]\ncat\n";

// A program folder in the language given, with the base remembered and open, no plug-in.
std::filesystem::path FolderIn(const test::ProgramFolder& folder, const std::string& language,
                               bool autoChange = false) {
    test::AddBuiltPack(folder.path, language);
    const auto base = folder.WriteBase("food.qrv", kBase);
    folder.WriteFile("settings.ini",
                     "[QRV Configuration]\nLanguage=" + language +
                         "\nRemembering opened base=1\nLast opened base=" + base.string() +
                         "\nBlocking notifications=0\nAutomatic word changing=" + (autoChange ? "1" : "0") +
                         "\n"
                         "Training from the end=0\nRepeat input=0\nShowing notification panel=1\n"
                         "Overall orphography statistics=0\n");
    return folder.path;
}

class AccessibleWindow : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        ASSERT_TRUE(started.started);
        QAccessible::setActive(true);  // as a screen reader's arrival tells the program
    }

    template <class W>
    W* Find(const char* name) const {
        return test::FindNamed<W>(started.Widget(), name);
    }
    void Answer(const char* text) {
        QLineEdit* field = Find<QLineEdit>("iword");
        field->setFocus();
        QTest::keyClicks(field, QString::fromUtf8(text));
        QTest::keyClick(field, Qt::Key_Return);
    }
    QString Description(const char* name) const { return Find<QWidget>(name)->accessibleDescription(); }
    QString Name(const char* name) const {
        return QAccessible::queryAccessibleInterface(Find<QWidget>(name))->text(QAccessible::Name);
    }
    bool Russian() const { return GetParam() == "Russian"; }

    test::ProgramFolder folder;
    test::StartedWindow started{FolderIn(folder, GetParam())};
};

TEST_P(AccessibleWindow, EveryControlOfEveryPageAndOfTheStatisticsWindowHasAName) {
    EXPECT_EQ(test::UnnamedControls(started.Widget()), std::vector<std::string>());
    Answer("hxuse");
    Answer("cat");  // the end of the base opens the statistics window
    ASSERT_TRUE(started.window->StatsWidget()->isVisible());
    EXPECT_EQ(test::UnnamedControls(started.window->StatsWidget()), std::vector<std::string>());
}

TEST_P(AccessibleWindow, FieldsAndListsAreNamedByTheirLabelsInThePacksLanguage) {
    struct Case {
        const char* control;
        const char* english;
        const char* russian;
    };
    const Case cases[] = {
        {"iword", "Your translation", "Ваш перевод"},
        {"hidetrtime", "Translation shown (s)", "Показ перевода (с)"},
        {"chafter", "Interval (s)", "Интервал (с)"},
        {"pluglist", "Plug-ins", "Плагины"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Name(c.control), QString::fromUtf8(Russian() ? c.russian : c.english)) << c.control;
    }
    EXPECT_EQ(Find<QWidget>("hidetrtime")->accessibleName(), Find<QWidget>("hidetr_ud")->accessibleName());
}

// On Linux a combo box is named by its item, and by the label it is related to.
TEST_P(AccessibleWindow, TheLanguageListIsLabelledByItsLabel) {
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(Find<QWidget>("langch"));
    QStringList labels;
    for (const auto& [label, relation] : list->relations(QAccessible::Label)) labels << label->text(QAccessible::Name);
    EXPECT_EQ(labels, QStringList{QString::fromUtf8(Russian() ? "Язык:" : "Language:")});
}

// That the description's change reaches a screen reader, even when it repeats, the AT-SPI reading shows.
TEST_P(AccessibleWindow, EachChecksVerdictIsTheAnswerFieldsDescription) {
    struct Case {
        const char* answer;
        const char* english;
        const char* russian;
    };
    const Case cases[] = {
        {"hxusx", "Wrong! letters 2 and 5 are wrong", "Неверно! буквы 2 и 5 неверны"},
        {"", "Type the translation first.", "Сначала введите перевод."},
        {"house", "Right!", "Верно!"},
    };
    started.app.main.reinput.checked = true;  // a wrong answer keeps the entry
    for (const Case& c : cases) {
        Answer(c.answer);
        EXPECT_EQ(Description("iword"), QString::fromUtf8(Russian() ? c.russian : c.english)) << c.answer;
    }
    EXPECT_EQ(started.Widget()->focusWidget(), Find<QLineEdit>("iword"));  // the user never leaves the field
}

TEST_P(AccessibleWindow, EachLetterCellNamesItsLetterAndVerdict) {
    Answer("hxus");
    const char* const english[] = {"Letter 1: h, right", "Letter 2: x, wrong", "Letter 3: u, right",
                                   "Letter 4: s, right", "Letter 5: missing"};
    const char* const russian[] = {"Буква 1: h, верно", "Буква 2: x, неверно", "Буква 3: u, верно", "Буква 4: s, верно",
                                   "Буква 5: пропущена"};
    for (int n = 1; n <= 5; ++n) {
        const std::string cell = "Panel" + std::to_string(n);
        EXPECT_EQ(Name(cell.c_str()), QString::fromUtf8((Russian() ? russian : english)[n - 1])) << cell;
    }
}

// Nobody reads the cells' names without a screen reader, so a check leaves them unsaid; one that arrives
// later hears the cells shown.
TEST_P(AccessibleWindow, AScreenReaderArrivingAfterTheCheckHearsTheCellsShown) {
    QAccessible::setActive(false);
    Answer("hxus");
    EXPECT_EQ(Find<QWidget>("Panel2")->accessibleName(), "");
    QAccessible::setActive(true);
    EXPECT_EQ(Name("Panel2"), QString::fromUtf8(Russian() ? "Буква 2: x, неверно" : "Letter 2: x, wrong"));
    EXPECT_EQ(Name("Panel5"), QString::fromUtf8(Russian() ? "Буква 5: пропущена" : "Letter 5: missing"));
}

TEST_P(AccessibleWindow, WrongAndExtraLettersAreMarkedByShapeAsWellAsColour) {
    Answer("hxusex");
    struct Case {
        const char* cell;
        bool underlined, struck;
    } cases[] = {{"Panel1", false, false}, {"Panel2", true, false}, {"Panel6", false, true}};  // right, wrong, extra
    for (const Case& c : cases) {
        EXPECT_EQ(Find<QLabel>(c.cell)->font().underline(), c.underlined) << c.cell;
        EXPECT_EQ(Find<QLabel>(c.cell)->font().strikeOut(), c.struck) << c.cell;
    }
}

TEST_P(AccessibleWindow, TheStatisticsWindowSaysItsFiguresAsItOpens) {
    Answer("hxuse");
    Answer("cat");
    QWidget* stats = started.window->StatsWidget();
    ASSERT_TRUE(stats->isVisible());
    const QString figures = stats->accessibleDescription();
    EXPECT_TRUE(figures.contains(QString::fromUtf8(Russian() ? "Верных слов: 1" : "Correct words: 1")))
        << figures.toStdString();
    EXPECT_TRUE(figures.contains(QString::fromUtf8(Russian() ? "Неверных слов: 1" : "Incorrect words: 1")))
        << figures.toStdString();
}

INSTANTIATE_TEST_SUITE_P(InEachPack, AccessibleWindow, ::testing::Values("English", "Russian"));

// ---- The bundled plug-ins' options windows ----

class PluginOptionsWindows : public ::testing::TestWithParam<std::string> {
protected:
    static constexpr std::pair<const char*, const char*> kBundled[] = {{"mistakes", "mistakes_window"},
                                                                       {"progress", "progress_window"},
                                                                       {"review", "review_window"},
                                                                       {"speech", "speech_window"},
                                                                       {"spy", "spy_window"}};
    // Every bundled plug-in in the folder, switched on.
    static std::filesystem::path WithPlugins(const std::filesystem::path& folder) {
        std::string switchedOn = "[Plugins]\n";
        for (const auto& [file, window] : kBundled) {
            test::AddBuiltPlugin(folder, file);
            switchedOn += std::string(file) + ".so=1\n";
        }
        std::ofstream(folder / "settings.ini", std::ios::app) << switchedOn;
        return folder;
    }
    static QWidget* ShownTopLevel(const char* name) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String(name) && top->isVisible()) return top;
        return nullptr;
    }

    test::ProgramFolder folder;
    test::StartedWindow started{WithPlugins(FolderIn(folder, GetParam()))};
};

TEST_P(PluginOptionsWindows, EveryControlOfEachOptionsWindowHasAName) {
    ASSERT_TRUE(started.started);
    test::ClickPageTab(started.Widget(), 2);
    auto* list = test::FindNamed<QListWidget>(started.Widget(), "pluglist");
    ASSERT_EQ(list->count(), static_cast<int>(std::size(kBundled)));
    for (int row = 0; row < list->count(); ++row) {
        const char* window = kBundled[row].second;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QTest::mouseClick(test::FindNamed<QPushButton>(started.Widget(), "plugs_opt"), Qt::LeftButton);
        QWidget* options = ShownTopLevel(window);
        ASSERT_NE(options, nullptr) << window;
        EXPECT_EQ(test::UnnamedControls(options), std::vector<std::string>()) << window;
        options->close();
    }
}

INSTANTIATE_TEST_SUITE_P(InEachPack, PluginOptionsWindows, ::testing::Values("English", "Russian"));

// ---- The keyboard ----

class KeyboardOrder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(started.started); }
    static std::filesystem::path WithPlugin(const std::filesystem::path& folder) {
        test::AddBuiltPlugin(folder, "spy");
        return folder;
    }

    // The controls Tab reaches on a page, from its first, in order, until the order comes round again.
    std::vector<std::string> TabOrder(int page) {
        auto* tabs = test::FindNamed<QTabWidget>(started.Widget(), "pc");
        tabs->setCurrentIndex(page);
        QWidget* first = tabs->currentWidget();
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Tab);
        std::vector<std::string> order;
        for (QWidget* at = started.Widget()->focusWidget(); at && order.size() < 40;
             at = started.Widget()->focusWidget()) {
            const std::string name = at->objectName().toStdString();
            if (!order.empty() && name == order.front()) break;
            order.push_back(name);
            QTest::keyClick(at, Qt::Key_Tab);
        }
        return order;
    }

    test::ProgramFolder folder;
    // Automatic changing on: the changing interval is enabled, and reached (off, it is skipped).
    test::StartedWindow started{WithPlugin(FolderIn(folder, "English", true))};
};

TEST_F(KeyboardOrder, TabReachesEveryControlOfEachPageInReadingOrder) {
    struct Case {
        int page;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {0, {"basech", "advstats", "editorbtn", "showbtn", "iword", "okbtn", "resetbtn", "fintrain", "updcheck"}},
        {1,
         {"remopbase", "auchword", "chafter", "blocknotif", "backtrain", "reinput", "langch", "shownpanel",
          "hidetrtime", "showtrs", "statorph", "ovstatsmod", "igncase", "ignaccents", "ignblanks", "alternatives",
          "ok_setbtn", "set_defbtn"}},
        {2, {"pluglist", "load_plug"}},
        {3, {"TntScrollBox1", "lbl_url"}},
    };
    for (const Case& c : cases) EXPECT_EQ(TabOrder(c.page), c.order) << "page " << c.page;
}

TEST_F(KeyboardOrder, CtrlTabStillTurnsThePages) {
    auto* tabs = test::FindNamed<QTabWidget>(started.Widget(), "pc");
    tabs->setCurrentIndex(0);
    QWidget* field = test::FindNamed<QWidget>(started.Widget(), "iword");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 1);
}

TEST_F(KeyboardOrder, TheStatisticsWindowsButtonsAreReached) {
    test::FindNamed<QPushButton>(started.Widget(), "advstats")->click();
    QWidget* stats = started.window->StatsWidget();
    ASSERT_TRUE(stats->isVisible());
    for (const char* button : {"savebtn", "exitbtn"})
        EXPECT_EQ(test::FindNamed<QWidget>(stats, button)->focusPolicy() & Qt::TabFocus, Qt::TabFocus) << button;
}

TEST_F(KeyboardOrder, TheHomePageLinkFollowsFromTheKeyboard) {
    auto* link = test::FindNamed<QLabel>(started.Widget(), "lbl_url");
    QTest::keyClick(link, Qt::Key_Return);
    EXPECT_EQ(started.shell.openedUrls.size(), 1u);
}

}  // namespace
}  // namespace qrv
