// The table modes of scrow-server: one room's table on standard input and output (the server
// starts one such process per room in play), and a room's record played again.
#include "TableMain.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "RoomTable.h"

namespace room {

namespace {

// Lines from a file descriptor, read as they come.
class LineInput {
public:
    explicit LineInput(int fd) : fd_(fd) {}
    bool Next(std::string& line) {
        for (;;) {
            const size_t nl = buf_.find('\n');
            if (nl != std::string::npos) {
                line = buf_.substr(0, nl);
                buf_.erase(0, nl + 1);
                return true;
            }
            if (eof_ || !Fill(true)) return false;
        }
    }
    bool Ready() {
        if (buf_.find('\n') != std::string::npos) return true;
        if (eof_) return true; // the next Next() reports the end
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) return false;
        Fill(false);
        return buf_.find('\n') != std::string::npos || eof_;
    }

private:
    bool Fill(bool) {
        char chunk[4096];
        const ssize_t n = read(fd_, chunk, sizeof chunk);
        if (n <= 0) {
            eof_ = true;
            return false;
        }
        buf_.append(chunk, static_cast<size_t>(n));
        // A line longer than any move is cut off: the server never sends one.
        if (buf_.size() > 1 << 16) buf_.clear();
        return true;
    }
    int fd_;
    std::string buf_;
    bool eof_ = false;
};

std::string ReadAll(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot open " + path;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    if (text.size() > (16u << 20)) return path + " is over 16 MB: no room record is that long";
    return "";
}

// A room's record has one writer. The table of a server killed a moment ago may still be
// finishing its last move when the restarted server's table opens the same record, so each
// table holds a lock on its record for its whole life and a new one waits for the old one to
// be gone (it ends as soon as its server's pipe is closed): a few seconds at the most.
void LockRecord(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return; // opening it to write says why below
    for (int i = 0; i < 250; ++i) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return;
        usleep(20000);
    }
    std::fprintf(stderr, "scrow-server: %s: another table still holds this record; going on without it\n", path.c_str());
}

} // namespace

int RunTable(const TableSetup& setup, const std::string& recordPath) {
    std::vector<std::string> recorded;
    TableSetup s = setup;
    std::FILE* record = nullptr;
    if (!recordPath.empty()) {
        LockRecord(recordPath);
        std::string text;
        if (ReadAll(recordPath, text).empty() && !text.empty()) {
            // A room resumed after a restart: its table is played again from its record.
            const std::string why = ReadRecord(text, s, recorded);
            if (!why.empty()) {
                std::fprintf(stderr, "scrow-server: %s: %s\n", recordPath.c_str(), why.c_str());
                return 2;
            }
            record = std::fopen(recordPath.c_str(), "a");
        } else {
            record = std::fopen(recordPath.c_str(), "w");
            if (record) std::fputs(RecordHeader(s).c_str(), record);
        }
        if (!record) {
            std::fprintf(stderr, "scrow-server: cannot write the room's record %s\n", recordPath.c_str());
            return 2;
        }
        std::fflush(record);
    }
    LineInput input(0);
    TableIo io;
    io.next = [&](std::string& line) { return input.Next(line); };
    io.ready = [&] { return input.Ready(); };
    io.out = [](const std::string& line) {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    io.record = [&](const std::string& line) {
        if (!record) return;
        std::fputs(line.c_str(), record);
        std::fputc('\n', record);
        std::fflush(record); // the server may be stopped at any moment
    };
    const std::string fault = PlayTable(s, io, nullptr, recorded);
    if (record) {
        if (fault.empty()) std::fputs("end\n", record);
        std::fclose(record);
    }
    if (!fault.empty()) {
        std::fprintf(stderr, "scrow-server: table: %s\n", fault.c_str());
        return 1;
    }
    return 0;
}

int RunReplay(const std::string& path) {
    std::string text;
    std::string why = ReadAll(path, text);
    TableSetup setup;
    std::vector<std::string> lines;
    if (why.empty()) why = ReadRecord(text, setup, lines);
    if (why.empty() && !lines.empty() && lines.back() == "end") lines.pop_back();
    if (!why.empty()) {
        std::fprintf(stderr, "scrow-server: %s: %s\n", path.c_str(), why.c_str());
        return 2;
    }
    // Played again from the record alone: once its lines run out, the players are away and
    // the room's level plays their seats (so an unfinished match ends too).
    const size_t recordedLines = lines.size();
    for (int s : setup.remote) lines.push_back("999999999999 away " + std::to_string(s));
    TableIo io;
    io.next = [](std::string&) { return false; };
    io.ready = [] { return false; };
    io.out = [](const std::string&) {};
    std::vector<std::vector<int>> scores;
    const std::string fault = PlayTable(setup, io, &scores, lines);
    if (!fault.empty()) {
        std::fprintf(stderr, "scrow-server: %s: %s\n", path.c_str(), fault.c_str());
        return 1;
    }
    std::printf("Room record: %d players, seed %llu, %zu moves recorded\n", setup.players,
                static_cast<unsigned long long>(setup.seed), recordedLines);
    std::vector<int> totals(static_cast<size_t>(setup.players), 0);
    for (size_t r = 0; r < scores.size(); ++r) {
        std::printf("Round %zu:", r + 1);
        for (size_t s = 0; s < scores[r].size(); ++s) {
            std::printf(" %d", scores[r][s]);
            if (s < totals.size()) totals[s] += scores[r][s];
        }
        std::printf("\n");
    }
    std::printf("Total:");
    for (int t : totals) std::printf(" %d", t);
    std::printf("\n");
    return 0;
}

} // namespace room
