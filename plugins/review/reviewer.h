#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/companion_files.h"
#include "kit/host.h"
#include "kit/pass_follower.h"
#include "kit/texts.h"
#include "review/due_list.h"
#include "review/review_store.h"

namespace qrv::review {

inline constexpr const char* kDatabaseFile = "review.sqlite";

// One base of the history, as the options window lists it.
struct BaseOutlook {
    std::string base;   // its full path, UTF-8
    bool found = true;  // readable as a base; if not, the counts cover every entry its history knows
    DueOutlook due;
};

// What became of a base's due base.
struct DueBaseResult {
    enum class Kind { Saved, NothingDue, NotOurs, Failed, RemoveFailed } kind = Kind::NothingDue;
    std::filesystem::path file;
    int entries = 0;
    std::string reason;  // the system's, when the file could not be written or removed
};

// The spaced review apart from its window: records each checked answer in review.sqlite of the plug-ins
// folder, and when a base is opened puts the entries of it due by the end of today into its due base and
// says so in the service bar. Answers given in a companion base a plug-in wrote (the due base, the
// mistakes base) count for the base it came from; no due base is made of a companion.
//
// The database, and SQLite with it, is opened at the first need. A failure is said once in the service
// bar, and the next answer or base tries again (a lock held by another program passes): the trouble is
// said again only after the review has worked in between. Without SQLite it stays quiet for the run.
class Reviewer {
public:
    explicit Reviewer(kit::Host& host) : host_(host) {}
    void SetLanguage(std::u16string language) { language_ = std::move(language); }

    void BaseOpened(const std::u16string& basePath);
    void Answered(const kit::AnsweredEntry& entry, Grade grade);
    // Closes the database, to be opened again at the next need.
    void Close() { store_.reset(); }

    // Every base the history knows, by file name.
    std::vector<BaseOutlook> Outlooks();
    // Writes today's due base of `base` afresh and opens it in the trainer; otherwise the reason why not.
    std::optional<std::u16string> OpenDueBase(const std::string& base);
    // Why the history cannot be used, once that is known; else why the last due base was not written.
    const std::u16string& Problem() const { return problem_.empty() ? fileProblem_ : problem_; }

private:
    ReviewStore* Store();
    void OpenStore(const SqliteApi& api);
    void TakeOverEarlierDueFiles();
    // Runs work on the database; false when it failed, which was said.
    template <class Work>
    bool Guarded(Work work);
    void StoreFailed(std::u16string problem, std::u16string barText);
    void StoreWorked();
    kit::CompanionFiles& Companions();
    DueBaseResult RefreshDueBase(const std::string& base, const std::vector<kit::BaseEntry>& entries,
                                 const CardsByEntry& cards);
    std::u16string BarNotice(const DueBaseResult& result, const std::vector<CardState>& cards);
    std::u16string_view Text(const kit::Text& text) const { return kit::Pick(text, language_); }

    kit::Host& host_;
    std::u16string language_;
    std::unique_ptr<ReviewStore> store_;
    std::optional<kit::CompanionFiles> companions_;
    bool noSqlite_ = false;
    bool failing_ = false;
    std::u16string problem_;
    std::u16string fileProblem_;
};

}  // namespace qrv::review
