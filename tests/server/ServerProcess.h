#pragma once
// scrow-server started for a test: on a free port, its records in a folder of its own,
// stopped (and the folder removed) at the end.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testserver {

// scrow-server on a free port, its records in a folder of its own; stopped at the end.
class ServerProcess {
public:
    // `folder`: the records of a server that ran before (kept when this one stops).
    explicit ServerProcess(std::vector<std::string> extra = {}, const std::string& folder = "") {
        std::string dir = testing::TempDir() + "scrow-server-test-XXXXXX";
        records = folder.empty() ? std::string(mkdtemp(dir.data())) : folder;
        owns_ = folder.empty();
        std::vector<std::string> args = {SCROW_SERVER, "--port", "0", "--pace", "0", "--records", records};
        args.insert(args.end(), extra.begin(), extra.end());
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        out_ = fdopen(out[0], "r");
        char line[256];
        if (out_ && std::fgets(line, sizeof line, out_)) {
            const std::string l = line;
            const size_t colon = l.rfind(':');
            if (l.rfind("scrow-server: listening on", 0) == 0 && colon != std::string::npos) port = std::stoi(l.substr(colon + 1));
        }
    }
    ~ServerProcess() {
        Stop();
        std::error_code ec;
        if (owns_) std::filesystem::remove_all(records, ec);
    }
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        if (out_) std::fclose(out_);
        out_ = nullptr;
    }
    int port = 0;
    std::string records;
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    bool owns_ = true;
};

} // namespace testserver
