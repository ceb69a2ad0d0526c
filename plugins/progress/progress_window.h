#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "kit/options_window.h"

namespace qrv::progress {

// The progress journal's options window: the chart of the last 8 weeks and the table of the last passes,
// of one base or of all. It blocks nothing (the program's window stays usable).
class ProgressWindow : public kit::OptionsWindow {
public:
    // `chosenBase` (a base's path, empty for all) is the choice the window starts with and keeps up to date,
    // so that the next window starts with it too.
    ProgressWindow(std::u16string language, std::filesystem::path journal, std::string& chosenBase);
    ~ProgressWindow() override;
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void Show() override;  // and bring it to the front
    bool Visible() const override;
    void Reload();  // reads the journal again, after a pass was added
    // Why the last pass could not be written down; empty once one was.
    void ShowNotWritten(std::u16string problem);

    // Whether the process runs a Qt Widgets application, without which no window can be made.
    static bool CanBeShown();

private:
    struct Widgets;
    std::unique_ptr<Widgets> widgets_;
};

}  // namespace qrv::progress
