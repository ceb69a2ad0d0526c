#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/options_window.h"
#include "mistakes/mistakes_options.h"

namespace qrv::mistakes {

// The drill's options window: its two choices, what it does, and what became of the last pass. It blocks
// nothing: the program's window stays usable.
class MistakesWindow : public kit::OptionsWindow {
public:
    // Stores the choices; the reason when they could not be stored.
    using Choose = std::function<std::optional<std::string>(const MistakesOptions&)>;

    MistakesWindow(std::u16string language, const MistakesOptions& options, Choose choose);
    ~MistakesWindow() override;
    MistakesWindow(const MistakesWindow&) = delete;
    MistakesWindow& operator=(const MistakesWindow&) = delete;

    void Show() override;  // and bring it to the front
    bool Visible() const override;
    // What became of the last pass, in full; empty shows nothing.
    void ShowAccount(const std::u16string& account);

    // Whether the process runs a Qt Widgets application, without which no window can be made.
    static bool CanBeShown();

private:
    struct Widgets;
    std::unique_ptr<Widgets> widgets_;
};

}  // namespace qrv::mistakes
