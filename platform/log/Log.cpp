#include "Log.h"

#include <cstddef>
#include <cstdio>
#include <deque>
#include <set>

namespace eng {
namespace {
std::mutex g_mutex;
std::deque<LogLine> g_lines;
bool g_echo = false;
size_t g_keep = 0;
std::set<std::string> g_reported; // keys of ErrorOnce
uint64_t g_written = 0;
} // namespace

void Log::Info(const std::string& text) { Write(false, text); }
void Log::Error(const std::string& text) { Write(true, text); }

void Log::ErrorOnce(const std::string& key, const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_reported.insert(key).second) return;
    }
    Write(true, text);
}

void Log::Write(bool error, const std::string& text) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lines.push_back({error, text});
    ++g_written;
    if (g_keep && g_lines.size() > g_keep) g_lines.pop_front();
    if (g_echo) {
        std::fputs(error ? "E " : "I ", stdout);
        std::fputs(text.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

std::vector<LogLine> Log::Lines() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return {g_lines.begin(), g_lines.end()};
}

std::vector<std::string> Log::InfoLines() {
    std::vector<std::string> out;
    for (auto& l : Lines())
        if (!l.error) out.push_back(l.text);
    return out;
}

std::vector<std::string> Log::ErrorLines() {
    std::vector<std::string> out;
    for (auto& l : Lines())
        if (l.error) out.push_back(l.text);
    return out;
}

uint64_t Log::Written() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_written;
}

std::vector<LogLine> Log::LinesSince(uint64_t count) {
    std::lock_guard<std::mutex> lock(g_mutex);
    const uint64_t first = g_written - g_lines.size(); // the number of the oldest kept line
    const size_t skip = count > first ? static_cast<size_t>(count - first) : 0;
    if (skip >= g_lines.size()) return {};
    return {g_lines.begin() + static_cast<std::ptrdiff_t>(skip), g_lines.end()};
}

void Log::Clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lines.clear();
    g_written = 0;
}

void Log::SetEcho(bool on) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_echo = on;
}

void Log::SetKeep(size_t maxLines) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_keep = maxLines;
}

std::string Clip(const std::string& s) {
    std::string out;
    size_t i = 0;
    for (; i < s.size() && out.size() < kClipLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
    }
    if (i == s.size()) return out;
    // Back to the start of a UTF-8 sequence, so the cut never splits a character (the bytes
    // of `out` are those of `s`, one for one).
    size_t cut = i;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
    return out + "...";
}

} // namespace eng
