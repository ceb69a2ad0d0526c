#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/shell.h"

namespace qrv::test {

// A Shell that records what the program showed, copied, opened or ended, and answers
// dialogs and menus from answers queued in advance.
class FakeShell : public Shell {
public:
    struct Box {
        std::string text;
        BoxIcon icon;
    };

    void MessageBox(const std::string& text, BoxIcon icon) override;
    std::optional<std::u16string> OpenFileDialog(const std::filesystem::path& initialFolder,
                                                 const std::u16string& filter) override;
    int PopupMenu(const std::vector<std::optional<std::u16string>>& items, ScreenPoint clientPoint) override;
    void ClearClipboard() override;
    void SetClipboardText(const std::string& text) override;
    void OpenUrl(const std::string& url) override;
    bool StartProgram(const std::filesystem::path& program) override;
    void Wait(int ms) override;
    bool Connected() override;
    // Answers from httpAnswers at once, or, with answerHttpLater set, when the test calls AnswerHttp.
    void HttpGetAsync(const HttpRequest& request, HttpCompletion done) override;
    void AnswerHttp();  // the oldest waiting request gets the next queued answer
    void EndProgram(int status) override;

    // Answers, used in order; an empty queue means "cancel" / "no choice".
    std::deque<std::optional<std::u16string>> dialogAnswers;
    std::deque<int> menuAnswers;
    std::deque<bool> connectedAnswers;  // empty: connected
    std::deque<HttpResponse> httpAnswers;
    bool answerHttpLater = false;
    bool startProgramResult = true;

    // What happened.
    std::vector<Box> boxes;
    std::vector<std::filesystem::path> dialogFolders;
    std::vector<std::u16string> dialogFilters;
    std::vector<std::vector<std::optional<std::u16string>>> menus;
    std::vector<ScreenPoint> menuPoints;
    std::string clipboard = "untouched";
    int clipboardClears = 0;
    std::vector<std::string> openedUrls;
    std::vector<std::filesystem::path> startedPrograms;
    std::vector<int> waits;
    std::vector<HttpRequest> httpRequests;
    std::deque<HttpCompletion> waitingHttp;
    int connectedQueries = 0;
    bool ended = false;
    int exitStatus = -1;  // as EndProgram was given it
};

}  // namespace qrv::test
