/*
 * Keeps the edited rows in one vector that changes only through Splice, which reports each change
 * to an observer. TableEdit records what each of its splices removed so it can put it back.
 * PlainHistory keeps a list of edits with a done count and a saved mark.
 */
#include "editor/entry_table.h"

#include <algorithm>

namespace qrv::editor {

bool HoldsLineBreak(std::u16string_view text) {
    return text.find_first_of(u"\r\n") != std::u16string_view::npos;
}

// Clamps at and removeCount into the table, so out-of-range requests shrink rather than fail.
// Example: with 5 rows, Splice(2, 3, one row) replaces row 2 in place (Changed(2, 1)) and then
// removes rows 3 and 4 (BeforeRemove(3, 2)).
std::vector<Entry> EntryTable::Splice(int at, int removeCount, std::vector<Entry> rows) {
    at = std::clamp(at, 0, Size());
    removeCount = std::clamp(removeCount, 0, Size() - at);
    const int insertCount = static_cast<int>(rows.size());
    const auto first = rows_.begin() + at;
    std::vector<Entry> removed(std::make_move_iterator(first), std::make_move_iterator(first + removeCount));

    // Rows replaced in place stay rows for the view, so its selection and current cell survive a cell edit.
    const int replaced = std::min(removeCount, insertCount);
    std::move(rows.begin(), rows.begin() + replaced, first);
    if (observer_ && replaced > 0) observer_->Changed(at, replaced);
    if (removeCount > replaced) {
        if (observer_) observer_->BeforeRemove(at + replaced, removeCount - replaced);
        rows_.erase(first + replaced, first + removeCount);
        if (observer_) observer_->AfterRemove();
    } else if (insertCount > replaced) {
        if (observer_) observer_->BeforeInsert(at + replaced, insertCount - replaced);
        rows_.insert(first + replaced, std::make_move_iterator(rows.begin() + replaced),
                     std::make_move_iterator(rows.end()));
        if (observer_) observer_->AfterInsert();
    }
    return removed;
}

void TableEdit::Redo(EntryTable& table) {
    done_.clear();
    for (const Step& step : steps_)
        done_.push_back(
            {step.at, static_cast<int>(step.rows.size()), table.Splice(step.at, step.removeCount, step.rows)});
}

// Undoes steps last first, because each step's position was taken after the earlier steps were
// applied. Each splice takes out what the step inserted and puts back what it removed.
void TableEdit::Undo(EntryTable& table) {
    for (auto done = done_.rbegin(); done != done_.rend(); ++done)
        table.Splice(done->at, done->insertedCount, std::move(done->removed));
    done_.clear();
}

void PlainHistory::Push(std::unique_ptr<TableEdit> edit) {
    edit->Redo(table_);
    // Pushing drops every undone edit above done_. If the saved state was among them it can no
    // longer be reached, so clean_ becomes none and IsClean stays false until SetClean.
    edits_.resize(done_);
    if (clean_ && *clean_ > done_) clean_.reset();
    edits_.push_back(std::move(edit));
    ++done_;
}

void PlainHistory::Clear() {
    edits_.clear();
    done_ = 0;
    // An emptied history counts as saved.
    clean_ = 0;
}

bool PlainHistory::Undo() {
    if (done_ == 0) return false;
    edits_[--done_]->Undo(table_);
    return true;
}

bool PlainHistory::Redo() {
    if (done_ == edits_.size()) return false;
    edits_[done_++]->Redo(table_);
    return true;
}

}  // namespace qrv::editor
