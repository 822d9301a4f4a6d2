// --headless --monkey: random taps with the table's invariants checked every frame. With
// --jobs N the rounds are shared out over N child processes (the game's state is one per
// process), each with a seed of its own; the counts are added up into one line.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Tools.h"
#include "ToolsMonkey.h"
#include "platform/log/Log.h"

namespace {

// Cuts need a record to cut: without --record each job keeps its own in the temporary folder.
std::string CutRecord(const tools::MonkeyOptions& o) {
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    // The process id keeps jobs running at once from sharing a file, even on equal seeds: seed 7
    // in process 4321 gives scrow-monkey-7-4321.txt. If the temporary folder can't be found, the
    // file goes in the current one.
    return ((ec ? std::filesystem::path(".") : dir) /
            ("scrow-monkey-" + std::to_string(o.seed) + "-" + std::to_string(::getpid()) + ".txt"))
        .string();
}

// Takes the options by value, so the temporary record name set here stays out of the caller's
// copy, and PrintReplay still sees an empty record and suggests --record FILE.
tools::MonkeyResult Run(tools::MonkeyOptions o) {
    eng::Log::SetEcho(false);
    eng::Log::SetKeep(2000);
    std::string own;
    // A non-empty own marks the record as made here, so only that one is removed below; a file the
    // user named stays.
    if (o.cuts && o.record.empty()) o.record = own = CutRecord(o);
    tools::MonkeyResult r = tools::RunMonkey(o);
    if (!own.empty()) {
        std::error_code ec;
        std::filesystem::remove(own, ec);
    }
    return r;
}

// A job's result, through a pipe: the counts on one line, then the violation.
std::string Encode(const tools::MonkeyResult& r) {
    char buf[256];
    // Decode reads these 15 fields in this same order, so the two formats must change together. 17
    // significant digits bring the double back exactly.
    std::snprintf(buf, sizeof buf, "%d %d %lld %d %d %d %lld %lld %d %d %d %d %.17g %d %d\n", r.ok ? 1 : 0, r.round,
                  static_cast<long long>(r.frame), r.rounds, r.rounds2, r.rounds4, static_cast<long long>(r.frames),
                  static_cast<long long>(r.skipped), r.taps, r.answers, r.scrowCalls, r.deckEnds, r.gameSeconds,
                  r.turns, r.cuts);
    return buf + r.violation;
}

// Returns false if the count line is incomplete; r may then be partly filled, so the caller must
// drop it.
bool Decode(const std::string& text, tools::MonkeyResult& r) {
    const size_t eol = text.find('\n');
    if (eol == std::string::npos) return false;
    int ok = 0;
    // sscanf needs exact long long targets for %lld, so these are read into locals and then
    // assigned to the fields.
    long long frame = 0, frames = 0, skipped = 0;
    if (std::sscanf(text.c_str(), "%d %d %lld %d %d %d %lld %lld %d %d %d %d %lg %d %d", &ok, &r.round, &frame,
                    &r.rounds, &r.rounds2, &r.rounds4, &frames, &skipped, &r.taps, &r.answers, &r.scrowCalls,
                    &r.deckEnds, &r.gameSeconds, &r.turns, &r.cuts) != 15)
        return false;
    r.ok = ok != 0;
    r.frame = frame;
    r.frames = frames;
    r.skipped = skipped;
    // Everything after the first newline is the violation, further newlines included; with nothing
    // after it, substr gives an empty string.
    r.violation = text.substr(eol + 1);
    return true;
}

// Asks for r.round rounds, so the replay runs just up to the failing round. With players at 0 no
// --players is printed.
void PrintReplay(const tools::MonkeyResult& r, const tools::MonkeyOptions& o) {
    std::printf("monkey: to see it again: scrow --headless --monkey --rounds %d --seed %llu%s%s%s%s\n", r.round,
                static_cast<unsigned long long>(o.seed),
                o.players ? (o.players == 2 ? " --players 2" : " --players 4") : "", o.turns ? " --turns" : "",
                o.cuts ? " --continue" : "", o.record.empty() ? " --record FILE (FILE then replays it)" : "");
}

} // namespace

int RunMonkeyTool(const Options& options) {
    tools::MonkeyOptions o;
    o.seed = options.seed;
    o.rounds = options.rounds;
    o.players = options.players;
    o.record = options.record;
    o.turns = options.monkeyTurns;
    o.cuts = options.monkeyCuts;
    if (options.jobs <= 1) {
        const tools::MonkeyResult r = Run(o);
        std::printf("%s\n", tools::Describe(r, o.seed).c_str());
        if (!r.ok) PrintReplay(r, o);
        if (!o.record.empty() && r.recordError.empty() && !r.ok)
            std::printf("monkey: the match of the violation is recorded in %s (scrow --replay %s plays it in the window)\n",
                        o.record.c_str(), o.record.c_str());
        if (!r.recordError.empty()) std::fprintf(stderr, "scrow: --record: %s\n", r.recordError.c_str());
        return r.ok ? 0 : 1;
    }

    // Nothing has started yet (no table, no service thread), so each child begins clean.
    const std::vector<tools::MonkeyOptions> parts = tools::SplitMonkey(o, options.jobs);
    // fd is the read end of the job's pipe, held by the parent.
    struct Child {
        pid_t pid = -1;
        int fd = -1;
    };
    std::vector<Child> children;
    // Text still buffered here would be copied into each child by fork.
    std::fflush(stdout);
    for (const tools::MonkeyOptions& part : parts) {
        int fds[2];
        if (::pipe(fds) != 0) {
            std::perror("scrow: --jobs cannot make a pipe");
            return 2;
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            std::perror("scrow: --jobs cannot start a process");
            return 2;
        }
        if (pid == 0) {
            ::close(fds[0]);
            const std::string out = Encode(Run(part));
            // write may take only part of the text, so go on from where it stopped. If the count
            // line is cut short, Decode rejects it in the parent.
            for (size_t at = 0; at < out.size();) {
                const ssize_t n = ::write(fds[1], out.data() + at, out.size() - at);
                if (n <= 0) break;
                at += static_cast<size_t>(n);
            }
            ::close(fds[1]);
            ::_exit(0);
        }
        ::close(fds[1]);
        // The parent's write end is already closed: left open, it would keep the read loop below
        // from ever seeing end of file.
        children.push_back({pid, fds[0]});
    }

    tools::MonkeyResult total;
    int code = 0;
    // children[j] matches parts[j], since a failed pipe or fork has already returned.
    for (size_t j = 0; j < children.size(); ++j) {
        std::string text;
        char buf[4096];
        // Read to the end before waitpid: a child with more text than the pipe holds blocks in
        // write until it is drained, so waiting first could hang both.
        for (ssize_t n; (n = ::read(children[j].fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
        ::close(children[j].fd);
        int status = 0;
        ::waitpid(children[j].pid, &status, 0);
        tools::MonkeyResult r;
        // The order matters: the exit status means something only after a normal exit, and the
        // text is decoded only after status 0.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !Decode(text, r)) {
            std::printf("monkey: job %zu (seed %llu, %d rounds) ended without a result (%s); run it alone: scrow "
                        "--headless --monkey --rounds %d --seed %llu\n",
                        j + 1, static_cast<unsigned long long>(parts[j].seed), parts[j].rounds,
                        WIFSIGNALED(status) ? "killed by a signal" : "exit status", parts[j].rounds,
                        static_cast<unsigned long long>(parts[j].seed));
            // One lost job fails the whole run, but the remaining ones are still read and reaped.
            code = 1;
            continue;
        }
        if (!r.ok) {
            // The job's own seed replays it alone.
            std::printf("%s\n", tools::Describe(r, parts[j].seed).c_str());
            PrintReplay(r, parts[j]);
            code = 1;
        }
        tools::AddCounts(total, r);
    }
    // The summed line appears only when every job passed; otherwise the lines above stand alone.
    if (code == 0) std::printf("%s\n", tools::Describe(total, o.seed, static_cast<int>(parts.size())).c_str());
    return code;
}
