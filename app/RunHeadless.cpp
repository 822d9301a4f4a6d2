// The game without a window: the real engine and scenes, nothing drawn, no sound, log lines
// echoed to stdout, frames of 1/60 s of game time as fast as the machine goes.
#include <cmath>
#include <cstdio>

#include "GameScenes.h"
#include "Launch.h"
#include "Matches.h"
#include "Probes.h"
#include "Run.h"
#include "ToolsText.h"
#include "platform/app/Engine.h"
#include "platform/app/MainThread.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/Renderer.h"
#include "platform/screen/Screen.h"

int RunHeadless(const Options& options) {
    if (!options.replay.empty()) return RunHeadlessReplay(options);
    eng::Log::SetEcho(true);
    // The same run gives the same log: service answers land in the frame after the request.
    eng::MainThread::SetLockstep(true);
    eng::Engine engine;
    eng::NullRenderer renderer;
    engine.SetRenderer(&renderer);
    RegisterGameScenes(engine);
    if (!engine.HasScene(options.scene)) {
        std::fprintf(stderr, "scrow: there is no scene '%s'; the scenes are Menu, GameLevel, GameLevel-2, ScoreScene\n",
                     tools::Clip(options.scene).c_str());
        return 2;
    }
    // Headless runs repeat themselves: seed 1 unless --seed says otherwise.
    eng::Random::Seed(options.seed);
    engine.LoadSceneNow(options.scene);
    ApplyBotsOption(options);
    StartRequestedMatch(options);
    Probes probes(options, [](glm::vec2 p) { return p; });

    const double dt = 1.0 / 60.0;
    const long long frames = std::llround(options.seconds / dt);
    for (long long i = 0; i < frames && !eng::Application::quitRequested(); ++i) {
        engine.Frame(dt);
        probes.AfterFrame();
    }
    return 0;
}
