#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qrv {

enum class BoxIcon { Error, Warning, Information };

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

struct HttpRequest {
    std::string url;
    std::vector<std::string> headers;  // "Name: value"
    std::string userAgent;
    int timeoutSeconds = 5;
};

struct HttpResponse {
    bool ok = false;        // a body arrived with a success status
    std::string body;       // raw bytes
    std::string errorText;  // the failure, in words, when !ok
};

// Gets the answer of an HTTP GET, on the user-interface thread.
using HttpCompletion = std::function<void(HttpResponse)>;

// Everything that leaves the process, waits or asks the user goes through here, so that
// the core runs without a display and tests answer every question in advance.
class Shell {
public:
    virtual ~Shell() = default;

    // Modal box with one OK button. The text is 8-bit store text.
    virtual void MessageBox(const std::string& text, BoxIcon icon) = 0;
    // Open-file dialog; nullopt when cancelled.
    virtual std::optional<std::u16string> OpenFileDialog(const std::filesystem::path& initialFolder,
                                                         const std::u16string& filter) = 0;
    // Shows a pop-up menu of the given captions (hidden items are empty optionals) at a point in the
    // main window's client coordinates; returns the chosen item's index, or -1.
    virtual int PopupMenu(const std::vector<std::optional<std::u16string>>& items, ScreenPoint clientPoint) = 0;
    virtual void ClearClipboard() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    virtual void OpenUrl(const std::string& url) = 0;
    virtual bool StartProgram(const std::filesystem::path& program) = 0;
    virtual void Wait(int ms) = 0;  // blocks the user interface
    virtual bool Connected() = 0;
    // Starts a GET and returns; `done` gets the answer on the user-interface thread, in the program after this
    // call has returned (a test's shell may answer within it). One request at a time.
    virtual void HttpGetAsync(const HttpRequest& request, HttpCompletion done) = 0;
    // Ends the process at once with this exit status, without the close handler: the caller goes no further.
    virtual void EndProgram(int exitStatus) = 0;
};

// A Shell that shows, asks, opens and starts nothing, and is never connected: for measurements and for
// tests that answer only the few calls they care about.
class NullShell : public Shell {
public:
    void MessageBox(const std::string&, BoxIcon) override {}
    std::optional<std::u16string> OpenFileDialog(const std::filesystem::path&, const std::u16string&) override {
        return std::nullopt;
    }
    int PopupMenu(const std::vector<std::optional<std::u16string>>&, ScreenPoint) override { return -1; }
    void ClearClipboard() override {}
    void SetClipboardText(const std::string&) override {}
    void OpenUrl(const std::string&) override {}
    bool StartProgram(const std::filesystem::path&) override { return false; }
    void Wait(int) override {}
    bool Connected() override { return false; }
    void HttpGetAsync(const HttpRequest&, HttpCompletion) override {}
    void EndProgram(int) override {}
};

}  // namespace qrv
