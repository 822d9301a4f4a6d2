#include "Cloud.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/ads/ServiceWorker.h"
#include "platform/app/UserFolders.h"
#include "platform/log/Log.h"

namespace eng::cloud {

std::string FieldValue::ToString() const {
    if (auto* t = std::get_if<std::string>(&value_)) return *t;
    if (auto* i = std::get_if<int64_t>(&value_)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&value_)) {
        // the shortest decimal form that reads back as the same number
        char buf[32];
        for (int prec = 1; prec <= 17; ++prec) {
            std::snprintf(buf, sizeof buf, "%.*g", prec, *d);
            if (std::strtod(buf, nullptr) == *d) break;
        }
        return buf;
    }
    return {};
}

// ---- the database ------------------------------------------------------------------------

struct Database::Impl {
    mutable std::mutex mutex;
    std::string path;
    bool offline = false;
    std::chrono::milliseconds latency{30};
    // Cleared when the database goes: a lookup still stuck then (in a file that never
    // answers) drops its answer when it comes.
    std::shared_ptr<std::atomic<bool>> open = std::make_shared<std::atomic<bool>>(true);
    // Last, so that it stops before the settings above go.
    ServiceWorker worker;
};

Database::Database() : impl_(std::make_unique<Impl>()) { impl_->path = DefaultPath(); }

// The program's exit waits for a stuck lookup only so long (ServiceWorker::kStopWait).
Database::~Database() {
    *impl_->open = false;
    impl_->worker.Stop();
}

Database* Database::DefaultInstance() {
    static Database db;
    return &db;
}

std::string Database::DefaultPath() {
    if (const char* env = std::getenv("SCROW_CLOUD_DB"); env && *env) return env;
    return GAME_BINARY_DIR "/cloud.sqlite";
}

std::string Database::path() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->path;
}

void Database::SetPath(std::string path) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->path = path.empty() ? DefaultPath() : std::move(path);
}

void Database::SetOffline(bool offline) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->offline = offline;
}

void Database::SetLatency(std::chrono::milliseconds latency) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->latency = latency;
}

bool Database::WaitIdle(std::chrono::milliseconds timeout) { return impl_->worker.WaitIdle(timeout); }

// ---- queries -----------------------------------------------------------------------------

Query Query::OrderBy(const FieldPath& path) const {
    Query q = *this;
    q.orderField_ = path.isDocumentId() ? std::string() : path.name();
    return q;
}

Query Query::Limit(int32_t count) const {
    Query q = *this;
    q.limit_ = count < 0 ? 0 : count;
    return q;
}

namespace {
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};
struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close(db); }
};

FieldValue ValueOf(sqlite3_stmt* s, int col) {
    switch (sqlite3_column_type(s, col)) {
    case SQLITE_INTEGER: return FieldValue::Integer(sqlite3_column_int64(s, col));
    case SQLITE_FLOAT: return FieldValue::Real(sqlite3_column_double(s, col));
    case SQLITE_NULL: return FieldValue();
    default: { // text, or bytes taken as text
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
        return FieldValue::Text(p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, col))) : std::string());
    }
    }
}

// A document's identifier, a field's name or its value over kMaxField bytes: the document
// is refused, never copied.
Error TooBig(const std::string& file, const std::string& collection) {
    return {Error::Code::DataLoss, file + ": a document of the collection \"" + Clip(collection) +
                                       "\" holds a field over " + std::to_string(kMaxField >> 10) +
                                       " KB, the most a field may hold; it is not read"};
}

// SQLite's reason quotes the file (a schema's text, with its line breaks): cut short, on
// one line.
Error Unreadable(const std::string& file, const std::string& collection, sqlite3* db) {
    const int code = sqlite3_errcode(db);
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        return {Error::Code::Unavailable, file + " is locked by another program (try again when it is done)"};
    if (code == SQLITE_TOOBIG)
        return TooBig(file, collection);
    return {Error::Code::DataLoss,
            file + " cannot be read: " + Clip(sqlite3_errmsg(db)) + " (rebuild it from platform/cloud/seed.sql)"};
}

// Reads the documents of one collection, in identifier order, at most `limit` of them
// (-1: all). Fills `error` and returns false when the file cannot give them.
bool ReadCollection(const std::string& path, const std::string& collection, int64_t limit,
                    std::vector<DocumentSnapshot>& out, Error& error) {
    const std::string file = "the cloud database \"" + Clip(path, kPathLength) + "\"";
    // A folder, a pipe or a device is refused before it is opened: a pipe would block the
    // open for ever.
    if (const std::string what = UserFolders::NotAFile(path); !what.empty()) {
        error = {Error::Code::NotFound, file + " " + what + "; set SCROW_CLOUD_DB to a database file"};
        return false;
    }
    Connection c;
    int rc = sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        error = {Error::Code::NotFound, "cannot open " + file + ": " +
                                            Clip(c.db ? sqlite3_errmsg(c.db) : sqlite3_errstr(rc)) +
                                            " (build the project to make it, or set SCROW_CLOUD_DB to a database file)"};
        return false;
    }
    sqlite3_busy_timeout(c.db, 1000);
    // No value is taken into memory past this bound (SQLite fails the step instead); what
    // is under it but over kMaxField is refused below.
    sqlite3_limit(c.db, SQLITE_LIMIT_LENGTH, static_cast<int>(kMaxField * 4));
    // A damaged page may not fail the query but only hide rows; the file is checked first,
    // so the real cause is what every lookup reports.
    {
        Statement check;
        rc = sqlite3_prepare_v2(c.db, "PRAGMA quick_check(1)", -1, &check.stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(check.stmt);
        if (rc != SQLITE_ROW) {
            error = Unreadable(file, collection, c.db);
            return false;
        }
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
        if (!verdict || std::string(verdict) != "ok") {
            // Its first finding, without the "*** in database main ***" heading.
            std::istringstream lines(verdict ? verdict : "");
            std::string what;
            while (std::getline(lines, what) && what.rfind("***", 0) == 0) {
            }
            error = {Error::Code::DataLoss,
                     file + " is damaged: " + Clip(what) + " (rebuild it from platform/cloud/seed.sql)"};
            return false;
        }
    }
    // Identifiers compare byte by byte (the BINARY collation), as document identifiers do.
    static const char* kSql =
        "SELECT d.id, f.name, f.value FROM "
        "(SELECT id FROM documents WHERE collection = ?1 ORDER BY id LIMIT ?2) AS d "
        "LEFT JOIN fields AS f ON f.collection = ?1 AND f.document = d.id "
        "ORDER BY d.id, f.name";
    Statement st;
    rc = sqlite3_prepare_v2(c.db, kSql, -1, &st.stmt, nullptr);
    if (rc != SQLITE_OK) {
        error = Unreadable(file, collection, c.db);
        return false;
    }
    sqlite3_bind_text(st.stmt, 1, collection.c_str(), static_cast<int>(collection.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(st.stmt, 2, limit);
    std::string currentId;
    MapFieldValue currentData;
    bool any = false;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
        for (int col = 0; col < 3; ++col)
            if (static_cast<size_t>(sqlite3_column_bytes(st.stmt, col)) > kMaxField) {
                error = TooBig(file, collection);
                out.clear();
                return false;
            }
        const auto* idText = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 0));
        std::string id = idText ? idText : "";
        if (!any || id != currentId) {
            if (any) out.emplace_back(currentId, std::move(currentData));
            currentId = id;
            currentData = {};
            any = true;
        }
        if (sqlite3_column_type(st.stmt, 1) != SQLITE_NULL) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 1));
            currentData[name ? name : ""] = ValueOf(st.stmt, 2);
        }
    }
    if (rc != SQLITE_DONE) {
        error = Unreadable(file, collection, c.db);
        out.clear();
        return false;
    }
    if (any) out.emplace_back(currentId, std::move(currentData));
    return true;
}
} // namespace

Task<QuerySnapshot> Query::Get(Source) const {
    Database::Impl& impl = *db_->impl_;
    std::string path;
    bool offline;
    std::chrono::milliseconds latency;
    {
        std::lock_guard<std::mutex> lock(impl.mutex);
        path = impl.path;
        offline = impl.offline;
        latency = impl.latency;
    }
    ServiceWorker* worker = &impl.worker;
    Task<QuerySnapshot> task([worker](std::function<void()> job) { worker->After(std::chrono::milliseconds(0), std::move(job)); });
    worker->After(latency, [task, open = impl.open, path, offline, collection = collection_, order = orderField_,
                            limit = limit_] {
        if (offline) {
            task.Fail({Error::Code::Unavailable,
                       "the cloud database cannot be reached: the device is offline (try again when online)"});
            return;
        }
        if (!order.empty()) {
            task.Fail({Error::Code::InvalidArgument,
                       "ordering by the field \"" + order + "\" is not supported; order by document identifier"});
            return;
        }
        std::vector<DocumentSnapshot> docs;
        Error error;
        const bool read = ReadCollection(path, collection, limit, docs, error);
        if (!*open) return; // the database has gone: nobody waits for this answer
        if (!read) {
            task.Fail(std::move(error));
            return;
        }
        task.Complete(std::make_shared<const QuerySnapshot>(std::move(docs)));
    });
    return task;
}

} // namespace eng::cloud
