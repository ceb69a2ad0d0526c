/*
 * Implements the recording FakeShell: each call appends its arguments to a public log, and a call
 * that needs an answer pops the front of a queue the test filled, with a fixed reply when that
 * queue is empty. HTTP requests are parked in waitingHttp with their completion callbacks.
 * HttpGetAsync answers at once unless answerHttpLater is set; in that case the test picks the
 * moment by calling AnswerHttp.
 */
#include "support/fake_shell.h"

namespace qrv::test {

void FakeShell::MessageBox(const std::string& text, BoxIcon icon) {
    boxes.push_back({text, icon});
}

std::optional<std::u16string> FakeShell::OpenFileDialog(const std::filesystem::path& initialFolder,
                                                        const std::u16string& filter) {
    dialogFolders.push_back(initialFolder);
    dialogFilters.push_back(filter);
    // No queued answer reads as a cancelled dialog.
    if (dialogAnswers.empty()) return std::nullopt;
    auto answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    return answer;
}

int FakeShell::PopupMenu(const std::vector<std::optional<std::u16string>>& items, ScreenPoint clientPoint) {
    menus.push_back(items);
    menuPoints.push_back(clientPoint);
    // -1 when no choice is queued.
    if (menuAnswers.empty()) return -1;
    const int answer = menuAnswers.front();
    menuAnswers.pop_front();
    return answer;
}

void FakeShell::ClearClipboard() {
    ++clipboardClears;
    // Counts the clear and empties the text, so a test sees both that a clear happened and what
    // was copied after it.
    clipboard.clear();
}

void FakeShell::SetClipboardText(const std::string& text) {
    clipboard = text;
}

void FakeShell::OpenUrl(const std::string& url) {
    openedUrls.push_back(url);
}

bool FakeShell::StartProgram(const std::filesystem::path& program) {
    startedPrograms.push_back(program);
    return startProgramResult;
}

void FakeShell::Wait(int ms) {
    waits.push_back(ms);
}

bool FakeShell::Connected() {
    ++connectedQueries;
    // An empty queue answers true, so only tests about a lost connection need to queue anything.
    if (connectedAnswers.empty()) return true;
    const bool answer = connectedAnswers.front();
    connectedAnswers.pop_front();
    return answer;
}

void FakeShell::HttpGetAsync(const HttpRequest& request, HttpCompletion done) {
    httpRequests.push_back(request);
    waitingHttp.push_back(std::move(done));
    // With answerHttpLater unset the completion runs inside this call, before HttpGetAsync
    // returns.
    if (!answerHttpLater) AnswerHttp();
}

void FakeShell::AnswerHttp() {
    // Nothing to do when no request waits, so extra calls do nothing.
    if (waitingHttp.empty()) return;
    // The callback is moved out and popped before it runs, so a completion that starts another
    // request finds a queue without itself in it.
    HttpCompletion done = std::move(waitingHttp.front());
    waitingHttp.pop_front();
    // Without a queued answer the request fails with this message instead of waiting forever.
    HttpResponse answer{false, "", "No answer queued"};
    if (!httpAnswers.empty()) {
        answer = httpAnswers.front();
        httpAnswers.pop_front();
    }
    done(std::move(answer));
}

void FakeShell::EndProgram(int status) {
    ended = true;
    exitStatus = status;
}

}  // namespace qrv::test
