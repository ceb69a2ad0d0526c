#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qrv::editor {

enum class Column { Word = 0, Transcription = 1, Translation = 2 };
inline constexpr int kColumns = 3;

// One row of the table: an entry of the base.
struct Entry {
    std::array<std::u16string, kColumns> cells;
    // Cells whose line in the opened file was not valid UTF-8 (shown empty); cleared when the cell is edited.
    std::array<bool, kColumns> undecodable{};

    const std::u16string& Cell(Column column) const { return cells[static_cast<int>(column)]; }
    bool IsEmpty() const { return cells[0].empty() && cells[1].empty() && cells[2].empty(); }
    // The trainer cannot ask an entry without a word or check one without a translation.
    bool IsIncomplete() const { return !IsEmpty() && (cells[0].empty() || cells[2].empty()); }
    bool operator==(const Entry&) const = default;
};

// An export's bytes, and how many entries it left out because the format cannot carry one of their
// characters (a control character in text, or in XML).
struct Exported {
    std::string bytes;
    size_t refused = 0;
};

// A line break would split an entry across lines of the file.
bool HoldsLineBreak(std::u16string_view text);

// Told of every change, so that a view can follow it row by row.
class TableObserver {
public:
    virtual ~TableObserver() = default;
    virtual void BeforeRemove(int first, int count) = 0;
    virtual void AfterRemove() = 0;
    virtual void BeforeInsert(int first, int count) = 0;
    virtual void AfterInsert() = 0;
    virtual void Changed(int first, int count) = 0;
};

// The rows of the base being edited.
class EntryTable {
public:
    int Size() const { return static_cast<int>(rows_.size()); }
    const Entry& Row(int row) const { return rows_.at(static_cast<size_t>(row)); }
    const std::vector<Entry>& Rows() const { return rows_; }
    void SetObserver(TableObserver* observer) { observer_ = observer; }

    // Replaces rows [at, at + removeCount) by `rows`; returns what was removed.
    std::vector<Entry> Splice(int at, int removeCount, std::vector<Entry> rows);

private:
    std::vector<Entry> rows_;
    TableObserver* observer_ = nullptr;
};

// A change of the table that can be undone: a sequence of splices, each undone in reverse order.
class TableEdit {
public:
    struct Step {
        int at = 0;
        int removeCount = 0;
        std::vector<Entry> rows;  // inserted by Redo
    };

    TableEdit(std::u16string name, std::vector<Step> steps) : name_(std::move(name)), steps_(std::move(steps)) {}

    const std::u16string& Name() const { return name_; }
    void Redo(EntryTable& table);
    void Undo(EntryTable& table);

private:
    struct Done {
        int at;
        int insertedCount;
        std::vector<Entry> removed;
    };
    std::u16string name_;
    std::vector<Step> steps_;
    std::vector<Done> done_;
};

// Where edits go: the program keeps them on Qt's undo stack, tests in a plain list.
class EditHistory {
public:
    virtual ~EditHistory() = default;
    // Applies the edit and keeps it for undo.
    virtual void Push(std::unique_ptr<TableEdit> edit) = 0;
    virtual bool IsClean() const = 0;
    virtual void SetClean() = 0;
    virtual void Clear() = 0;
};

// An EditHistory without a window system.
class PlainHistory : public EditHistory {
public:
    explicit PlainHistory(EntryTable& table) : table_(table) {}
    void Push(std::unique_ptr<TableEdit> edit) override;
    bool IsClean() const override { return clean_ == done_; }
    void SetClean() override { clean_ = done_; }
    void Clear() override;
    bool Undo();
    bool Redo();

private:
    EntryTable& table_;
    std::vector<std::unique_ptr<TableEdit>> edits_;
    size_t done_ = 0;
    std::optional<size_t> clean_ = 0;  // none: the saved state was undone and then replaced
};

}  // namespace qrv::editor
