/*
 * Declares the Qt model over an EntryTable. It keeps references to the table, the Editor and the
 * texts, so all three must outlive it.
 */
#pragma once
#include <QAbstractTableModel>

#include "editor/editor.h"

namespace qrv::editor {

// Shows the editor's table to a QTableView and sends cell edits back to the Editor.
class TableModel : public QAbstractTableModel, private TableObserver {
    Q_OBJECT
public:
    TableModel(EntryTable& table, Editor& editor, const EditorTexts& texts, QObject* parent = nullptr);
    ~TableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // The TableObserver base is private, so these callbacks are reached only through the base the
    // table holds, never as public members of the model.
    void BeforeRemove(int first, int count) override;
    void AfterRemove() override;
    void BeforeInsert(int first, int count) override;
    void AfterInsert() override;
    void Changed(int first, int count) override;

    EntryTable& table_;
    Editor& editor_;
    const EditorTexts& texts_;
};

}  // namespace qrv::editor
