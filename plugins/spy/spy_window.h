#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/options_window.h"
#include "spy/call_log.h"
#include "spy/spy_options.h"

namespace qrv::spy {

// The spy's options window: which host services to try, and the log as it grows. It blocks nothing
// (the program's window stays usable) and follows the log while it is shown.
class SpyWindow : public kit::OptionsWindow {
public:
    // Turns a probe on or off for the run and stores the choice; the reason when it could not be stored.
    using Toggle = std::function<std::optional<std::string>(Probe, bool)>;

    SpyWindow(std::u16string language, const std::filesystem::path& logFile, CallLog& log, const SpyOptions& options,
              Toggle toggle);
    ~SpyWindow() override;
    SpyWindow(const SpyWindow&) = delete;
    SpyWindow& operator=(const SpyWindow&) = delete;

    void Show() override;  // and bring it to the front
    bool Visible() const override;

    // Whether the process runs a Qt Widgets application, without which no window can be made.
    static bool CanBeShown();

private:
    struct Widgets;
    std::unique_ptr<Widgets> widgets_;
};

}  // namespace qrv::spy
