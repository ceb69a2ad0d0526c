/*
 * Builds the editor's main window around one EntryTable: the UndoHistory records its changes, the
 * Editor carries out every command on it, and the TableModel shows it in a QTableView. Each menu
 * action, the find bar and the IPA palette turn the view's current cell or selected rows into
 * arguments for an Editor call. Afterwards they move the current cell or selection to where the
 * result landed. Refresh recomputes the window title and the entry status after every action,
 * every undo-stack change, every row insertion or removal and every change of the current cell.
 */
#include "editor_ui/editor_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <set>

namespace qrv::editor {

namespace {

// How long a status-bar message stays, in milliseconds: 8000 is eight seconds.
constexpr int kStatusMs = 8000;
// The column index of the transcription, which InsertIpa opens when no cell editor has the focus.
constexpr int kTranscription = static_cast<int>(Column::Transcription);

// The symbols a transcription of English or Russian needs most.
const char16_t* const kIpaSymbols[] = {u"ˈ", u"ˌ", u"ː", u"ə", u"ʌ", u"æ", u"ɑ", u"ɒ", u"ɔ", u"ɜ", u"ɪ",
                                       u"ʊ", u"ɛ", u"ɐ", u"ɨ", u"ʉ", u"ʃ", u"ʒ", u"θ", u"ð", u"ŋ", u"ɡ",
                                       u"ɹ", u"ɾ", u"ʲ", u"ɕ", u"ʂ", u"ʐ", u"ɣ", u"x", u"ʔ", u"ɫ"};

// Turns the UTF-16 texts of EditorTexts and the Editor into Qt strings.
QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

// Enter moves on like Tab, so that a base can be typed without the mouse; past the last cell a new row begins.
class CellDelegate : public QStyledItemDelegate {
public:
    // The two callbacks keep the delegate apart from the table and the editor: one tells whether a
    // cell is the bottom-right one, the other appends a row.
    CellDelegate(QObject* parent, std::function<bool(const QModelIndex&)> isLastCell, std::function<void()> appendRow)
        : QStyledItemDelegate(parent), isLastCell_(std::move(isLastCell)), appendRow_(std::move(appendRow)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // eventFilter only receives the editor widget, so the cell is remembered here; a
        // persistent index follows that cell if rows are inserted or removed while it is edited,
        // and it is mutable because createEditor is const.
        editing_ = index;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Tab is treated like Enter here, so Tab on the last cell also starts a new row.
            const bool moveOn = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab;
            // Only keys without modifiers are taken; Shift+Tab and the others keep their default
            // handling.
            if (moveOn && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
                // The text is committed before the row is appended, so it is stored first, and the
                // new row then gives EditNextItem a cell to move on to.
                emit commitData(editor);
                if (isLastCell_(editing_)) appendRow_();
                emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
                // Returning true consumes the key, so the default handling does not act on it a
                // second time.
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    std::function<bool(const QModelIndex&)> isLastCell_;
    std::function<void()> appendRow_;
    mutable QPersistentModelIndex editing_;
};

// Enter on a cell that is not being edited starts editing it.
class EntryTableView : public QTableView {
public:
    using QTableView::QTableView;

protected:
    // Enter while a cell is being edited is left to CellDelegate, which moves on; here it only
    // opens an editor on the current cell.
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // edit() needs a valid index, so with no current cell the key falls through to the default
        // handling.
        if (enter && event->modifiers() == Qt::NoModifier && state() != EditingState && currentIndex().isValid()) {
            edit(currentIndex());
            return;
        }
        QTableView::keyPressEvent(event);
    }
};

}  // namespace

// Members are built in their declaration order, table_ first, because history_, editor_ and model_
// are given references to it. An empty trainerFolder falls back to programFolder.
EditorWindow::EditorWindow(const std::filesystem::path& programFolder, const EditorTexts& texts, EditorShell& shell,
                           const std::filesystem::path& trainerFolder, QWidget* parent)
    : QMainWindow(parent),
      texts_(texts),
      history_(table_),
      editor_({programFolder, shell, texts, trainerFolder.empty() ? programFolder : trainerFolder}, table_, history_),
      model_(table_, editor_, texts) {
    setObjectName(QStringLiteral("f_editor"));
    // BuildTable and BuildFindBar must run before the layout that holds view_ and findBar_, and
    // BuildIpaPalette before BuildActions, which uses the palette's toggle action.
    BuildTable();
    BuildFindBar();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    layout->addWidget(findBar_);
    setCentralWidget(central);
    BuildIpaPalette();
    BuildActions();
    entryStatus_ = new QLabel(this);
    entryStatus_->setObjectName(QStringLiteral("entryStatus"));
    statusBar()->addPermanentWidget(entryStatus_);
    // Undo, redo and the clean state change the title and status without going through AddAction,
    // so the stack's own signals also trigger Refresh.
    connect(&history_.Stack(), &QUndoStack::indexChanged, this, &EditorWindow::Refresh);
    connect(&history_.Stack(), &QUndoStack::cleanChanged, this, &EditorWindow::Refresh);
    connect(&model_, &QAbstractItemModel::rowsInserted, this, &EditorWindow::Refresh);
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, &EditorWindow::Refresh);
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, &EditorWindow::Refresh);
    resize(760, 540);
    // The title and status are set before any base is loaded.
    Refresh();
}

// The undo stack signals while it is destroyed, after the widgets it would refresh.
EditorWindow::~EditorWindow() {
    // Removes every connection from the stack to this window, so Refresh cannot reach the
    // destroyed view_ or entryStatus_.
    history_.Stack().disconnect(this);
}

void EditorWindow::Start(const std::optional<std::filesystem::path>& file) {
    editor_.Start(file);
    // A current cell on the first row lets Enter, Find and the row commands act at once; an empty
    // table gets none.
    if (table_.Size() > 0) view_->setCurrentIndex(model_.index(0, 0));
    Refresh();
}

void EditorWindow::BuildTable() {
    view_ = new EntryTableView(this);
    view_->setObjectName(QStringLiteral("table"));
    view_->setModel(&model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectItems);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // AnyKeyPressed makes typing on a selected cell open its editor with that key.
    view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    // Tab moves from cell to cell instead of leaving the table.
    view_->setTabKeyNavigation(true);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Rows are 8 pixels taller than the font's line height.
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 8);
    // The last cell is the last row's last column: with 5 rows, row 4 and column kColumns - 1.
    view_->setItemDelegate(new CellDelegate(
        view_,
        [this](const QModelIndex& index) { return index.row() == table_.Size() - 1 && index.column() == kColumns - 1; },
        [this] { editor_.AddRow(); }));
}

// Every handler is followed by Refresh, so commands need not refresh the title and status
// themselves. The window-wide shortcut context lets a shortcut fire while the focus is in the
// table or in the find bar.
QAction* EditorWindow::AddAction(QMenu* menu, const char* name, Text text, QList<QKeySequence> keys,
                                 std::function<void()> handler) {
    auto* action = new QAction(Q(texts_(text)), this);
    // The object name is what Action() looks an action up by.
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, handler = std::move(handler)] {
        handler();
        Refresh();
    });
    menu->addAction(action);
    return action;
}

// Looks for any child action with that object name, which includes undo, redo and the palette
// toggle; an unknown name gives null.
QAction* EditorWindow::Action(const char* name) const {
    return findChild<QAction*>(QString::fromLatin1(name));
}

void EditorWindow::BuildActions() {
    QMenu* file = menuBar()->addMenu(Q(texts_(Text::FileMenu)));
    AddAction(file, "actNew", Text::New, {QKeySequence::New}, [this] { editor_.NewBase(); });
    AddAction(file, "actOpen", Text::Open, {QKeySequence::Open}, [this] {
        // The cursor moves to the first cell only if a base was opened and it has rows.
        if (editor_.OpenBase() && table_.Size() > 0) view_->setCurrentIndex(model_.index(0, 0));
    });
    AddAction(file, "actSave", Text::Save, {QKeySequence::Save}, [this] { editor_.Save(); });
    AddAction(file, "actSaveAs", Text::SaveAs, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
              [this] { editor_.SaveAs(); });
    file->addSeparator();
    AddAction(file, "actImport", Text::Import, {QKeySequence(Qt::CTRL | Qt::Key_I)}, [this] { editor_.ImportFile(); });
    AddAction(file, "actExport", Text::Export, {QKeySequence(Qt::CTRL | Qt::Key_E)}, [this] { editor_.Export(); });
    file->addSeparator();
    AddAction(file, "actTrain", Text::TrainThisBase, {QKeySequence(Qt::Key_F9)}, [this] { editor_.TrainThisBase(); });
    AddAction(file, "actExit", Text::Exit, {QKeySequence(Qt::CTRL | Qt::Key_Q)}, [this] { close(); });

    QMenu* edit = menuBar()->addMenu(Q(texts_(Text::EditMenu)));
    // The stack makes the undo and redo actions, so their enabled state and text follow it.
    QAction* undo = history_.Stack().createUndoAction(this, Q(texts_(Text::Undo)));
    undo->setObjectName(QStringLiteral("actUndo"));
    undo->setShortcuts(QKeySequence::Undo);
    QAction* redo = history_.Stack().createRedoAction(this, Q(texts_(Text::Redo)));
    redo->setObjectName(QStringLiteral("actRedo"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    edit->addActions({undo, redo});
    edit->addSeparator();
    AddAction(edit, "actCut", Text::Cut, {QKeySequence::Cut}, [this] {
        const std::vector<int> rows = SelectedRows();
        editor_.CutRows(rows);
        // The current cell goes to the row where the cut began, clamped to the new last row:
        // cutting rows 3 to 4 from a 5-row table leaves 3 rows, so the current row becomes min(3,
        // 2) = 2.
        if (!rows.empty() && table_.Size() > 0)
            view_->setCurrentIndex(model_.index(std::min(rows.front(), table_.Size() - 1), 0));
    });
    AddAction(edit, "actCopy", Text::Copy, {QKeySequence::Copy}, [this] { editor_.CopyRows(SelectedRows()); });
    AddAction(edit, "actPaste", Text::Paste, {QKeySequence::Paste}, [this] {
        const QModelIndex current = view_->currentIndex();
        // Pastes before the current row, or at the end with no current cell, then selects the
        // range PasteRows returns.
        SelectRows(editor_.PasteRows(current.isValid() ? current.row() : table_.Size()));
    });
    edit->addSeparator();
    AddAction(edit, "actFind", Text::Find, {QKeySequence::Find}, [this] { ShowFindBar(); });
    AddAction(edit, "actFindNext", Text::FindNext, {QKeySequence(Qt::Key_F3)}, [this] { FindNext(true); });
    AddAction(edit, "actFindPrevious", Text::FindPrevious, {QKeySequence(Qt::SHIFT | Qt::Key_F3)},
              [this] { FindNext(false); });

    QMenu* rows = menuBar()->addMenu(Q(texts_(Text::RowsMenu)));
    AddAction(rows, "actAddRow", Text::AddRow, {QKeySequence(Qt::CTRL | Qt::Key_Return)}, [this] { AppendRowAtEnd(); });
    AddAction(rows, "actInsertRow", Text::InsertRow, {QKeySequence(Qt::Key_Insert)}, [this] {
        const QModelIndex current = view_->currentIndex();
        // Inserts before the current row, pushing it down, or at the end with no current cell.
        const int at = current.isValid() ? current.row() : table_.Size();
        editor_.InsertRow(at);
        view_->setCurrentIndex(model_.index(at, 0));
    });
    AddAction(rows, "actDeleteRows", Text::DeleteRows, {QKeySequence(Qt::CTRL | Qt::Key_Delete)},
              [this] { DeleteSelectedRows(); });
    AddAction(rows, "actMoveUp", Text::MoveUp, {QKeySequence(Qt::ALT | Qt::Key_Up)}, [this] { MoveSelection(-1); });
    AddAction(rows, "actMoveDown", Text::MoveDown, {QKeySequence(Qt::ALT | Qt::Key_Down)},
              [this] { MoveSelection(1); });
    AddAction(rows, "actDuplicate", Text::Duplicate, {QKeySequence(Qt::CTRL | Qt::Key_D)}, [this] {
        const std::vector<int> rows = SelectedRows();
        if (!rows.empty()) SelectRows(editor_.DuplicateRows(rows));
    });

    QMenu* tools = menuBar()->addMenu(Q(texts_(Text::ToolsMenu)));
    // The dock's own toggle action shows or hides the palette, and its check mark follows the dock
    // when it is closed by its button.
    QAction* palette = ipaPalette_->toggleViewAction();
    palette->setObjectName(QStringLiteral("actIpa"));
    palette->setText(Q(texts_(Text::IpaPalette)));
    palette->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    tools->addAction(palette);
    AddAction(tools, "actPlayRecording", Text::PlayRecording, {QKeySequence(Qt::CTRL | Qt::Key_R)}, [this] {
        const QModelIndex current = view_->currentIndex();
        // -1 tells the Editor that no row is current.
        editor_.PlayRecording(current.isValid() ? current.row() : -1);
    });
}

// The bar stays hidden until ShowFindBar; Enter in its field searches forward.
void EditorWindow::BuildFindBar() {
    findBar_ = new QWidget(this);
    findBar_->setObjectName(QStringLiteral("findBar"));
    findText_ = new QLineEdit(findBar_);
    findText_->setObjectName(QStringLiteral("findText"));
    auto* layout = new QHBoxLayout(findBar_);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* label = new QLabel(Q(texts_(Text::FindLabel)), findBar_);
    label->setBuddy(findText_);  // names the field for a screen reader
    layout->addWidget(label);
    layout->addWidget(findText_);
    connect(findText_, &QLineEdit::returnPressed, this, [this] { FindNext(true); });
    auto* close = new QAction(findText_);
    // With a widget shortcut, Escape closes the bar only while the field has focus, so Escape in
    // the table is left alone; closing hands the focus back to the table.
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    close->setShortcutContext(Qt::WidgetShortcut);
    findText_->addAction(close);
    connect(close, &QAction::triggered, this, [this] {
        findBar_->hide();
        view_->setFocus();
    });
    findBar_->hide();
}

void EditorWindow::BuildIpaPalette() {
    // The accelerator marker is removed because the same text labels the menu entry.
    ipaPalette_ = new QDockWidget(Q(texts_(Text::IpaPalette)).remove(QChar(u'&')), this);
    ipaPalette_->setObjectName(QStringLiteral("ipaPalette"));
    // The Floatable feature is left out, so the palette can be closed and moved between dock areas
    // but not floated.
    ipaPalette_->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    auto* symbols = new QWidget(ipaPalette_);
    auto* grid = new QGridLayout(symbols);
    grid->setSpacing(2);
    // Symbol n goes to row n / 16 and column n % 16: symbol 17 lands in row 1, column 1.
    constexpr int kPerRow = 16;
    int n = 0;
    for (const char16_t* symbol : kIpaSymbols) {
        auto* button = new QToolButton(symbols);
        button->setText(QString::fromUtf16(symbol));
        button->setObjectName(QStringLiteral("ipa_%1").arg(n));
        // The cell being edited keeps the focus, so the symbol lands at its cursor.
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumWidth(28);
        // The text is read from the button at the click, and InsertIpa decides where it goes.
        connect(button, &QToolButton::clicked, this, [this, button] { InsertIpa(button->text()); });
        grid->addWidget(button, n / kPerRow, n % kPerRow);
        ++n;
    }
    ipaPalette_->setWidget(symbols);
    addDockWidget(Qt::BottomDockWidgetArea, ipaPalette_);
}

void EditorWindow::Refresh() {
    setWindowTitle(Q(editor_.WindowTitle()));
    // The accessible name is set from the new title.
    view_->setAccessibleName(windowTitle());  // a screen reader names the table by the base it holds
    const QModelIndex current = view_->currentIndex();
    entryStatus_->setText(Q(editor_.EntryStatus(current.isValid() ? current.row() : -1)));
}

// Collects the rows of all selected cells into a std::set, so they come back sorted and without
// duplicates: cells (4,0), (2,1) and (4,2) give {2, 4}. With no selection it falls back to the
// current row, and it is empty only when there is neither.
std::vector<int> EditorWindow::SelectedRows() const {
    std::set<int> rows;
    for (const QModelIndex& index : view_->selectionModel()->selectedIndexes()) rows.insert(index.row());
    if (rows.empty() && view_->currentIndex().isValid()) rows.insert(view_->currentIndex().row());
    return {rows.begin(), rows.end()};
}

// An empty range (last before first) changes nothing. Otherwise the first row becomes current and
// whole rows are selected across every column.
void EditorWindow::SelectRows(RowRange rows) {
    if (rows.last < rows.first) return;
    // The column is -1 with no current cell, so it is clamped to 0.
    const int column = std::max(0, view_->currentIndex().column());
    view_->setCurrentIndex(model_.index(rows.first, column));
    view_->selectionModel()->select(QItemSelection(model_.index(rows.first, 0), model_.index(rows.last, kColumns - 1)),
                                    QItemSelectionModel::ClearAndSelect);
}

void EditorWindow::AppendRowAtEnd() {
    // Opens an editor on the new row's first cell, so typing can begin at once.
    const int row = editor_.AddRow();
    view_->setCurrentIndex(model_.index(row, 0));
    view_->edit(model_.index(row, 0));
}

void EditorWindow::DeleteSelectedRows() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return;
    editor_.DeleteRows(rows);
    // The same clamp as for Cut keeps the current cell inside the shortened table.
    if (table_.Size() > 0) view_->setCurrentIndex(model_.index(std::min(rows.front(), table_.Size() - 1), 0));
}

void EditorWindow::MoveSelection(int by) {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return;
    // The span from the first to the last selected row moves as one block, rows in between
    // included; when MoveRows gives no range, the selection stays as it was.
    if (const auto moved = editor_.MoveRows({rows.front(), rows.back()}, by)) SelectRows(*moved);
}

void EditorWindow::ShowFindBar() {
    findBar_->show();
    findText_->setFocus();
    findText_->selectAll();
}

void EditorWindow::FindNext(bool forward) {
    const std::u16string wanted = findText_->text().toStdU16String();
    // An empty search text opens the find bar instead of searching.
    if (wanted.empty()) {
        ShowFindBar();
        return;
    }
    const QModelIndex current = view_->currentIndex();
    // With no current cell the search starts before the first cell.
    const CellPosition from = current.isValid()
                                  ? CellPosition{current.row(), current.column()}
                                  : CellPosition{forward ? table_.Size() - 1 : 0, forward ? kColumns - 1 : 0};
    const auto found = editor_.Find(wanted, from, forward);
    if (!found) {
        // The message names the text searched for and clears itself after kStatusMs.
        statusBar()->showMessage(Q(texts_.Format(Text::NotFound, {wanted})), kStatusMs);
        return;
    }
    const QModelIndex index = model_.index(found->row, found->column);
    view_->setCurrentIndex(index);
    // The found cell is made current and scrolled into view.
    view_->scrollTo(index);
}

void EditorWindow::InsertIpa(const QString& symbol) {
    // The palette buttons take no focus, so a cell editor of this table that has the focus gets
    // the symbol at its cursor.
    if (auto* editing = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        editing && view_->isAncestorOf(editing)) {
        editing->insert(symbol);
        return;
    }
    // Otherwise a row is made if the table is empty, and the transcription cell of the current
    // row, or of row 0, is opened.
    if (table_.Size() == 0) editor_.AddRow();
    const int row = view_->currentIndex().isValid() ? view_->currentIndex().row() : 0;
    const QModelIndex cell = model_.index(row, kTranscription);
    view_->setCurrentIndex(cell);
    view_->edit(cell);
    // In the newly opened editor, the selection is dropped and the cursor put at the end, so the
    // symbol is appended to the existing text instead of replacing it.
    if (auto* editing = qobject_cast<QLineEdit*>(view_->indexWidget(cell))) {
        editing->deselect();
        editing->end(false);
        editing->insert(symbol);
    }
}

// The Editor decides whether the window may close, and it may ask to save first; ignoring the
// event keeps the window open.
void EditorWindow::closeEvent(QCloseEvent* event) {
    if (editor_.MayClose())
        event->accept();
    else
        event->ignore();
}

}  // namespace qrv::editor
