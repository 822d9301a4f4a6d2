// --headless --monkey: random taps with the table's invariants checked every frame.
#include <cstdio>

#include "Tools.h"
#include "ToolsMonkey.h"
#include "platform/log/Log.h"

int RunMonkeyTool(const Options& options) {
    eng::Log::SetEcho(false);
    eng::Log::SetKeep(2000);
    tools::MonkeyOptions o;
    o.seed = options.seed;
    o.rounds = options.rounds;
    o.players = options.players;
    const tools::MonkeyResult r = tools::RunMonkey(o);
    std::printf("%s\n", tools::Describe(r, o.seed).c_str());
    if (!r.ok)
        std::printf("monkey: to see it again: scrow --headless --monkey --rounds %d --seed %llu%s\n", r.round,
                    static_cast<unsigned long long>(o.seed),
                    o.players ? (o.players == 2 ? " --players 2" : " --players 4") : "");
    return r.ok ? 0 : 1;
}
