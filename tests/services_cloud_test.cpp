// The online menu's rooms lookup against the cloud database stand-in: SQLite files made by
// the test (and the one the build makes from the seed), read through the real query,
// snapshot and continuation, with the menu run by the frame loop.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "OnlineMenu.h"
#include "platform/ads/ServiceWorker.h"
#include "platform/app/Engine.h"
#include "platform/cloud/Cloud.h"
#include "platform/log/Log.h"
#include "platform/ui/UI.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace cloud = eng::cloud;

namespace {

struct Field {
    std::string name;
    std::string sqlValue; // an SQL literal: 'text', 42, NULL
};
struct Doc {
    std::string collection;
    std::string id;
    std::vector<Field> fields;
};

std::vector<std::string> AllLines() {
    std::vector<std::string> out;
    for (auto& l : eng::Log::Lines()) out.push_back((l.error ? "E " : "I ") + l.text);
    return out;
}

class CloudTest : public ::testing::Test {
public:
    cloud::Database* db = cloud::Database::DefaultInstance();
    std::unique_ptr<eng::Engine> engine;
    fs::path dir;

    void SetUp() override {
        ASSERT_TRUE(db->WaitIdle(10s)); // lookups of an earlier test
        dir = fs::temp_directory_path() /
              ("scrow-cloud-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        db->SetPath("");
        db->SetOffline(false);
        db->SetLatency(5ms);
        eng::Log::Clear();
        engine = std::make_unique<eng::Engine>();
        engine->RegisterScene("Online", [](eng::Scene& s) {
            auto* field = s.CreateObject("NameField")->AddComponent<eng::InputField>();
            auto* menu = s.CreateObject("OnlineMenu")->AddComponent<OnlineMenu>();
            menu->PlayerName = "Ada";
            menu->NameField = field;
        });
        engine->RegisterScene("Menu", [](eng::Scene&) {});
        engine->LoadSceneNow("Online");
        engine->Frame(1.0 / 60.0);
    }
    void TearDown() override {
        engine.reset();
        db->WaitIdle(10s);
        db->SetPath("");
        db->SetOffline(false);
        db->SetLatency(30ms);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    OnlineMenu* Menu() { return eng::GameObject::Find("OnlineMenu")->GetComponent<OnlineMenu>(); }

    // A database file in the stand-in's layout, holding `docs`.
    std::string MakeDb(const std::string& name, const std::vector<Doc>& docs) {
        const std::string path = (dir / name).string();
        sqlite3* h = nullptr;
        EXPECT_EQ(sqlite3_open(path.c_str(), &h), SQLITE_OK);
        std::string sql =
            "CREATE TABLE documents (collection TEXT NOT NULL, id TEXT NOT NULL, PRIMARY KEY (collection, id));"
            "CREATE TABLE fields (collection TEXT NOT NULL, document TEXT NOT NULL, name TEXT NOT NULL, value,"
            " PRIMARY KEY (collection, document, name));";
        for (const Doc& d : docs) {
            sql += "INSERT INTO documents VALUES ('" + d.collection + "', '" + d.id + "');";
            for (const Field& f : d.fields)
                sql += "INSERT INTO fields VALUES ('" + d.collection + "', '" + d.id + "', '" + f.name + "', " +
                       f.sqlValue + ");";
        }
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(h);
        return path;
    }

    // Overwrites the page of the table or index `name` with bytes that make no sense.
    std::string Damage(const std::string& path, const std::string& name) {
        sqlite3* h = nullptr;
        EXPECT_EQ(sqlite3_open(path.c_str(), &h), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, ("SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                               "WHERE name = '" + name + "'").c_str(),
                           -1, &st, nullptr);
        EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
        const long page = sqlite3_column_int(st, 0), size = sqlite3_column_int(st, 1);
        sqlite3_finalize(st);
        sqlite3_close(h);
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp((page - 1) * size + 8); // past the page's header
        f << std::string(static_cast<size_t>(size - 8), 'Z');
        return path;
    }

    // Presses the lookup, then waits (in real time, bounded) until the database has
    // answered and the continuation has run; the frame loop keeps going meanwhile.
    void LookUp() {
        Menu()->GetRooms();
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (!db->WaitIdle(1ms) && std::chrono::steady_clock::now() < end) engine->Frame(1.0 / 60.0);
        ASSERT_TRUE(db->WaitIdle(10s));
        engine->Frame(1.0 / 60.0);
    }
};

TEST_F(CloudTest, MenuShowsThePlayerNameAndTakesTheDefaultDatabase) {
    EXPECT_EQ(eng::GameObject::Find("NameField")->GetComponent<eng::InputField>()->text, "Ada");
    EXPECT_EQ(Menu()->db, cloud::Database::DefaultInstance());
}

// What the first document of "QuickGame" holds, and the one line (or none) it gives.
TEST_F(CloudTest, LookupWritesFieldZeroOfTheFirstDocument) {
    struct Case {
        const char* what;
        std::vector<Doc> docs;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"empty collection", {{"Tournament", "T1", {{"0", "'not this one'"}}}},
         {"E No documents found in the collection!"}},
        {"two documents: only A is read",
         {{"QuickGame", "B", {{"0", "'room B'"}}}, {"QuickGame", "A", {{"0", "'room A'"}}}},
         {"I Retrieved data from the first document: room A"}},
        {"fields 0 and 1", {{"QuickGame", "room-1", {{"1", "'pass'"}, {"0", "'first room'"}}}},
         {"I Retrieved data from the first document: first room"}},
        {"identifiers in byte order", {{"QuickGame", "a", {{"0", "'lower'"}}}, {"QuickGame", "Z", {{"0", "'upper'"}}}},
         {"I Retrieved data from the first document: upper"}},
        {"no field 0", {{"QuickGame", "A", {{"1", "'pass'"}}}}, {}},
        {"document with no fields", {{"QuickGame", "A", {}}}, {}},
        {"a number", {{"QuickGame", "A", {{"0", "42"}}}}, {"I Retrieved data from the first document: 42"}},
        {"an empty value", {{"QuickGame", "A", {{"0", "NULL"}}}}, {"I Retrieved data from the first document: "}},
        // The document is data from outside: it cannot forge a line of the log or reach the
        // terminal as a control sequence.
        {"a line break", {{"QuickGame", "A", {{"0", "'room' || char(10) || 'E fake error line'"}}}},
         {"I Retrieved data from the first document: room\\nE fake error line"}},
        {"a terminal escape", {{"QuickGame", "A", {{"0", "char(27) || '[2J' || char(27) || ']0;title' || char(7)"}}}},
         {"I Retrieved data from the first document: \\x1b[2J\\x1b]0;title\\x07"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->SetPath(MakeDb("case" + std::to_string(n++) + ".sqlite", c.docs));
        eng::Log::Clear();
        LookUp();
        EXPECT_EQ(AllLines(), c.lines);
    }
}

// A field is bounded before it is copied: over 64 KB the document is refused in one line
// that names the collection and the bound (a 200 MB field once took the window to 9.8 GB).
TEST_F(CloudTest, AFieldOverItsBoundIsRefusedInOneLine) {
    auto text = [](int bytes) { return "replace(hex(zeroblob(" + std::to_string(bytes / 2) + ")), '0', 'x')"; };
    struct Case {
        const char* what;
        Doc doc;
        bool refused;
    };
    const Case cases[] = {
        {"a value of 64 KB", {"QuickGame", "A", {{"0", text(64 * 1024)}}}, false},
        {"a value just over", {"QuickGame", "A", {{"0", text(64 * 1024 + 2)}}}, true},
        {"a value of 20 MB", {"QuickGame", "A", {{"0", text(20 << 20)}}}, true},
        {"a field's long name", {"QuickGame", "A", {{std::string(70000, 'n'), "'x'"}}}, true},
        {"a long identifier", {"QuickGame", std::string(70000, 'i'), {{"0", "'x'"}}}, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = MakeDb("big" + std::to_string(n++) + ".sqlite", {c.doc});
        db->SetPath(path);
        eng::Log::Clear();
        LookUp();
        const std::vector<std::string> lines = AllLines();
        ASSERT_EQ(lines.size(), 1u);
        if (c.refused)
            EXPECT_EQ(lines[0], "E Failed to retrieve document: the cloud database \"" + path +
                                    "\": a document of the collection \"QuickGame\" holds a field over 64 KB, the most "
                                    "a field may hold; it is not read");
        else
            EXPECT_EQ(lines[0].size(), std::string("I Retrieved data from the first document: ").size() + 64 * 1024);
    }
}

// Another program holding the file: "locked", not "rebuild it".
TEST_F(CloudTest, ALockedDatabaseSaysSo) {
    const std::string path = MakeDb("locked.sqlite", {{"QuickGame", "A", {{"0", "'room A'"}}}});
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    db->SetPath(path);
    eng::Log::Clear();
    LookUp();
    EXPECT_EQ(AllLines(), std::vector<std::string>{"E Failed to retrieve document: the cloud database \"" + path +
                                                   "\" is locked by another program (try again when it is done)"});
    sqlite3_exec(h, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

// What the panel shows of a room: one line that fits its box.
TEST(OnlinePanelText, ARoomsNameIsOneShortLine) {
    const std::pair<std::string, std::string> rows[] = {
        {"Scrow room 1", "Scrow room 1"},
        {std::string(64, 'W'), std::string(64, 'W')},
        {std::string(65, 'W'), std::string(61, 'W') + "..."},
        {std::string(100, '\n'), std::string(61, '?') + "..."},
        {"room\nE fake\x1b[2J", "room?E fake?[2J"},
        {"caf\xC3\xA9 \xff", "caf\xC3\xA9 ?"},
        // Characters, not bytes: 70 two-byte letters are cut after 61 of them.
        {[] { std::string s; for (int i = 0; i < 70; ++i) s += "\xC3\xA9"; return s; }(),
         [] { std::string s; for (int i = 0; i < 61; ++i) s += "\xC3\xA9"; return s + "..."; }()},
    };
    for (const auto& [name, shown] : rows) EXPECT_EQ(OnlineMenu::PanelText(name), shown) << name;
}

TEST_F(CloudTest, LookupReadsTheDatabaseTheBuildMadeFromTheSeed) {
    ASSERT_TRUE(fs::exists(cloud::Database::DefaultPath())) << cloud::Database::DefaultPath();
    const auto before = fs::last_write_time(cloud::Database::DefaultPath());
    LookUp();
    EXPECT_EQ(AllLines(), std::vector<std::string>{"I Retrieved data from the first document: Scrow room 1"});
    EXPECT_EQ(fs::last_write_time(cloud::Database::DefaultPath()), before); // opened read-only
}

// A query that cannot be answered: one error line that names the file and the reason.
TEST_F(CloudTest, FailedLookupSaysWhichFileAndWhy) {
    const std::string missing = (dir / "missing.sqlite").string();
    const std::string text = (dir / "notes.sqlite").string();
    std::ofstream(text) << "these are notes, not a database\n";
    const std::string folder = (dir / "folder.sqlite").string();
    fs::create_directories(folder);
    const std::string fifo = (dir / "pipe.sqlite").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string damaged = Damage(MakeDb("damaged.sqlite", {{"QuickGame", "A", {{"0", "'room A'"}}}}),
                                       "sqlite_autoindex_documents_1");
    // A schema whose text is broken: SQLite's reason quotes it, line breaks and all; the line
    // takes the start of it (found by scripts/fuzz).
    const std::string schema = (dir / "schema.sqlite").string();
    {
        sqlite3* h = nullptr;
        sqlite3_open(schema.c_str(), &h);
        sqlite3_exec(h, "CREATE TABLE documents (collection TEXT,\n id TEXT,\n PRIMARY KEY (collection, id));", nullptr,
                     nullptr, nullptr);
        sqlite3_close(h);
        std::fstream f(schema, std::ios::in | std::ios::out | std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(f)), {});
        f.seekp(static_cast<std::streamoff>(bytes.find("(collection TEXT,")));
        f << "[";
    }
    const std::string bare = (dir / "bare.sqlite").string();
    {
        sqlite3* h = nullptr;
        sqlite3_open(bare.c_str(), &h);
        sqlite3_exec(h, "CREATE TABLE other (x);", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
    struct Case {
        const char* what;
        std::string path;
        bool offline;
        std::string expected;
    };
    const std::string fail = "E Failed to retrieve document: ";
    const Case cases[] = {
        {"missing file", missing, false,
         fail + "cannot open the cloud database \"" + missing +
             "\": unable to open database file (build the project to make it, or set SCROW_CLOUD_DB to a "
             "database file)"},
        {"not a database", text, false,
         fail + "the cloud database \"" + text +
             "\" cannot be read: file is not a database (rebuild it from platform/cloud/seed.sql)"},
        {"no documents table", bare, false,
         fail + "the cloud database \"" + bare +
             "\" cannot be read: no such table: documents (rebuild it from platform/cloud/seed.sql)"},
        {"offline", "", true,
         fail + "the cloud database cannot be reached: the device is offline (try again when online)"},
        {"a broken schema", schema, false,
         fail + "the cloud database \"" + schema + "\" cannot be read: malformed database schema (documents) - " +
             "unrecognized token: \"[collection TEXT,? ... (rebuild it from platform/cloud/seed.sql)"},
        // Not files: a pipe would hold the lookup (and the program's exit) for ever.
        {"a folder", folder, false,
         fail + "the cloud database \"" + folder + "\" is a folder, not a file; set SCROW_CLOUD_DB to a database file"},
        {"a pipe", fifo, false,
         fail + "the cloud database \"" + fifo + "\" is a pipe, not a file; set SCROW_CLOUD_DB to a database file"},
        // A damaged index hides the rows without failing the query; the check on opening says
        // so (in SQLite's words, here "...").
        {"a damaged index page", damaged, false,
         fail + "the cloud database \"" + damaged + "\" is damaged: ... (rebuild it from platform/cloud/seed.sql)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->SetPath(c.path);
        db->SetOffline(c.offline);
        eng::Log::Clear();
        // Every lookup, not only the first, gives the same cause.
        LookUp();
        LookUp();
        std::vector<std::string> lines = AllLines();
        for (std::string& l : lines) l = std::regex_replace(l, std::regex("is damaged: .+ \\(rebuild"), "is damaged: ... (rebuild");
        EXPECT_EQ(lines, std::vector<std::string>(2, c.expected));
    }
    EXPECT_FALSE(fs::exists(missing)) << "a read-only open never makes the file";
}

// The menu is left while the lookup is on its way: the answer comes and writes nothing.
TEST_F(CloudTest, LookupAnsweringAfterTheMenuIsLeftWritesNothing) {
    db->SetLatency(200ms);
    for (bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "failing lookup" : "lookup");
        db->SetOffline(offline);
        engine->LoadSceneNow("Online");
        engine->Frame(1.0 / 60.0);
        Menu()->GetRooms();
        engine->LoadSceneNow("Menu");
        ASSERT_TRUE(db->WaitIdle(10s));
        engine->Run(0.5);
        EXPECT_TRUE(eng::Log::Lines().empty()) << ::testing::PrintToString(AllLines());
    }
}

// The stand-in itself: order, limit, a collection name taken as data, and the
// continuation on the database's thread.
TEST_F(CloudTest, QueryGivesDocumentsInOrderUpToTheLimitOffTheCallingThread) {
    db->SetPath(MakeDb("rooms.sqlite", {{"Rooms", "r3", {{"0", "'c'"}}},
                                        {"Rooms", "r1", {{"0", "'a'"}, {"n", "7"}, {"x", "2.5"}}},
                                        {"Rooms", "r2", {}},
                                        {"Other", "r0", {{"0", "'z'"}}}}));
    struct Seen {
        std::thread::id thread;
        std::vector<std::string> ids;
        cloud::MapFieldValue first;
    };
    auto run = [&](cloud::Query q) {
        auto seen = std::make_shared<Seen>();
        q.Get().ContinueWith([seen](const cloud::Task<cloud::QuerySnapshot>& t) {
            seen->thread = std::this_thread::get_id();
            ASSERT_FALSE(t.IsFaulted()) << t.Exception()->ToString();
            for (auto& d : t.Result()->documents()) seen->ids.push_back(d.id());
            if (!t.Result()->empty()) seen->first = t.Result()->documents()[0].GetData();
        });
        EXPECT_TRUE(db->WaitIdle(10s));
        return seen;
    };
    auto all = run(db->Collection("Rooms"));
    EXPECT_EQ(all->ids, (std::vector<std::string>{"r1", "r2", "r3"}));
    // (Built without service threads, the database answers on the frame thread, later.)
    if (GAME_SERVICE_THREADS) { EXPECT_NE(all->thread, std::this_thread::get_id()); }
    EXPECT_EQ(all->first.at("0").ToString(), "a");
    EXPECT_TRUE(all->first.at("n").is_integer());
    EXPECT_EQ(all->first.at("n").ToString(), "7");
    EXPECT_EQ(all->first.at("x").ToString(), "2.5");

    EXPECT_EQ(run(db->Collection("Rooms").OrderBy(cloud::FieldPath::DocumentId()).Limit(2))->ids,
              (std::vector<std::string>{"r1", "r2"}));
    EXPECT_TRUE(run(db->Collection("Rooms").Limit(0))->ids.empty());
    // The collection name is a bound value, never part of the statement.
    EXPECT_TRUE(run(db->Collection("Rooms' OR '1'='1"))->ids.empty());

    // A continuation attached after the task is complete still runs on the database's thread.
    auto task = db->Collection("Rooms").Limit(1).Get();
    ASSERT_TRUE(db->WaitIdle(10s));
    ASSERT_TRUE(task.IsCompleted());
    auto late = std::make_shared<std::thread::id>();
    task.ContinueWith([late](const cloud::Task<cloud::QuerySnapshot>&) { *late = std::this_thread::get_id(); });
    ASSERT_TRUE(db->WaitIdle(10s));
    EXPECT_EQ(*late, all->thread);
}

// A job that never returns (here: opening a pipe nobody writes to) holds up stopping its
// worker only so long; the thread is left to finish the job on its own.
TEST_F(CloudTest, AWorkerStuckInAJobIsLeftBehindWhenItStops) {
    if (!GAME_SERVICE_THREADS) GTEST_SKIP() << "built without service threads: a job runs on the frame thread";
    const std::string fifo = (dir / "stuck.fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto started = std::make_shared<std::atomic<bool>>(false);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    auto worker = std::make_unique<eng::ServiceWorker>();
    worker->After(0ms, [fifo, started, finished] {
        *started = true;
        std::ifstream in(fifo); // blocks until a writer opens it
        *finished = true;
    });
    for (int i = 0; i < 1000 && !*started; ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(*started);
    EXPECT_FALSE(worker->Stop(100ms));
    worker.reset(); // and the worker goes, its thread still in the job
    EXPECT_FALSE(*finished);
    std::ofstream{fifo}; // lets the job go on
    for (int i = 0; i < 1000 && !*finished; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(*finished);
}

} // namespace
