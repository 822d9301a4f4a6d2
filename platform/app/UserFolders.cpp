#include "UserFolders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/log/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {
namespace fs = std::filesystem;

namespace {

std::atomic<int> g_failWrites{0};
std::atomic<unsigned> g_temporaries{0};

std::string Folder(const char* variable, const char* fallback, const std::string& game) {
    // The XDG rules: the variable counts only when it holds an absolute path.
    const char* v = std::getenv(variable);
    if (v && v[0] == '/') return (fs::path(v) / game).string();
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    return (fs::path(home) / fallback / game).string();
}

std::string Named(const std::string& path) { return Clip(path, kPathLength); }

// What a file of this kind is called in a message, or "" for a plain file.
const char* KindOf(mode_t mode) {
    if (S_ISREG(mode)) return "";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a plain file";
}

std::string WhyNot(int error) {
    if (error == ENOSPC || error == EDQUOT) return "no space left on the disk (free some space and try again)";
    if (error == EFBIG)
        return "the file reached the largest size this system lets the game write (a file-size limit: raise it with ulimit -f)";
    return std::strerror(error);
}

// Writes all of `text` to `fd`; false with errno set.
bool WriteAll(int fd, const std::string& text) {
    if (const int fault = g_failWrites.load()) {
        errno = fault;
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A new temporary file beside `path`, this writer's own: hidden (it starts with a dot, so no
// listing of the folder's files takes it for one of them), named by the process and a count,
// made with O_EXCL and O_NOFOLLOW (a file or a link already of that name is never written
// through). Holds the whole text when it returns true.
// Holds `fd` for this process alone without waiting; false when another process holds it.
bool LockNow(int fd) {
#ifdef __EMSCRIPTEN__
    (void)fd;
    return true; // one page, one process
#else
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EINTR) return errno != EWOULDBLOCK;
    }
#endif
}

// With `keep`, the file stays open (and held, LockNow) for writing on, its descriptor there.
bool WriteTemporary(const std::string& path, const std::string& text, std::string& temp, std::string& error,
                    int* keep = nullptr) {
    const fs::path p(path);
    std::string base(1, '.');
    base.append(p.filename().string()).append(1, '.').append(std::to_string(::getpid())).append(1, '-');
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = (p.parent_path() / (base + std::to_string(g_temporaries++) + ".new")).string();
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            error = Named(path) + ": cannot be written: " + WhyNot(errno);
            return false;
        }
        if (keep) LockNow(fd); // a file nobody else has seen yet
        bool ok = WriteAll(fd, text);
        int why = errno;
        if (ok && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) ok = false, why = errno;
        if (keep && ok) {
            *keep = fd;
            return true;
        }
        if (::close(fd) != 0 && ok) ok = false, why = errno;
        if (!ok) {
            ::unlink(temp.c_str());
            error = Named(path) + ": cannot be written: " + WhyNot(why);
            return false;
        }
        return true;
    }
    error = Named(path) + ": cannot be written: no temporary file name is free";
    return false;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether `name` is a temporary file of Write's (".NAME.PID-N.new"); its PID in `pid`.
[[maybe_unused]] bool TemporaryName(const std::string& name, long& pid) {
    const std::string ext = ".new";
    if (name.size() < 8 || name[0] != '.' || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) return false;
    const std::string rest = name.substr(0, name.size() - ext.size()); // .NAME.PID-N
    const size_t dot = rest.rfind('.');
    if (dot == 0 || dot == std::string::npos) return false;
    const std::string tail = rest.substr(dot + 1);
    const size_t dash = tail.find('-');
    if (dash == 0 || dash == std::string::npos || dash + 1 == tail.size() || tail.size() > 24) return false;
    for (size_t i = 0; i < tail.size(); ++i)
        if (i != dash && (tail[i] < '0' || tail[i] > '9')) return false;
    pid = std::stol(tail.substr(0, dash));
    return pid > 0;
}

} // namespace

std::string UserFolders::State(const std::string& game) { return Folder("XDG_STATE_HOME", ".local/state", game); }
std::string UserFolders::Config(const std::string& game) { return Folder("XDG_CONFIG_HOME", ".config", game); }

bool UserFolders::Make(const std::string& folder, std::string& error) {
    if (folder.empty()) {
        error = kNoFolder;
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        error = Named(folder) + ": " + (ec ? ec.message() : std::string("not a folder"));
        return false;
    }
    return true;
}

std::string UserFolders::NotAFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "";
    const char* kind = KindOf(st.st_mode);
    if (!*kind) return "";
    return std::string("is ") + kind + ", not a file";
}

void UserFolders::FailWritesWith(int error) { g_failWrites = error; }

std::string UserFolders::SetAside(const std::string& path, const std::string& suffix) {
    for (int n = 1; n <= 1000; ++n) {
        std::string name = path + suffix;
        if (n > 1) name.append(1, '-').append(std::to_string(n));
        // link() never replaces a file of that name; then the old name goes.
        if (::link(path.c_str(), name.c_str()) == 0) {
            ::unlink(path.c_str());
            return name;
        }
        if (errno == EEXIST) continue;
        if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS || errno == EMLINK) {
            struct stat st {};
            if (::lstat(name.c_str(), &st) == 0) continue;
            if (::rename(path.c_str(), name.c_str()) == 0) return name;
        }
        return "";
    }
    return "";
}

void UserFolders::RemoveStaleTemporaries(const std::string& folder) {
#ifndef __EMSCRIPTEN__
    if (folder.empty()) return;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        long pid = 0;
        if (!TemporaryName(it->path().filename().string(), pid) || pid == ::getpid()) continue;
        std::error_code e;
        if (!fs::is_regular_file(it->symlink_status(e))) continue;
        // Only a process that is gone: one that runs may be writing it now.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove(it->path(), e);
    }
#else
    (void)folder; // the page is the only process
#endif
}

void UserFolders::TakeLimitsAsWriteErrors() {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

FolderLock::FolderLock(const std::string& folder) {
#ifndef __EMSCRIPTEN__
    fd_ = ::open((fs::path(folder) / ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        ::close(fd_);
        fd_ = -1;
        return;
    }
#else
    (void)folder;
#endif
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_); // closing lets go of the lock
}

bool UserFolders::Read(const std::string& path, std::string& text, std::string& error) {
    if (const std::string what = NotAFile(path); !what.empty()) {
        error = Named(path) + ": " + what;
        return false;
    }
    // Without blocking, and checked again once open: what was a file a moment ago may have
    // been swapped for a pipe.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = Named(path) + ": " + std::strerror(errno);
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = Named(path) + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = Named(path) + ": is " + KindOf(st.st_mode) + ", not a file";
        return false;
    }
    // Read in pieces up to the bound, so that a file that is still growing cannot take every
    // byte of memory.
    std::string all;
    char piece[65536];
    for (;;) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Named(path) + ": could not be read (" + std::strerror(errno) + ")";
            return false;
        }
        if (n == 0) break;
        all.append(piece, static_cast<size_t>(n));
        if (all.size() > kMaxRead) {
            error = Named(path) + ": larger than " + std::to_string(kMaxRead >> 20) + " MB, which no file of the game is";
            return false;
        }
    }
    text = std::move(all);
    return true;
}

bool UserFolders::Write(const std::string& path, const std::string& text, std::string& error) {
    std::string temp;
    if (!WriteTemporary(path, text, temp, error)) return false;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = Named(path) + ": cannot be written: " + WhyNot(errno);
        ::unlink(temp.c_str());
        return false;
    }
    PersistUserFiles();
    return true;
}

static bool WriteNewKeeping(const std::string& folder, const std::string& stem, const std::string& ext,
                            const std::string& text, std::string& path, std::string& error, int* keep);

bool UserFolders::WriteNew(const std::string& folder, const std::string& stem, const std::string& ext,
                           const std::string& text, std::string& path, std::string& error) {
    return WriteNewKeeping(folder, stem, ext, text, path, error, nullptr);
}

// WriteNew; with `keep`, the file stays open (and held) for writing on, its descriptor there.
static bool WriteNewKeeping(const std::string& folder, const std::string& stem, const std::string& ext,
                     const std::string& text, std::string& path, std::string& error, int* keep) {
    const std::string first = (fs::path(folder) / (stem + ext)).string();
    std::string temp;
    int fd = -1;
    if (!WriteTemporary(first, text, temp, error, keep ? &fd : nullptr)) return false;
    // The file is held before it has its name: nobody can take it up in between.
    auto kept = [&] {
        if (keep) *keep = fd;
        return true;
    };
    auto lost = [&] {
        if (fd >= 0) ::close(fd);
        return false;
    };
    // link() gives the whole file its name at once and never replaces a file of that name.
    for (int n = 1; n <= 1000; ++n) {
        const std::string name = n == 1 ? first : (fs::path(folder) / (stem + "-" + std::to_string(n) + ext)).string();
        if (::link(temp.c_str(), name.c_str()) == 0) {
            ::unlink(temp.c_str());
            path = name;
            return kept();
        }
        if (errno == EEXIST) continue;
        // A file system without hard links: the name is checked, then renamed to.
        if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS || errno == EMLINK) {
            struct stat st {};
            if (::lstat(name.c_str(), &st) == 0) continue;
            if (::rename(temp.c_str(), name.c_str()) == 0) {
                path = name;
                return kept();
            }
        }
        error = Named(name) + ": cannot be written: " + WhyNot(errno);
        ::unlink(temp.c_str());
        return lost();
    }
    ::unlink(temp.c_str());
    error = Named(first) + ": cannot be written: a thousand files of that name are there already";
    return lost();
}

bool AppendFile::CreateNew(const std::string& folder, const std::string& stem, const std::string& ext,
                           const std::string& text, std::string& error) {
    Close();
    error_.clear();
    std::string path;
    if (!exclusive) return UserFolders::WriteNew(folder, stem, ext, text, path, error) && Reopen(path, error);
    int fd = -1;
    return WriteNewKeeping(folder, stem, ext, text, path, error, &fd) && Adopt(fd, path, error);
}



std::vector<std::string> UserFolders::Files(const std::string& folder, const std::function<bool(const std::string&)>& ours,
                                            const Earlier& earlier) {
    struct Entry {
        fs::file_time_type written;
        std::string name;
    };
    std::vector<Entry> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!ours(name)) continue;
        std::error_code e;
        // The entry itself, not what a link points to: a link is never one of ours.
        if (!fs::is_regular_file(it->symlink_status(e))) continue;
        const auto written = fs::last_write_time(it->path(), e);
        if (!e) found.push_back({written, name});
    }
    if (earlier)
        std::sort(found.begin(), found.end(), [&](const Entry& a, const Entry& b) {
            return earlier(a.name, b.name) || (!earlier(b.name, a.name) && a.name < b.name);
        });
    else
        std::sort(found.begin(), found.end(),
                  [](const Entry& a, const Entry& b) { return a.written != b.written ? a.written < b.written : a.name < b.name; });
    std::vector<std::string> names;
    for (Entry& e : found) names.push_back(std::move(e.name));
    return names;
}

void UserFolders::KeepNewest(const std::string& folder, const std::function<bool(const std::string&)>& ours, size_t keep,
                             const std::function<bool(const std::string&)>& spare, const Earlier& earlier) {
    std::vector<std::string> names = Files(folder, ours, earlier);
    size_t left = names.size();
    std::error_code ec;
    for (const std::string& name : names) {
        if (left <= keep) break;
        if (spare && spare(name)) continue;
        // remove() takes the entry away, never what a link points to.
        if (fs::remove(fs::path(folder) / name, ec)) --left;
    }
}

// ---- files written as they go -----------------------------------------------------------

bool AppendFile::Create(const std::string& path, const std::string& text, std::string& error) {
    Close();
    error_.clear();
    if (!exclusive) {
        // Whole first (through a temporary file), then opened for adding.
        return UserFolders::Write(path, text, error) && Reopen(path, error);
    }
    // The file there now is held while it is replaced, so that two writers cannot both
    // take it up; and it must still be the file at that name once held.
    int old = -1;
    for (int attempt = 0; attempt < 10; ++attempt) {
        old = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (old < 0) break; // nothing there yet (or nothing to hold)
        if (!LockNow(old)) {
            ::close(old);
            error = Named(path) + ": " + kHeldElsewhere;
            return false;
        }
        struct stat held {}, now {};
        if (::fstat(old, &held) == 0 && ::stat(path.c_str(), &now) == 0 && SameFile(held, now)) break;
        ::close(old); // replaced meanwhile: hold the new one
        old = -1;
    }
    std::string temp;
    int fd = -1;
    bool ok = WriteTemporary(path, text, temp, error, &fd);
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = Named(path) + ": cannot be written: " + WhyNot(errno);
        ::unlink(temp.c_str());
        ::close(fd);
        ok = false;
    }
    if (old >= 0) ::close(old);
    return ok && Adopt(fd, path, error);
}

bool AppendFile::Reopen(const std::string& path, std::string& error) {
    Close();
    error_.clear();
    // Not through a link that took the file's place meanwhile: the file itself, or nothing.
    const std::string notFile = UserFolders::NotAFile(path);
    std::error_code ec;
    if (!notFile.empty() || fs::is_symlink(path, ec)) {
        error = Named(path) + ": " + (notFile.empty() ? std::string("is a link, not the file written") : notFile);
        return false;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = Named(path) + ": cannot be written: " + WhyNot(errno);
        return false;
    }
    if (exclusive && !LockNow(fd)) {
        ::close(fd);
        error = Named(path) + ": " + kHeldElsewhere;
        return false;
    }
    return Adopt(fd, path, error);
}

bool AppendFile::Adopt(int fd, const std::string& path, std::string& error) {
    file_ = ::fdopen(fd, "ab");
    if (!file_) {
        error = Named(path) + ": cannot be written: " + WhyNot(errno);
        ::close(fd);
        return false;
    }
    path_ = path;
    PersistUserFiles();
    return true;
}

bool AppendFile::HeldElsewhere(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = !LockNow(fd);
    ::close(fd);
    return held;
}

bool AppendFile::StillThere() {
    if (!file_) return false;
#ifdef __EMSCRIPTEN__
    // In a page the file system is the page's own, and its fstat goes by the name the file was
    // opened under (which a rename leaves behind): no other process can take the file away.
    return true;
#endif
    struct stat mine {}, there {};
    if (::fstat(::fileno(file_), &mine) == 0 && ::lstat(path_.c_str(), &there) == 0 && SameFile(mine, there) &&
        mine.st_nlink > 0)
        return true;
    error_ = Named(path_) + ": was moved, deleted or replaced while it was being written; what came after is not in it";
    std::fclose(file_);
    file_ = nullptr;
    dirty_ = false;
    return false;
}

void AppendFile::Add(const std::string& text) {
    if (!file_) return;
    dirty_ = true;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) Fail();
}

void AppendFile::Flush() {
    if (!file_) return;
    if (!StillThere()) return PersistUserFiles();
    if (!dirty_) return;
    if (std::fflush(file_) != 0) return Fail();
    dirty_ = false;
    PersistUserFiles();
}

void AppendFile::Fail() {
    error_ = Named(path_) + ": cannot be written: " + WhyNot(errno);
    // Nothing after what failed: a later write that fits again would follow half a line.
    std::fclose(file_);
    file_ = nullptr;
    dirty_ = false;
    PersistUserFiles();
}

void AppendFile::Close() {
    if (!file_) return;
    Flush();
    if (!file_) return; // the flush failed and closed it
    std::fclose(file_);
    file_ = nullptr;
}

void PersistUserFiles() {
#ifdef __EMSCRIPTEN__
    // One write to the page's storage at a time; a change made meanwhile asks for another.
    EM_ASM({
        if (typeof Module.scrowPersist === 'function') Module.scrowPersist();
    });
#endif
}

} // namespace eng
