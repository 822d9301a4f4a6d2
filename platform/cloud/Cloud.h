#pragma once
// The cloud document database, as this game uses it: the default instance, a collection
// query ordered by document identifier with a limit, and an asynchronous snapshot whose
// continuation runs on the thread that completes it.
//
// No cloud project can be reached from here, so the database behind this interface is a
// stand-in: a read-only SQLite file of collections and documents. By default it is the
// cloud.sqlite that the build makes from platform/cloud/seed.sql; the environment variable
// SCROW_CLOUD_DB, or Database::SetPath, points it at another file. Queries run on the
// database's own worker thread after a short latency, as over a network, so a continuation
// never runs on the frame thread: it must not touch the scene (hand results to the frame
// thread through MainThread, or touch nothing but the log).
//
// A missing or broken database file, or the offline setting, fails the task with an error
// whose text says which file and why.
//
// Layout of the file (see seed.sql):
//   documents(collection, id)                    one row per document
//   fields(collection, document, name, value)    one row per field; value keeps its type
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace eng::cloud {

class Database;

// The longest document identifier, field name or field value the stand-in hands on, in
// bytes: a document with a longer one fails the lookup with one line naming the collection
// and this bound. (What a network service answers is data from outside.)
inline constexpr size_t kMaxField = 64u << 10;

// One field's value: empty (null), a whole number, a real number or text.
class FieldValue {
public:
    FieldValue() = default;
    static FieldValue Integer(int64_t v) { return FieldValue(v); }
    static FieldValue Real(double v) { return FieldValue(v); }
    static FieldValue Text(std::string v) { return FieldValue(std::move(v)); }

    bool is_null() const { return std::holds_alternative<std::monostate>(value_); }
    bool is_integer() const { return std::holds_alternative<int64_t>(value_); }
    bool is_real() const { return std::holds_alternative<double>(value_); }
    bool is_text() const { return std::holds_alternative<std::string>(value_); }

    // The text form: text as it is, numbers in decimal, nothing for an empty value.
    std::string ToString() const;

    bool operator==(const FieldValue& o) const { return value_ == o.value_; }

private:
    template <class T>
    explicit FieldValue(T v) : value_(std::move(v)) {}
    std::variant<std::monostate, int64_t, double, std::string> value_;
};

using MapFieldValue = std::map<std::string, FieldValue>;

class DocumentSnapshot {
public:
    DocumentSnapshot(std::string id, MapFieldValue data) : id_(std::move(id)), data_(std::move(data)) {}
    const std::string& id() const { return id_; }
    // Every field of the document, by name.
    const MapFieldValue& GetData() const { return data_; }

private:
    std::string id_;
    MapFieldValue data_;
};

class QuerySnapshot {
public:
    explicit QuerySnapshot(std::vector<DocumentSnapshot> docs) : docs_(std::move(docs)) {}
    size_t size() const { return docs_.size(); }
    bool empty() const { return docs_.empty(); }
    const std::vector<DocumentSnapshot>& documents() const { return docs_; }

private:
    std::vector<DocumentSnapshot> docs_;
};

struct Error {
    enum class Code { Unavailable, NotFound, DataLoss, InvalidArgument };
    Code code = Code::Unavailable;
    std::string message;
    std::string ToString() const { return message; }
};

// The result of an asynchronous operation: pending, then completed with a result or failed
// with an error. Copies share the same operation.
template <class T>
class Task {
public:
    // Runs a job on the thread that carries the operation out.
    using Dispatch = std::function<void(std::function<void()>)>;

    Task() : state_(std::make_shared<State>()) {}
    explicit Task(Dispatch dispatch) : Task() { state_->dispatch = std::move(dispatch); }

    bool IsCompleted() const {
        std::lock_guard<std::mutex> lock(state_->mutex);
        return state_->completed;
    }
    bool IsFaulted() const {
        std::lock_guard<std::mutex> lock(state_->mutex);
        return state_->completed && state_->error != nullptr;
    }
    // The error of a failed task, else empty.
    std::shared_ptr<const Error> Exception() const {
        std::lock_guard<std::mutex> lock(state_->mutex);
        return state_->error;
    }
    // The result of a task that completed without error, else empty.
    std::shared_ptr<const T> Result() const {
        std::lock_guard<std::mutex> lock(state_->mutex);
        return state_->result;
    }

    // Runs `next` once the task has completed, on the thread that completes it. When the
    // task is complete already, `next` still runs on that thread (given to it afresh), or at
    // once on the calling thread for a task that has no thread of its own.
    void ContinueWith(std::function<void(const Task<T>&)> next) const {
        Dispatch dispatch;
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            if (!state_->completed) {
                state_->continuations.push_back(std::move(next));
                return;
            }
            dispatch = state_->dispatch;
        }
        if (dispatch)
            dispatch([self = *this, next = std::move(next)] { next(self); });
        else
            next(*this);
    }

    // The side that carries the operation out completes it once.
    void Complete(std::shared_ptr<const T> result) const { Finish(std::move(result), nullptr); }
    void Fail(Error error) const { Finish(nullptr, std::make_shared<const Error>(std::move(error))); }

private:
    struct State {
        std::mutex mutex;
        bool completed = false;
        std::shared_ptr<const T> result;
        std::shared_ptr<const Error> error;
        std::vector<std::function<void(const Task<T>&)>> continuations;
        Dispatch dispatch;
    };
    void Finish(std::shared_ptr<const T> result, std::shared_ptr<const Error> error) const {
        std::vector<std::function<void(const Task<T>&)>> run;
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            if (state_->completed) return;
            state_->completed = true;
            state_->result = std::move(result);
            state_->error = std::move(error);
            run.swap(state_->continuations);
        }
        for (auto& next : run) next(*this);
    }
    std::shared_ptr<State> state_;
};

// Where a snapshot is read from. The stand-in has only the one file, so every source reads it.
enum class Source { Default, Server, Cache };

class FieldPath {
public:
    static FieldPath DocumentId() { return FieldPath(); }
    bool isDocumentId() const { return name_.empty(); }
    const std::string& name() const { return name_; }
    static FieldPath Field(std::string name) { return FieldPath(std::move(name)); }

private:
    FieldPath() = default;
    explicit FieldPath(std::string n) : name_(std::move(n)) {}
    std::string name_;
};

// A query over one collection. Documents always come in the order of their identifiers
// (byte order), so ordering by document identifier is what the stand-in does anyway;
// ordering by any other field is not supported and fails the task.
class Query {
public:
    Query OrderBy(const FieldPath& path) const;
    Query Limit(int32_t count) const;
    // Reads the matching documents on the database's worker thread.
    Task<QuerySnapshot> Get(Source source = Source::Default) const;

    const std::string& collection() const { return collection_; }

protected:
    Query(Database* db, std::string collection) : db_(db), collection_(std::move(collection)) {}
    Database* db_;
    std::string collection_;
    std::string orderField_; // empty: by document identifier
    int64_t limit_ = -1;     // -1: no limit
};

class CollectionReference : public Query {
public:
    CollectionReference(Database* db, std::string name) : Query(db, std::move(name)) {}
};

class Database {
public:
    // The instance the app uses; it lives as long as the program.
    static Database* DefaultInstance();
    // GAME_BINARY_DIR/cloud.sqlite, unless SCROW_CLOUD_DB names another file.
    static std::string DefaultPath();

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    CollectionReference Collection(const std::string& name) { return CollectionReference(this, name); }

    // Settings; each takes effect for the queries started after it.
    std::string path() const;
    void SetPath(std::string path); // empty: back to DefaultPath()
    void SetOffline(bool offline);  // every query fails as if there were no network
    void SetLatency(std::chrono::milliseconds latency);

    // Waits up to `timeout` of real time until every query started so far has completed
    // and its continuations have run.
    bool WaitIdle(std::chrono::milliseconds timeout);

private:
    friend class Query;
    struct Impl;
    Database();
    std::unique_ptr<Impl> impl_;
};

} // namespace eng::cloud
