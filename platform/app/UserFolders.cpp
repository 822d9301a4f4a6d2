#include "UserFolders.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {
namespace fs = std::filesystem;

namespace {

std::string Folder(const char* variable, const char* fallback, const std::string& game) {
    // The XDG rules: the variable counts only when it holds an absolute path.
    const char* v = std::getenv(variable);
    if (v && v[0] == '/') return (fs::path(v) / game).string();
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    return (fs::path(home) / fallback / game).string();
}

} // namespace

std::string UserFolders::State(const std::string& game) { return Folder("XDG_STATE_HOME", ".local/state", game); }
std::string UserFolders::Config(const std::string& game) { return Folder("XDG_CONFIG_HOME", ".config", game); }

bool UserFolders::Make(const std::string& folder, std::string& error) {
    if (folder.empty()) {
        error = "no folder for the player's files (HOME is not set)";
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        error = folder + ": " + (ec ? ec.message() : std::string("not a folder"));
        return false;
    }
    return true;
}

bool UserFolders::Read(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        error = path + ": is a folder, not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // Read in pieces up to the bound, so that a device or a pipe that never ends (/dev/zero)
    // is refused instead of taking every byte of memory.
    std::string all;
    char piece[65536];
    while (in.read(piece, sizeof piece) || in.gcount() > 0) {
        all.append(piece, static_cast<size_t>(in.gcount()));
        if (all.size() > kMaxRead) {
            error = path + ": larger than " + std::to_string(kMaxRead >> 20) + " MB, which no file of the game is";
            return false;
        }
    }
    if (in.bad()) {
        error = path + ": could not be read";
        return false;
    }
    text = std::move(all);
    return true;
}

bool UserFolders::Write(const std::string& path, const std::string& text, std::string& error) {
    const std::string temp = path + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = temp + ": " + std::strerror(errno);
            return false;
        }
        out << text;
        out.flush();
        if (!out) {
            error = temp + ": could not be written";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        error = path + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    PersistUserFiles();
    return true;
}

std::vector<std::string> UserFolders::Files(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const bool temporary = name.size() > 4 && name.compare(name.size() - 4, 4, ".new") == 0;
        if (it->is_regular_file(ec) && name.rfind(prefix, 0) == 0 && !temporary) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void UserFolders::KeepNewest(const std::string& folder, const std::string& prefix, size_t keep) {
    std::vector<std::string> names = Files(folder, prefix);
    std::error_code ec;
    for (size_t i = 0; i + keep < names.size(); ++i) fs::remove(fs::path(folder) / names[i], ec);
}

// ---- files written as they go -----------------------------------------------------------

bool AppendFile::Create(const std::string& path, const std::string& text, std::string& error) {
    Close();
    // Whole first (through a temporary file), then opened for adding.
    if (!UserFolders::Write(path, text, error)) return false;
    file_ = std::fopen(path.c_str(), "ab");
    if (!file_) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    return true;
}

void AppendFile::Add(const std::string& text) {
    if (!file_) return;
    std::fwrite(text.data(), 1, text.size(), file_);
    dirty_ = true;
}

void AppendFile::Flush() {
    if (!file_ || !dirty_) return;
    std::fflush(file_);
    dirty_ = false;
    PersistUserFiles();
}

void AppendFile::Close() {
    if (!file_) return;
    Flush();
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
