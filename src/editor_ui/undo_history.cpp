/*
 * Puts table edits on Qt's undo stack as commands.
 */
#include "editor_ui/undo_history.h"

#include <QString>
#include <QUndoCommand>

namespace qrv::editor {

namespace {

class EditCommand : public QUndoCommand {
public:
    // The command's text is the edit's name without "&" or "...", so "&Delete..." shows as
    // "Delete".
    EditCommand(std::unique_ptr<TableEdit> edit, EntryTable& table)
        : QUndoCommand(QString::fromStdU16String(edit->Name()).remove(QChar(u'&')).remove(QStringLiteral("..."))),
          edit_(std::move(edit)),
          table_(table) {}
    void redo() override { edit_->Redo(table_); }
    void undo() override { edit_->Undo(table_); }

private:
    std::unique_ptr<TableEdit> edit_;
    EntryTable& table_;
};

}  // namespace

void UndoHistory::Push(std::unique_ptr<TableEdit> edit) {
    // QUndoStack::push takes ownership of the command and runs its redo() at once, so pushing also
    // applies the edit.
    stack_.push(new EditCommand(std::move(edit), table_));
}

}  // namespace qrv::editor
