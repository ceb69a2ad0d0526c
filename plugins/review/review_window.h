#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/options_window.h"
#include "review/review_options.h"
#include "review/reviewer.h"

namespace qrv::review {

// The spaced review's options window: for each base the history knows, the entries due today, tomorrow
// and within 7 and 30 days, a button that opens the selected base's due base of today, and the choice of
// how answers are graded. It blocks nothing: the program's window stays usable beside it.
class ReviewWindow : public kit::OptionsWindow {
public:
    // Takes the options chosen; why they could not be kept, if they could not.
    using Choose = std::function<std::optional<std::string>(const ReviewOptions&)>;

    ReviewWindow(std::u16string language, Reviewer& reviewer, const ReviewOptions& options, Choose choose);
    ~ReviewWindow() override;
    ReviewWindow(const ReviewWindow&) = delete;
    ReviewWindow& operator=(const ReviewWindow&) = delete;

    void Show() override;  // with the counts of now, in front
    bool Visible() const override;
    void Refresh();  // the counts of now, keeping the selected base

    // Whether the process runs a Qt Widgets application, without which no window can be made.
    static bool CanBeShown();

private:
    struct Widgets;
    std::unique_ptr<Widgets> widgets_;
};

}  // namespace qrv::review
