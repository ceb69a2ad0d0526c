/*
 * Tests the speech plug-in's options window in English and Russian, opened through the running
 * trainer. SetUp adds the language pack and the built plug-in, writes settings that switch it on,
 * starts the trainer and selects the first plug-in, so each test can open the window with
 * plugs_optClick. Open finds the window among the application's top-level widgets by object name,
 * and Find fetches a child widget by name, each failing the test when the widget is missing. Tests
 * read Plugins/speech.ini straight from disk to see what every change stored, and check the
 * espeak-ng calls recorded by ProgramStandIn.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "sound/sounds_writer.h"
#include "support/program_folder.h"
#include "support/program_stand_in.h"
#include "support/sound_sink.h"
#include "support/text_fits.h"
#include "support/trainer_fixture.h"

namespace qrv {
namespace {

// The pronunciation's options window, opened from the Plug-ins page through the real host, in each
// language, with a stand-in espeak-ng first on PATH.
class SpeechWindowTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const std::string language = GetParam();
        test::AddBuiltPack(f.Folder(), language);
        test::AddBuiltPlugin(f.Folder(), "speech");
        f.WriteSettings(
            "[QRV Configuration]\nLanguage=" + language +
            "\nRemembering opened base=0\nTraining from the end=0\nRepeat input=0\n[Plugins]\nspeech.so=1\n");
        f.Start();
        // Item 0 is the speech plug-in, the only one added, so plugs_optClick acts on it.
        f.Main().pluglist.itemIndex = 0;
    }
    void TearDown() override { f.Stop(); }

    QDialog* Open() {
        f.Main().plugs_optClick();
        std::vector<QDialog*> found;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("speech_window")) found.push_back(qobject_cast<QDialog*>(top));
        // Exactly one window may carry the name; on none the test gets nullptr, which every caller
        // stops on with ASSERT_NE.
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? nullptr : found.front();
    }
    template <class Widget>
    Widget* Find(QDialog* window, const char* name) {
        // findChild searches all descendants by objectName; a missing widget fails the test yet
        // still returns nullptr.
        auto* widget = window->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    std::string Options() const { return f.ReadFile("Plugins/speech.ini"); }

    test::TrainerFixture f;
    test::ProgramStandIn espeak{f.Folder(), "espeak-ng"};
};

TEST_P(SpeechWindowTest, OpensBesideTheProgramFollowsTheWordOnDisplayAndIsReused) {
    QDialog* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    auto* sayWord = Find<QPushButton>(window, "speech_say_word");
    auto* sayTranslation = Find<QPushButton>(window, "speech_say_translation");
    // Nothing is on display yet, so neither button can be used.
    EXPECT_FALSE(sayWord->isEnabled());
    EXPECT_FALSE(sayTranslation->isEnabled());
    // The label shows where espeak-ng was found on PATH.
    EXPECT_TRUE(Find<QLabel>(window, "speech_program")->text().contains(QStringLiteral("stand-in-bin/espeak-ng")));

    f.OpenThroughDialog(f.WriteBase("pets.qrv", {{"cat", "[kæt]", "кот"}, {"dog", "[dɒɡ]", "пёс"}}));
    espeak.Calls(1);
    const QString onDisplay = Find<QLabel>(window, "speech_on_display")->text();
    EXPECT_TRUE(onDisplay.endsWith(QStringLiteral("cat"))) << onDisplay.toStdString();
    EXPECT_FALSE(onDisplay.contains(QStringLiteral("кот")));  // the answer stays hidden
    QTest::mouseClick(sayTranslation, Qt::LeftButton);
    espeak.Calls(2);
    QTest::mouseClick(sayWord, Qt::LeftButton);
    // The buttons build the same arguments as automatic speech: the word in the Latin voice and
    // the translation in the Cyrillic one, at speed 150.
    EXPECT_EQ(espeak.Arguments(3),
              (std::vector<std::string>{"-v|en|-s|150|--|cat", "-v|ru|-s|150|--|кот", "-v|en|-s|150|--|cat"}));

    // Opening again returns the same window instead of making a second one.
    EXPECT_EQ(Open(), window);
    Find<QPushButton>(window, "speech_close")->click();
    EXPECT_FALSE(window->isVisible());
}

TEST_P(SpeechWindowTest, AChosenVoiceOrSpeedIsStoredAtOnceAndWhatIsNoVoiceIsRefused) {
    QDialog* window = Open();
    ASSERT_NE(window, nullptr);
    auto* latin = Find<QComboBox>(window, "speech_latin");
    latin->lineEdit()->setText(QStringLiteral("de"));
    // The voice is stored when editing finishes, not at each keystroke.
    emit latin->lineEdit()->editingFinished();
    // Only the Latin voice changed; the other values are written with their first choices.
    EXPECT_EQ(Options(), "[Speech]\r\nLatin voice=de\r\nCyrillic voice=ru\r\nSpeed=150\r\n");
    Find<QSpinBox>(window, "speech_speed")->setValue(120);
    EXPECT_EQ(Options(), "[Speech]\r\nLatin voice=de\r\nCyrillic voice=ru\r\nSpeed=120\r\n");
    auto* problem = Find<QLabel>(window, "speech_problem");
    EXPECT_FALSE(problem->isVisible());

    auto* cyrillic = Find<QComboBox>(window, "speech_cyrillic");
    cyrillic->lineEdit()->setText(QStringLiteral("ru; rm -rf"));
    emit cyrillic->lineEdit()->editingFinished();
    // The refused text is shown back to the user, and the file keeps the last accepted values.
    EXPECT_TRUE(problem->isVisible());
    EXPECT_TRUE(problem->text().contains(QStringLiteral("ru; rm -rf")));
    EXPECT_EQ(Options(), "[Speech]\r\nLatin voice=de\r\nCyrillic voice=ru\r\nSpeed=120\r\n");

    cyrillic->setCurrentIndex(cyrillic->findText(QStringLiteral("uk")));
    // setCurrentIndex does not emit activated, which Qt sends only for the user's own choice, so
    // the test emits it by hand.
    emit cyrillic->activated(cyrillic->currentIndex());
    EXPECT_FALSE(problem->isVisible());
    QTest::mouseClick(Find<QPushButton>(window, "speech_try_cyrillic"), Qt::LeftButton);
    // The try button speaks a fixed Cyrillic sample with the voice and speed now chosen.
    EXPECT_EQ(espeak.Arguments(1), (std::vector<std::string>{"-v|uk|-s|120|--|Привет"}));
}

TEST_P(SpeechWindowTest, SaysWhetherTheWordAndTheTranslationHaveRecordingsAndPlaysThem) {
    const test::SoundSink sink(f.Folder() / "sink.raw");
    const auto base = f.WriteBase("pets.qrv", {{"cat", "[kæt]", "кот"}, {"dog", "[dɒɡ]", "пёс"}});
    sound::SoundsWriter writer(base);
    const auto stored = writer.Store("кот.wav", test::WaveFile(test::SamplesOf("kot")));
    // The recording is tied to the translation side of cat/кот only.
    writer.Tie(sound::Side::Translation, "cat", "кот", stored.name);
    ASSERT_EQ(writer.Finish(), std::nullopt);
    QDialog* window = Open();
    ASSERT_NE(window, nullptr);
    auto* sources = Find<QLabel>(window, "speech_sources");
    // With nothing on display there are no sources to report.
    EXPECT_FALSE(sources->isVisible());  // nothing on display

    f.OpenThroughDialog(base);
    espeak.Calls(1);
    const bool russian = std::string(GetParam()) == "Russian";
    EXPECT_EQ(sources->text(), russian ? QStringLiteral("Слово: espeak-ng. Перевод: своя запись.")
                                       : QStringLiteral("The word: espeak-ng. The translation: its own recording."));
    EXPECT_FALSE(sources->text().contains(QStringLiteral("кот")));  // no file name gives the answer away
    QTest::mouseClick(Find<QPushButton>(window, "speech_say_translation"), Qt::LeftButton);
    EXPECT_TRUE(sink.Receives(test::SamplesOf("kot")));
    // Only the word reached espeak-ng; the translation was played from its recording.
    EXPECT_EQ(espeak.Arguments(1), (std::vector<std::string>{"-v|en|-s|150|--|cat"}));

    f.Answer(u"кот");
    espeak.Calls(2);
    // The next entry, dog/пёс, has no recording, so both sides fall back to espeak-ng.
    EXPECT_EQ(sources->text(), russian ? QStringLiteral("Слово: espeak-ng. Перевод: espeak-ng.")
                                       : QStringLiteral("The word: espeak-ng. The translation: espeak-ng."));
}

TEST_P(SpeechWindowTest, WithoutEspeakNgTheWindowSaysHowToGetIt) {
    espeak.HideFromPath();
    QDialog* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Find<QLabel>(window, "speech_program")->text().contains(QStringLiteral("espeak-ng")));
    // With no program found there is no path, so no slash appears.
    EXPECT_FALSE(Find<QLabel>(window, "speech_program")->text().contains(QStringLiteral("/")));
}

TEST_P(SpeechWindowTest, EveryTextFits) {
    QDialog* window = Open();
    ASSERT_NE(window, nullptr);
    test::ExpectEveryTextFits(window);
}

// Every test runs once with each language pack.
INSTANTIATE_TEST_SUITE_P(Languages, SpeechWindowTest, ::testing::Values("English", "Russian"));

}  // namespace
}  // namespace qrv
