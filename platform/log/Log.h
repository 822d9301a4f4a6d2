#pragma once
// Information and error logs: single lines, safe to write from any thread. Whatever a call
// is handed is written as one line (see OneLine).
// Every line is kept in memory (tests read it back) and, when echo is on,
// written to standard output as "I <text>" or "E <text>" in the order written.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

struct LogLine {
    bool error = false;
    std::string text;
};

// What a one-line message quotes of its input: at most `length` bytes of `s` (ending in
// "..." when cut), control characters and bytes that are not valid UTF-8 shown as '?', never
// cutting a character in two. So a message stays one short line whatever it was given.
// Paths and environment values quote up to kPathLength.
inline constexpr size_t kClipLength = 80;
inline constexpr size_t kPathLength = 160;
std::string Clip(const std::string& s, size_t length = kClipLength);
// The text as one line: printable text and valid UTF-8 as they are; line breaks, tabs,
// other control bytes and bytes that are not UTF-8 written as \n, \r, \t, \xHH. Every log
// line goes through it.
std::string OneLine(const std::string& text);

class Log {
public:
    static void Info(const std::string& text);
    static void Error(const std::string& text);
    // An error line written only the first time `key` is given in this run (a fault that
    // would otherwise repeat every frame).
    static void ErrorOnce(const std::string& key, const std::string& text);

    // Lines written since the last Clear(), in order.
    static std::vector<LogLine> Lines();
    static std::vector<std::string> InfoLines();
    static std::vector<std::string> ErrorLines();
    // How many lines have been written since the last Clear(), kept or not, and the kept
    // ones written after the first `count` of them: a reader that waits for new lines
    // counts on these, not on the kept log's size (it stops growing once it is full).
    static uint64_t Written();
    static std::vector<LogLine> LinesSince(uint64_t count);
    static void Clear();
    // When on, each line is also printed to stdout as it is written.
    static void SetEcho(bool on);
    // Keep at most this many lines in memory (long headless runs); 0 = no limit.
    static void SetKeep(size_t maxLines);

private:
    static void Write(bool error, const std::string& text);
};

} // namespace eng
