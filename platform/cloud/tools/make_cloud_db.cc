// Makes the cloud stand-in's SQLite database from its text seed.
//   make_cloud_db <seed.sql> <out.sqlite>
// The database is written beside the output under a temporary name and moved into place
// only when complete, so a failed run never leaves a half-made file behind.
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "make_cloud_db: usage: make_cloud_db <seed.sql> <out.sqlite>\n");
        return 2;
    }
    const std::string seedPath = argv[1], outPath = argv[2], tmpPath = outPath + ".tmp";
    std::ifstream in(seedPath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "make_cloud_db: cannot read the seed \"%s\"; check the path\n", seedPath.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();

    std::remove(tmpPath.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(tmpPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "make_cloud_db: cannot create \"%s\": %s\n", tmpPath.c_str(),
                     db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return 1;
    }
    char* err = nullptr;
    const std::string sql = "BEGIN;\n" + text.str() + "\nCOMMIT;";
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "make_cloud_db: the seed \"%s\" is not valid: %s; fix it and build again\n",
                     seedPath.c_str(), err ? err : "unknown error");
        sqlite3_free(err);
        sqlite3_close(db);
        std::remove(tmpPath.c_str());
        return 1;
    }
    sqlite3_close(db);
    if (std::rename(tmpPath.c_str(), outPath.c_str()) != 0) {
        std::fprintf(stderr, "make_cloud_db: cannot move \"%s\" to \"%s\"\n", tmpPath.c_str(), outPath.c_str());
        std::remove(tmpPath.c_str());
        return 1;
    }
    return 0;
}
