#pragma once
// The folders where a game keeps its player's files, by the XDG rules a desktop uses (a
// phone's app has folders of its own that SDL names; this build runs on desktops):
//   state (replays, logs):  $XDG_STATE_HOME/<game>,  else ~/.local/state/<game>
//   config (settings):      $XDG_CONFIG_HOME/<game>, else ~/.config/<game>
// and small helpers to read and write whole files there. Every message names its file
// through Clip (one short line, whatever the path holds).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class UserFolders {
public:
    // The folder's path (not made yet); empty when neither the variable nor HOME is set.
    static std::string State(const std::string& game);
    static std::string Config(const std::string& game);
    // Why State/Config are empty, for a message.
    static constexpr const char* kNoFolder = "no folder for the player's files (HOME is not set; set HOME or XDG_STATE_HOME)";

    // Makes the folder and those above it; false with the reason in `error`.
    static bool Make(const std::string& folder, std::string& error);

    // "" when `path` is a file or is not there; else what it is instead ("is a folder, not a
    // file", "is a pipe, not a file", a socket, a device). Every reader asks before it opens
    // a file: opening a pipe waits for a writer for ever.
    static std::string NotAFile(const std::string& path);
    // The whole file; false with the reason when it cannot be read, is not a file, or goes on
    // past kMaxRead.
    static constexpr size_t kMaxRead = 16u << 20;
    static bool Read(const std::string& path, std::string& text, std::string& error);
    // Replaces the file through a temporary file of this writer's own (made new, never through
    // a link), renamed over the old one, so a crash never leaves half a file. A failed write
    // leaves no temporary file behind; a full disk says "no space left".
    static bool Write(const std::string& path, const std::string& text, std::string& error);
    // Writes a new file named `stem` + `ext` in `folder`, never over another one: when that
    // name is taken (another instance of the game, the same second) it is `stem`-2 `ext`,
    // -3 and so on. The path written goes into `path`.
    static bool WriteNew(const std::string& folder, const std::string& stem, const std::string& ext,
                         const std::string& text, std::string& path, std::string& error);

    // The folder's files that `ours` accepts by name: plain files only (a link or a folder
    // of that name is not ours), oldest first: by `earlier` when given (what their names
    // say, which a clock set wrong or a copied file's time cannot change), else by the time
    // they were last written; then by name.
    using Earlier = std::function<bool(const std::string&, const std::string&)>;
    static std::vector<std::string> Files(const std::string& folder, const std::function<bool(const std::string&)>& ours,
                                          const Earlier& earlier = nullptr);
    // Removes the oldest of those files until `keep` are left, passing over the ones `spare`
    // says to keep whatever their age.
    static void KeepNewest(const std::string& folder, const std::function<bool(const std::string&)>& ours, size_t keep,
                           const std::function<bool(const std::string&)>& spare, const Earlier& earlier = nullptr);

    // Renames a file aside as `path` + `suffix`, or `suffix`-2, -3 ... when that name is taken,
    // so an earlier copy is never replaced. The new name, or "" when it could not be moved.
    static std::string SetAside(const std::string& path, const std::string& suffix);
    // Removes the temporary files (Write's `.NAME.PID-N.new`) that a process which is no
    // longer running left in `folder` when it was killed mid-write.
    static void RemoveStaleTemporaries(const std::string& folder);
    // A file-size limit (RLIMIT_FSIZE) is a write error like a full disk, not the end of the
    // process: SIGXFSZ is ignored, the write fails with EFBIG and is reported.
    static void TakeLimitsAsWriteErrors();

    // Tests: the next writes fail with this errno (0: writes as they are) after their
    // temporary file is made, as a full disk (ENOSPC) does.
    static void FailWritesWith(int error);
};

// An exclusive lock on `folder`'s lock file (`.lock`), held while the object lives: two
// copies of the game that read, change and write one file take turns. Waits for the other
// copy (which holds it only for a read and a write). Without a lock (a folder that cannot
// take the file) the holder goes on unlocked.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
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
    // UserFolders::WriteNew, then kept open for adding.
    bool CreateNew(const std::string& folder, const std::string& stem, const std::string& ext, const std::string& text,
                   std::string& error);
    // Keeps a file just written (UserFolders::WriteNew) open for adding.
    bool Reopen(const std::string& path, std::string& error);
    // With `exclusive`, Create and Reopen hold the file for this writer alone (flock) as long
    // as it is open: a second writer is refused with kHeldElsewhere. (Create locks the new
    // file before it takes the old one's name, so nobody else can take it in between.)
    static constexpr const char* kHeldElsewhere = "held by another copy of the game";
    bool exclusive = false;
    // Whether another process holds `path` open for writing (exclusive).
    static bool HeldElsewhere(const std::string& path);
    // Whether the file open here is still the one at its path (not renamed, deleted or
    // replaced since); when it is not, says so in error() and stops writing.
    bool StillThere();
    void Add(const std::string& text);
    // Hands what was added to the system (and, in a browser, to the page's storage).
    void Flush();
    void Close();
    bool open() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }
    // Why the file could not take what was added (a full disk): from then on nothing more is
    // added, so the file holds what was written before and at most one line cut short.
    const std::string& error() const { return error_; }

private:
    void Fail();

    bool Adopt(int fd, const std::string& path, std::string& error);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string error_;
    bool dirty_ = false;
};

// In a browser the player's folders live in the page's storage: this writes what changed
// there (a page can be closed at any time). Elsewhere it does nothing.
void PersistUserFiles();

} // namespace eng
