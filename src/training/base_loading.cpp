/*
 * Opens the base named by BaseFileName in the main window. The letter cells are cleared first; a
 * missing file ends the opening with an error box, otherwise the whole file is read into Lists and
 * WordCount is derived from its lines. The first entry of the pass is shown, the session counters
 * and clock start afresh, and the controls, the active page and the plug are updated, in the order
 * openbase calls them.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "app/main_form.h"
#include "platform/text.h"
#include "i18n/text_ids.h"

namespace qrv {

namespace {

// Only the first "%s" is replaced; text without one comes back unchanged.
std::string FormatWithName(const std::u16string& format, const std::string& name) {
    std::string text = ToStore(format);
    if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
    return text;
}

[[noreturn]] void ThrowFileError(const std::string& path, int error) {
    throw std::runtime_error("Cannot open file \"" + path + "\". " + std::generic_category().message(error) + ".");
}

// Reads the whole file with no size cap, retrying reads cut short by a signal and closing the
// descriptor before any error is thrown.
std::string ReadWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ThrowFileError(path, errno);
    std::string data;
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            ThrowFileError(path, error);
        }
        data.append(chunk, static_cast<size_t>(got));
    }
    ::close(fd);
    return data;
}

}  // namespace

void Tf_main::ClearLetterCells() {
    for (auto& cell : panels_) cell->colour = f_main.colour;
    for (auto& cell : panels_) cell->text.clear();
    servbar.text.clear();
}

void Tf_main::openbase() {
    ClearLetterCells();
    // A missing file leaves the cells cleared and nothing else changed.
    if (!BaseFileExists(BaseFileName)) {
        ShowBaseOpenError();
        return;
    }
    basename.text = FromStore(BaseFileName);
    // A read error throws from here, so none of the later steps run.
    LoadBaseFile();
    ShowFirstEntryOfPass();
    StartFreshSession();
    SwitchControls();
    SetActivePage(0);
    SendTrInfotoPlug();
}

void Tf_main::ShowBaseOpenError() {
    env_.shell.MessageBox(FormatWithName(LanguageText(text::kCannotOpenBase), FileNamePart(BaseFileName)), BoxIcon::Error);
}

void Tf_main::LoadBaseFile() {
    const std::string data = ReadWholeFile(BaseFileName);
    const BaseReadResult read = ReadBaseEntries(data, Lists);
    const int64_t lines = CountBaseLines(data);
    // The division is in long double, so 10 lines give 3.333...; 903 lines give 301, cut to 300
    // below.
    WordCount = static_cast<long double>(lines) / 3;
    // The lists hold 300 entries: the count never passes them, and the user is told once when entries
    // were left out (not when the reading stopped earlier, at an empty entry).
    WordCount = std::min<long double>(WordCount, BaseLists::kSlots);
    if (read.leftOut) {
        env_.shell.MessageBox("The base " + FileNamePart(BaseFileName) +
                                  " holds more than 300 entries. Only the first 300 are trained; the rest was left out.",
                              BoxIcon::Warning);
    }
}

void Tf_main::ShowFirstEntryOfPass() {
    const int n = WordCountN();
    // A backward pass starts at the last entry n and keeps it in BackIndex; a forward pass starts
    // at entry 1.
    const int first = backtrain.checked ? n : 1;
    if (backtrain.checked) BackIndex = n;
    word.text = Lists.Word(first);
    trscr.text = Lists.Transcription(first);
}

void Tf_main::StartFreshSession() {
    // Both calls run before Counters is reset, while it still holds the previous session's
    // figures.
    FoldSessionIntoOverall();
    CountOverallPass();
    Counters = {};
    CurrentIndex = 1;
    timer.text = u"0:0:0";
    ClockSeconds = ClockMinutes = ClockHours = 0;
    Timer7.SetEnabled(true);
}

}  // namespace qrv
