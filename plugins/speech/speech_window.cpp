/*
 * Builds and runs the non-modal options dialog: two editable voice fields with Try buttons, a
 * speed box, the entry on display with buttons to say its word or its translation, and labels for
 * the program found and for any problem. SpeechWindow keeps all its state in one Widgets object,
 * which holds its own copy of the options, the entry shown and the Actions callbacks. Each change
 * in a widget edits that copy and passes the whole of it to actions.choose. The plug-in pushes
 * each new entry in through ShowEntry, and Show checks the program again before raising the
 * dialog.
 */
#include "speech/speech_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "kit/readable_colour.h"
#include "kit/text_conversion.h"
#include "kit/texts.h"
#include "speech/speech_texts.h"

namespace qrv::speech {

namespace {

// Copies the UTF-16 units as they are, with the length given, so no terminator is needed in the
// view.
QString Q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string U(const QString& text) {
    return text.toStdU16String();
}

enum class VoiceRow { Latin, Cyrillic };

// The voices offered for each script; any other voice of espeak-ng may be typed in.
QStringList OfferedVoices(VoiceRow row) {
    if (row == VoiceRow::Latin)
        return {"en", "en-us", "de", "fr", "es", "it", "pt", "pt-br", "nl", "pl", "cs", "sv", "fi", "tr", "la"};
    return {"ru", "uk", "bg", "be", "sr", "mk", "kk"};
}

}  // namespace

// The widget pointers stay null until Build; Qt's parenting to the dialog owns the widgets they
// point to.
struct SpeechWindow::Widgets {
    std::u16string language;
    SpeechOptions options;
    DisplayFollower::Entry shown;
    Actions actions;
    // Declared after the fields that the connected lambdas use, so it is destroyed first and its
    // connections end before those fields go.
    QDialog dialog;
    QComboBox* latin = nullptr;
    QComboBox* cyrillic = nullptr;
    QLabel* onDisplay = nullptr;
    QPushButton* sayWord = nullptr;
    QPushButton* sayTranslation = nullptr;
    QLabel* sources = nullptr;
    QLabel* program = nullptr;
    QLabel* problem = nullptr;

    Widgets(std::u16string languageName, const SpeechOptions& chosen, const DisplayFollower::Entry& entry,
            Actions calls)
        : language(std::move(languageName)), options(chosen), shown(entry), actions(std::move(calls)) {}

    std::u16string_view Text(const kit::Text& text) const { return kit::Pick(text, language); }

    void Build();
    QGroupBox* BuildVoices();
    QComboBox* AddVoiceRow(QGridLayout* grid, VoiceRow row);
    QGroupBox* BuildListening();
    // Returns a reference into the options copy, so assigning through it changes the voice that
    // Store saves next.
    std::string& Voice(VoiceRow row) { return row == VoiceRow::Latin ? options.voices.latin : options.voices.cyrillic; }
    void ChooseVoice(VoiceRow row, const QString& typed);
    void Store();
    void ShowEntry();
    void ShowSources();
    void ShowProgram();
    void ShowProblem(const std::u16string& text);
};

void SpeechWindow::Widgets::Build() {
    dialog.setObjectName(QStringLiteral("speech_window"));
    dialog.setWindowTitle(Q(Text(texts::kTitle)));
    dialog.setModal(false);
    // Parented to the dialog; each widget added below is reparented to it and is deleted with it.
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(BuildVoices());
    layout->addWidget(BuildListening());

    program = new QLabel;
    program->setObjectName(QStringLiteral("speech_program"));
    program->setWordWrap(true);
    program->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(program);

    problem = new QLabel;
    problem->setObjectName(QStringLiteral("speech_problem"));
    problem->setWordWrap(true);
    problem->setStyleSheet(
        QString::fromStdString(kit::ProblemTextStyle(problem->palette().color(QPalette::Window).rgb() & 0xffffff)));
    layout->addWidget(problem);
    layout->addStretch(1);

    auto* buttons = new QDialogButtonBox;
    QPushButton* close = buttons->addButton(Q(Text(texts::kClose)), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("speech_close"));
    // Close only hides the dialog; the same Widgets and their state live on until SpeechWindow is
    // destroyed.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::hide);
    layout->addWidget(buttons);

    // A fixed width of 560, with the height the layout asks for.
    dialog.resize(560, dialog.sizeHint().height());
    // Only now do the labels and buttons exist; ShowProblem with an empty text hides the problem
    // line at first.
    ShowEntry();
    ShowProgram();
    ShowProblem({});
}

QGroupBox* SpeechWindow::Widgets::BuildVoices() {
    auto* box = new QGroupBox(Q(Text(texts::kVoicesTitle)));
    auto* grid = new QGridLayout(box);
    latin = AddVoiceRow(grid, VoiceRow::Latin);
    cyrillic = AddVoiceRow(grid, VoiceRow::Cyrillic);

    auto* speed = new QSpinBox;
    speed->setObjectName(QStringLiteral("speech_speed"));
    speed->setRange(kSlowest, kFastest);
    speed->setSingleStep(10);
    speed->setValue(options.speed);
    // Every step of the box saves the whole options file at once; no Apply step exists.
    QObject::connect(speed, &QSpinBox::valueChanged, &dialog, [this](int value) {
        options.speed = value;
        Store();
    });
    auto* speedLabel = new QLabel(Q(Text(texts::kSpeed)));
    speedLabel->setBuddy(speed);  // names the field for a screen reader
    grid->addWidget(speedLabel, 2, 0);
    grid->addWidget(speed, 2, 1);

    auto* note = new QLabel(Q(Text(texts::kVoicesNote)));
    note->setObjectName(QStringLiteral("speech_note"));
    note->setWordWrap(true);
    grid->addWidget(note, 3, 0, 1, 3);
    // Only the column of voice fields grows when the dialog widens.
    grid->setColumnStretch(1, 1);
    return box;
}

QComboBox* SpeechWindow::Widgets::AddVoiceRow(QGridLayout* grid, VoiceRow row) {
    const bool isLatin = row == VoiceRow::Latin;
    const int at = isLatin ? 0 : 1;
    auto* voice = new QComboBox;
    voice->setObjectName(isLatin ? QStringLiteral("speech_latin") : QStringLiteral("speech_cyrillic"));
    voice->setEditable(true);
    // A voice typed in is stored in the options but never added to the offered list.
    voice->setInsertPolicy(QComboBox::NoInsert);
    voice->addItems(OfferedVoices(row));
    voice->setCurrentText(QString::fromStdString(Voice(row)));
    // Both a pick from the list and the end of typing reach ChooseVoice; when both fire for one
    // change, the second returns early because the voice is then unchanged.
    QObject::connect(voice, &QComboBox::activated, &dialog,
                     [this, row, voice](int) { ChooseVoice(row, voice->currentText()); });
    QObject::connect(voice->lineEdit(), &QLineEdit::editingFinished, &dialog,
                     [this, row, voice] { ChooseVoice(row, voice->currentText()); });

    auto* tryIt = new QPushButton(Q(Text(texts::kTry)));
    tryIt->setObjectName(isLatin ? QStringLiteral("speech_try_latin") : QStringLiteral("speech_try_cyrillic"));
    QObject::connect(tryIt, &QPushButton::clicked, &dialog, [this, row, isLatin] {
        // Voice(row) is the last accepted voice, not the text now in the field, so Try never hears
        // a rejected name.
        actions.sayWith(Voice(row), isLatin ? texts::kLatinSample : texts::kCyrillicSample);
        // Checks PATH again, so the label follows espeak-ng being installed or removed while the
        // dialog is open.
        ShowProgram();
    });

    auto* label = new QLabel(Q(Text(isLatin ? texts::kLatinVoice : texts::kCyrillicVoice)));
    label->setBuddy(voice);
    grid->addWidget(label, at, 0);
    grid->addWidget(voice, at, 1);
    grid->addWidget(tryIt, at, 2);
    return voice;
}

QGroupBox* SpeechWindow::Widgets::BuildListening() {
    auto* box = new QGroupBox(Q(Text(texts::kListenTitle)));
    auto* column = new QVBoxLayout(box);
    onDisplay = new QLabel;
    onDisplay->setObjectName(QStringLiteral("speech_on_display"));
    onDisplay->setWordWrap(true);
    column->addWidget(onDisplay);

    auto* row = new QHBoxLayout;
    sayWord = new QPushButton(Q(Text(texts::kSayWord)));
    sayWord->setObjectName(QStringLiteral("speech_say_word"));
    QObject::connect(sayWord, &QPushButton::clicked, &dialog, [this] { actions.say(kit::SoundSide::Word); });
    sayTranslation = new QPushButton(Q(Text(texts::kSayTranslation)));
    sayTranslation->setObjectName(QStringLiteral("speech_say_translation"));
    QObject::connect(sayTranslation, &QPushButton::clicked, &dialog,
                     [this] { actions.say(kit::SoundSide::Translation); });
    row->addWidget(sayWord);
    row->addWidget(sayTranslation);
    row->addStretch(1);
    column->addLayout(row);

    sources = new QLabel;
    sources->setObjectName(QStringLiteral("speech_sources"));
    sources->setWordWrap(true);
    sources->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(sources);
    auto* note = new QLabel(Q(Text(texts::kSoundsNote)));
    note->setObjectName(QStringLiteral("speech_sounds_note"));
    note->setWordWrap(true);
    column->addWidget(note);
    return box;
}

void SpeechWindow::Widgets::ChooseVoice(VoiceRow row, const QString& typed) {
    // Trimmed first: " de " is compared and stored as "de".
    const std::string voice = typed.trimmed().toStdString();
    if (voice == Voice(row)) return;
    // A rejected name leaves the stored voice and the field's text as they are, with only the
    // problem line shown.
    if (!IsVoiceName(voice)) {
        ShowProblem(kit::Format(Text(texts::kNoVoiceName), {U(typed)}));
        return;
    }
    Voice(row) = voice;
    Store();
}

void SpeechWindow::Widgets::Store() {
    // A successful save clears any earlier problem, including a rejected voice name.
    const auto notSaved = actions.choose(options);
    ShowProblem(notSaved ? kit::Format(Text(texts::kNotSaved), {kit::Utf16(*notSaved)}) : std::u16string());
}

// Only the word: the translation stays hidden until the learner asks to hear it.
void SpeechWindow::Widgets::ShowEntry() {
    onDisplay->setText(shown.word.empty() ? Q(Text(texts::kNothingOnDisplay))
                                          : Q(kit::Format(Text(texts::kOnDisplay), {shown.word})));
    sayWord->setEnabled(!shown.word.empty());
    // Each button is enabled by its own side, so an entry with a word but no translation disables
    // only the second.
    sayTranslation->setEnabled(!shown.translation.empty());
    ShowSources();
}

// Where each side of the entry on display is heard from, naming no file: a recording's name could give the
// translation away.
void SpeechWindow::Widgets::ShowSources() {
    // With no word on display, the sources line is hidden and the plug-in is not asked.
    sources->setVisible(!shown.word.empty());
    if (shown.word.empty()) return;
    const Sources found = actions.sources();
    const auto source = [this](bool recorded) {
        return Text(recorded ? texts::kOwnRecording : texts::kSpokenByEspeak);
    };
    sources->setText(Q(kit::Format(Text(texts::kSources), {source(found.word), source(found.translation)})));
}

void SpeechWindow::Widgets::ShowProgram() {
    // Runs the PATH search anew at every call.
    const auto found = actions.program();
    program->setText(found ? Q(kit::Format(Text(texts::kProgramFound), {kit::Utf16(found->string())}))
                           : Q(Text(texts::kProgramMissing)));
}

void SpeechWindow::Widgets::ShowProblem(const std::u16string& text) {
    problem->setText(Q(text));
    problem->setVisible(!text.empty());
}

SpeechWindow::SpeechWindow(std::u16string language, const SpeechOptions& options, const DisplayFollower::Entry& shown,
                           Actions actions)
    : widgets_(std::make_unique<Widgets>(std::move(language), options, shown, std::move(actions))) {
    // Built at once, so the widget pointers are set before any call on the window.
    widgets_->Build();
}

SpeechWindow::~SpeechWindow() = default;

void SpeechWindow::Show() {
    // The program is looked up again at each Show, since the dialog may have stayed hidden for a
    // long time.
    widgets_->ShowProgram();
    QDialog& dialog = widgets_->dialog;
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

bool SpeechWindow::Visible() const {
    return widgets_->dialog.isVisible();
}

void SpeechWindow::ShowEntry(const DisplayFollower::Entry& shown) {
    // A copy is kept, so the buttons and the sources line describe this entry until the next one
    // comes.
    widgets_->shown = shown;
    widgets_->ShowEntry();
}

// Widgets need a QApplication; under a core application without widgets this returns false and no
// window is made.
bool SpeechWindow::CanBeShown() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace qrv::speech
