// The rooms document's fields from any bytes, as the cloud service could answer them: the
// log's lines stay one line each with no control byte, and the panel's text one short line.
// The bytes are fields "name\0value\0name\0value..."; a value starting with '#' is a number.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzCheck.h"
#include "OnlineMenu.h"
#include "platform/cloud/Cloud.h"
#include "platform/log/Log.h"

namespace {

// Aborting is how a broken rule reaches the fuzzer, which keeps the input that caused it. At most
// 600 bytes of the text are printed.
void Check(bool ok, const char* what, const std::string& text) {
    if (ok) return;
    std::fprintf(stderr, "rooms document: %s: %.600s\n", what, text.c_str());
    std::abort();
}

bool Controls(const std::string& s) {
    // Read as unsigned, or UTF-8 bytes from 0x80 up could turn negative and count as below 0x20.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

size_t Characters(const std::string& s) {
    size_t n = 0;
    // UTF-8 continuation bytes look like 10xxxxxx and are skipped: "é" is C3 A9, of which only C3
    // counts, giving 1.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetKeep(64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = fuzz::Text(data, size);
    eng::cloud::MapFieldValue fields;
    size_t at = 0;
    // Each pass takes a name and its value and moves at least one byte on. "a\0#5\0b" gives a = 5,
    // then b with an empty value because the bytes end after the name.
    while (at < bytes.size()) {
        size_t end = bytes.find('\0', at);
        const std::string name = bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? bytes.size() : end + 1;
        end = bytes.find('\0', at);
        const std::string value = at < bytes.size() ? bytes.substr(at, end == std::string::npos ? std::string::npos : end - at) : "";
        at = end == std::string::npos ? bytes.size() : end + 1;
        // A '#' with no digits after it gives 0; a repeated name overwrites the earlier field.
        fields[name] = !value.empty() && value[0] == '#' ? eng::cloud::FieldValue::Integer(std::atoll(value.c_str() + 1))
                                                         : eng::cloud::FieldValue::Text(value);
    }
    // Drops the previous input's lines, so that a failure below belongs to this input.
    eng::Log::Clear();
    const std::string panel =
        OnlineMenu::ReadFirstDocument(eng::cloud::QuerySnapshot({eng::cloud::DocumentSnapshot("room", fields)}));
    Check(!Controls(panel) && Characters(panel) <= OnlineMenu::kPanelLength, "the panel's text is not one short line", panel);
    // Clipping to the full length has nothing to shorten, so a difference means the bytes
    // themselves were changed.
    Check(eng::Clip(panel, panel.size()) == panel, "the panel's text is not UTF-8", panel);
    for (const eng::LogLine& line : eng::Log::Lines()) {
        Check(!Controls(line.text), "a log line holds a control byte", line.text);
        Check(eng::Clip(line.text, line.text.size()) == line.text, "a log line is not UTF-8", line.text);
    }
    return 0;
}
