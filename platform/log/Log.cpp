#include "Log.h"

#include <cstddef>
#include <cstdio>
#include <deque>
#include <set>
#include <string>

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

namespace {

// The length of the UTF-8 sequence at s[i] when it is a whole, valid one; 0 when it is not.
size_t Utf8At(const std::string& s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    size_t n = 0;
    uint32_t v = 0;
    if ((c & 0xE0) == 0xC0) n = 2, v = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) n = 3, v = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) n = 4, v = c & 0x07;
    else return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) return 0;
        v = (v << 6) | (d & 0x3F);
    }
    // No overlong forms, no surrogates, nothing past U+10FFFF; the C1 controls (U+0080 to
    // U+009F) are control characters too.
    static const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < least[n] || (v >= 0xD800 && v <= 0xDFFF) || v > 0x10FFFF || (v >= 0x80 && v <= 0x9F)) return 0;
    return n;
}

bool Plain(unsigned char c) { return c >= 0x20 && c < 0x7f; }

} // namespace

std::string OneLine(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && Plain(static_cast<unsigned char>(text[i]))) ++i;
    if (i == text.size()) return text; // the usual case: printable ASCII
    static const char* kHex = "0123456789abcdef";
    std::string out(text, 0, i);
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t n = Plain(c) ? 1 : c >= 0x80 ? Utf8At(text, i) : 0;
        if (n) {
            out.append(text, i, n);
            i += n;
            continue;
        }
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
        ++i;
    }
    return out;
}

void Log::Write(bool error, const std::string& raw) {
    // One call, one line: what the text holds (a document's field, a file's name) can never
    // start a line of its own or reach the terminal as a control sequence.
    const std::string text = OneLine(raw);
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

std::string Clip(const std::string& s, size_t length) {
    // Byte for byte, or '?' for a byte that is a control character or not part of a valid
    // UTF-8 sequence; whole characters only, so the cut never splits one in two.
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = Plain(c) ? 1 : c >= 0x80 ? Utf8At(s, i) : 0;
        if (out.size() + (n ? n : 1) > length) break;
        if (n) out.append(s, i, n);
        else out += '?';
        i += n ? n : 1;
    }
    return i < s.size() ? out + "..." : out;
}

} // namespace eng
