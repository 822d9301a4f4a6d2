#pragma once
// The folders where a game keeps its player's files, by the XDG rules a desktop uses (a
// phone's app has folders of its own that SDL names; this build runs on desktops):
//   state (replays, logs):  $XDG_STATE_HOME/<game>,  else ~/.local/state/<game>
//   config (settings):      $XDG_CONFIG_HOME/<game>, else ~/.config/<game>
// and small helpers to read and write whole files there.
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace eng {

class UserFolders {
public:
    // The folder's path (not made yet); empty when neither the variable nor HOME is set.
    static std::string State(const std::string& game);
    static std::string Config(const std::string& game);

    // Makes the folder and those above it; false with the reason in `error`.
    static bool Make(const std::string& folder, std::string& error);
    // The whole file; false with the reason when it cannot be read, is a folder, or goes on
    // past kMaxRead (a device or a pipe that never ends).
    static constexpr size_t kMaxRead = 16u << 20;
    static bool Read(const std::string& path, std::string& text, std::string& error);
    // Writes through a temporary file renamed over the old one, so a crash never leaves half a file.
    static bool Write(const std::string& path, const std::string& text, std::string& error);
    // The names of the folder's files that start with `prefix`, sorted; then removes all but
    // the last `keep` of them.
    static std::vector<std::string> Files(const std::string& folder, const std::string& prefix);
    static void KeepNewest(const std::string& folder, const std::string& prefix, size_t keep);
};

// A file written as it goes: lines are added to its end and reach the disk at each Flush,
// so a process killed at any moment leaves every flushed line, and at worst half of the one
// it was writing.
class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile() { Close(); }
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;
    // Starts the file with `text` (replacing what was there) and keeps it open for adding;
    // false with the reason in `error`.
    bool Create(const std::string& path, const std::string& text, std::string& error);
    void Add(const std::string& text);
    // Hands what was added to the system (and, in a browser, to the page's storage).
    void Flush();
    void Close();
    bool open() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    bool dirty_ = false;
};

// In a browser the player's folders live in the page's storage: this writes what changed
// there (a page can be closed at any time). Elsewhere it does nothing.
void PersistUserFiles();

} // namespace eng
