/*
 * Gives editor tests a scripted EditorShell and a few file helpers. FakeEditorShell logs each
 * call's text or argument into public vectors and returns answers the test queued beforehand. Next
 * takes answers front first, and falls back to a cancel-like value once a queue is empty, so a
 * test queues only the answers it expects to be asked for. The import questions are answered from
 * a flag and optional overrides instead of queues. TempFolder makes a unique folder under the
 * system temp directory and deletes it with its contents on destruction, while ReadBytes and
 * WordsOf read results back for comparison.
 */
#pragma once
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/editor_shell.h"
#include "editor/entry_table.h"
#include "platform/text.h"

namespace qrv::editor {

// Test failures show the cells as text.
inline void PrintTo(const Entry& entry, std::ostream* out) {
    *out << "{" << ToStore(entry.cells[0]) << " | " << ToStore(entry.cells[1]) << " | " << ToStore(entry.cells[2])
         << "}";
}

}  // namespace qrv::editor

namespace qrv::editor::test {

// Answers every question from queues filled in advance (empty queue: cancel) and records what was shown.
class FakeEditorShell : public EditorShell {
public:
    struct Box {
        std::u16string text;
        BoxIcon icon;
    };

    void MessageBox(const std::u16string& text, BoxIcon icon) override { boxes.push_back({text, icon}); }
    SaveAnswer AskSaveChanges(const std::u16string& question) override {
        questions.push_back(question);
        // Cancel once saveAnswers runs out, so a question the test did not expect neither saves
        // nor discards.
        return Next(saveAnswers, SaveAnswer::Cancel);
    }
    bool Confirm(const std::u16string& text, const std::u16string&) override {
        confirmations.push_back(text);
        // False when no answer is queued, so an unexpected confirmation is declined.
        return Next(confirmAnswers, false);
    }
    std::optional<std::filesystem::path> OpenFileDialog(const std::filesystem::path& folder,
                                                        const std::u16string&) override {
        dialogFolders.push_back(folder);
        return Next(fileAnswers, std::optional<std::filesystem::path>());
    }
    std::optional<std::filesystem::path> SaveFileDialog(const std::filesystem::path& suggested,
                                                        const std::u16string&) override {
        // The save dialog logs its suggested path into the same dialogFolders list and draws from
        // the same fileAnswers queue as the open dialog, so a test queues file answers in the
        // order the two kinds of dialog open.
        dialogFolders.push_back(suggested);
        return Next(fileAnswers, std::optional<std::filesystem::path>());
    }
    std::optional<ImportOptions> AskImportOptions(const std::u16string&, std::string_view,
                                                  const ImportOptions& guess) override {
        guesses.push_back(guess);
        // The guess is logged either way; with acceptImport set the answer is importOverride if
        // present, else the guess unchanged, and with it cleared the dialog counts as cancelled.
        return acceptImport ? std::optional(importOverride.value_or(guess)) : std::nullopt;
    }
    std::optional<ColumnMapping> AskSourceColumns(const std::u16string&, const SourceTable& table) override {
        sourceTables.push_back(table);
        // Same rule as AskImportOptions, with the table's own mapping as the default answer.
        return acceptImport ? std::optional(columnsOverride.value_or(table.mapping)) : std::nullopt;
    }
    ProgressReport BeginProgress(const std::u16string&) override {
        // The callback captures this, so it must not run after the fake is destroyed; each call
        // logs (done, total) and asks to go on unless cancelProgress is set, which a test may flip
        // while the work runs.
        return [this](size_t done, size_t total) {
            progress.emplace_back(done, total);
            return !cancelProgress;
        };
    }
    void EndProgress() override { ++progressEnded; }
    void ShowStatus(const std::u16string& text) override { statuses.push_back(text); }
    std::u16string ClipboardText() override { return clipboard; }
    void SetClipboardText(const std::u16string& text) override { clipboard = text; }
    bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments) override {
        // Each start is logged as one vector, the program path first and then its arguments, e.g.
        // /bin/x with {"-a","b"} becomes {"/bin/x","-a","b"}.
        started.push_back({program.string()});
        started.back().insert(started.back().end(), arguments.begin(), arguments.end());
        return startResult;
    }
    void EndProgram() override { ended = true; }
    std::optional<std::string> PlaySound(const std::filesystem::path& file) override {
        played.push_back(file);
        return playFailure;
    }

    // Queued answers, consumed front first by Next; empty queues give the fallbacks used in each
    // method above.
    std::deque<SaveAnswer> saveAnswers;
    std::deque<bool> confirmAnswers;
    std::deque<std::optional<std::filesystem::path>> fileAnswers;
    bool acceptImport = true;
    std::optional<ImportOptions> importOverride;
    std::optional<ColumnMapping> columnsOverride;
    bool cancelProgress = false;
    bool startResult = true;
    std::optional<std::string> playFailure;
    std::u16string clipboard;

    // Records of what the code showed, asked or started, each in call order.
    std::vector<Box> boxes;
    std::vector<std::u16string> questions, confirmations, statuses;
    std::vector<std::filesystem::path> dialogFolders;
    std::vector<ImportOptions> guesses;
    std::vector<SourceTable> sourceTables;
    std::vector<std::pair<size_t, size_t>> progress;
    int progressEnded = 0;
    std::vector<std::vector<std::string>> started;
    bool ended = false;
    std::vector<std::filesystem::path> played;

private:
    // Copies and removes the front value; an empty queue yields fallback and is left as it is.
    template <class T>
    static T Next(std::deque<T>& queue, T fallback) {
        if (queue.empty()) return fallback;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

// A throw-away folder that is removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qrv-editor-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place with a unique suffix and creates the folder, so the
        // pattern string now holds the folder's path.
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        // Permissions come back first so remove_all can enter and delete folders a test made
        // unreadable or unwritable; the error_code overloads keep the destructor from throwing.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
        const auto file = path / name;
        // Missing parent folders are created so names such as "a/b.txt" work; the stream is a
        // temporary, so the file is flushed and closed before the path is returned.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    std::filesystem::path path;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    // Streaming rdbuf copies the whole file byte for byte; a file that cannot be opened gives an
    // empty string.
    bytes << in.rdbuf();
    return bytes.str();
}

// The words of the table's rows, in order.
inline std::vector<std::u16string> WordsOf(const EntryTable& table) {
    std::vector<std::u16string> words;
    for (const Entry& entry : table.Rows()) words.push_back(entry.cells[0]);
    return words;
}

}  // namespace qrv::editor::test
