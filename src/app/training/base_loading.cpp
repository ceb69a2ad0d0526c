#include <system_error>

#include "app/main_form.h"
#include "i18n/pack_texts.h"
#include "i18n/text_ids.h"
#include "platform/text.h"

namespace qrv {

namespace {

// The framework's text for a file it cannot open, with the system's reason.
[[noreturn]] void ThrowFileError(const std::string& path, const std::system_error& error) {
    throw std::runtime_error("Cannot open file \"" + path + "\". " + error.code().message() + ".");
}

int RefusalTextId(BaseFileProblem problem) {
    switch (problem) {
        case BaseFileProblem::NotAFile: return text::kBaseNotAFile;
        case BaseFileProblem::TooLarge: return text::kBaseTooLarge;
        case BaseFileProblem::NotWordBase: return text::kNotAWordBase;
        case BaseFileProblem::None: break;
    }
    return 0;
}

}  // namespace

void Tf_main::ClearLetterCells() {
    for (auto& cell : panels_) cell->colour = f_main.colour;
    for (auto& cell : panels_) {
        cell->text.clear();
        cell->accessibleName.clear();
    }
    cellVerdicts_.fill(LetterColour::None);
    servbar.text.clear();
    iword.accessibleDescription.clear();  // the spoken twin of the notice goes with it
    LastingNotice.reset();  // it lasts until the next answer or base
}

void Tf_main::openbase() {
    ClearLetterCells();
    if (!BaseFileExists(BaseFileName)) {
        ShowBaseOpenError();
        return;
    }
    // Read before anything changes, so that a file that is refused leaves the running training as it was.
    const std::optional<std::string> data = ReadBaseBytes();
    if (!data) return;
    LastOpenedBase = FromStore(BaseFileName);
    basename.text = FromStore(BaseFileName);
    LoadBaseFile(*data);
    ShowFirstEntryOfPass();
    StartFreshSession();
    SwitchControls();
    SetActivePage(0);
    SendTrInfotoPlug();
}

void Tf_main::ShowBaseOpenError() {
    env_.shell.MessageBox(WithName(LanguageText(text::kCannotOpenBase), FileNamePart(BaseFileName)), BoxIcon::Error);
}

std::optional<std::string> Tf_main::ReadBaseBytes() {
    BaseFileBytes file;
    try {
        file = ReadBaseFile(BaseFileName);
    } catch (const std::system_error& error) {
        ThrowFileError(BaseFileName, error);
    }
    if (file.problem == BaseFileProblem::None) return std::move(file.bytes);
    env_.shell.MessageBox(WithName(LanguageText(RefusalTextId(file.problem)), FileNamePart(BaseFileName)),
                          BoxIcon::Error);
    return std::nullopt;
}

void Tf_main::LoadBaseFile(const std::string& data) {
    const BaseReadResult read = ReadBaseEntries(data, Lists);
    const int64_t lines = CountBaseLines(data);
    WordCount = static_cast<long double>(lines) / 3;
    // The lists hold 300 entries: the count never passes them, and the user is told once when entries
    // were left out (not when the reading stopped earlier, at an empty entry).
    WordCount = std::min<long double>(WordCount, BaseLists::kSlots);
    if (read.leftOut) {
        env_.shell.MessageBox(WithName(LanguageText(text::kLongBaseCut), FileNamePart(BaseFileName)), BoxIcon::Warning);
    }
}

void Tf_main::ShowFirstEntryOfPass() {
    const int n = WordCountN();
    const int first = backtrain.checked ? n : 1;
    if (backtrain.checked) BackIndex = n;
    word.text = Lists.Word(first);
    trscr.text = Lists.Transcription(first);
}

void Tf_main::StartFreshSession() {
    FoldSessionIntoOverall();
    CountOverallPass();
    Counters = {};
    CurrentIndex = 1;
    LastCheck = {};
    RevealedEntry = 0;
    timer.text = u"0:0:0";
    ClockSeconds = ClockMinutes = ClockHours = 0;
    Timer7.SetEnabled(true);
}

}  // namespace qrv
