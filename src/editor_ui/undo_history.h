#pragma once
#include <QUndoStack>

#include "editor/entry_table.h"

namespace qrv::editor {

// The editor's edits on Qt's undo stack, which also drives the Undo and Redo actions.
class UndoHistory : public EditHistory {
public:
    explicit UndoHistory(EntryTable& table) : table_(table) {}

    QUndoStack& Stack() { return stack_; }
    void Push(std::unique_ptr<TableEdit> edit) override;
    bool IsClean() const override { return stack_.isClean(); }
    void SetClean() override { stack_.setClean(); }
    void Clear() override { stack_.clear(); }

private:
    EntryTable& table_;
    QUndoStack stack_;
};

}  // namespace qrv::editor
