/*
 * Wrap the SQLite entry points of a SqliteApi in owning types: Database holds one connection,
 * Statement one prepared statement on it, and Transaction brackets a write. Every failing call
 * throws SqliteError with the connection's message, or the code's generic text when no connection
 * exists. A Statement keeps a reference to the api and the raw connection handle, so it must not
 * outlive the Database that prepared it.
 */
#include "review/sqlite_database.h"

namespace qrv::review {

namespace {

[[noreturn]] void Fail(const SqliteApi& api, sqlite3* db, int result) {
    // Without a connection there is no errmsg to ask, so the result code's text is used.
    throw SqliteError(db ? api.errmsg(db) : api.errstr(result));
}

}  // namespace

Statement::Statement(const SqliteApi& api, sqlite3* db, std::string_view sql) : api_(api), db_(db) {
    const int result = api_.prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr);
    if (result != SQLITE_OK) {
        // A throwing constructor runs no destructor, so the statement is finalized here; SQLite
        // finalizes a null statement as a no-op.
        api_.finalize(statement_);
        Fail(api_, db_, result);
    }
}

Statement::~Statement() {
    api_.finalize(statement_);
}

void Statement::Check(int result) const {
    if (result != SQLITE_OK) Fail(api_, db_, result);
}

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the viewed text need not outlive this call.
    Check(api_.bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
    Check(api_.bind_int64(statement_, index, value));
    return *this;
}

Statement& Statement::Bind(int index, double value) {
    Check(api_.bind_double(statement_, index, value));
    return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
    // A null pointer would bind NULL, not an empty blob.
    static const char nothing = 0;
    Check(api_.bind_blob(statement_, index, bytes.empty() ? &nothing : bytes.data(), static_cast<int>(bytes.size()),
                         SQLITE_TRANSIENT));
    return *this;
}

bool Statement::Step() {
    const int result = api_.step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    // Any other code, such as SQLITE_BUSY after the busy timeout ran out, throws.
    Fail(api_, db_, result);
}

void Statement::Run() {
    while (Step()) {
    }
}

void Statement::Reset() {
    // The result is ignored; a step failure has already thrown, and the bound values stay for the
    // next run.
    api_.reset(statement_);
}

std::string Statement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(api_.column_text(statement_, column));
    // column_text is read before column_bytes so that the length is that of the text; a NULL
    // column gives an empty string, and the length keeps any embedded zero bytes.
    return text ? std::string(text, static_cast<size_t>(api_.column_bytes(statement_, column))) : std::string();
}

std::string Statement::Blob(int column) const {
    const auto* bytes = static_cast<const char*>(api_.column_blob(statement_, column));
    return bytes ? std::string(bytes, static_cast<size_t>(api_.column_bytes(statement_, column))) : std::string();
}

int64_t Statement::Int(int column) const {
    return api_.column_int64(statement_, column);
}

double Statement::Real(int column) const {
    return api_.column_double(statement_, column);
}

bool Statement::IsNull(int column) const {
    return api_.column_type(statement_, column) == SQLITE_NULL;
}

Database::Database(const SqliteApi& api, const std::filesystem::path& file, int busyMs) : api_(api) {
    const int result = api_.open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        // SQLite can hand back a connection even when opening fails; its message is read before it
        // is closed.
        const std::string reason = db_ ? api_.errmsg(db_) : api_.errstr(result);
        api_.close_v2(db_);
        throw SqliteError(reason);
    }
    // Other connections' locks are waited on for up to busyMs before a call fails with
    // SQLITE_BUSY.
    api_.busy_timeout(db_, busyMs);
}

Database::~Database() {
    api_.close_v2(db_);
}

void Database::Execute(const char* sql) {
    if (api_.exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw SqliteError(api_.errmsg(db_));
}

Database::Transaction::Transaction(Database& db) : db_(db) {
    db_.Execute("BEGIN IMMEDIATE");
}

Database::Transaction::~Transaction() {
    // A committed transaction needs no rollback.
    if (!open_) return;
    try {
        // Reached for a transaction left uncommitted, usually while an exception unwinds; a throw
        // here would end the program, hence the catch.
        db_.Execute("ROLLBACK");
    } catch (const SqliteError&) {
        // SQLite already rolled back after the error that brought us here.
    }
}

void Database::Transaction::Commit() {
    db_.Execute("COMMIT");
    // Cleared only after COMMIT succeeded; a failed COMMIT throws first, leaving the destructor to
    // roll back.
    open_ = false;
}

}  // namespace qrv::review
