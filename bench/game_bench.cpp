// Headless benchmarks of the game: what one frame of a table costs mid-round (logic, physics,
// clips), how many auto-played matches one core plays a second, and how the trigger pass and
// the pointer ray grow with the number of cards.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "ToolsAutoPlayer.h"
#include "ToolsMatch.h"
#include "ToolsGame.h"
#include "platform/app/Engine.h"
#include "platform/app/MainThread.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/screen/Screen.h"

namespace {

void Quiet() {
    eng::Log::SetEcho(false);
    eng::Log::SetKeep(1000);
    eng::MainThread::SetLockstep(true);
}

// One frame of a table while the auto-player and the bots play; between rounds the menus and
// the score screen are crossed with the clock stopped, so only table frames are timed.
void BM_TableFrame(benchmark::State& state) {
    Quiet();
    const int players = static_cast<int>(state.range(0));
    eng::Random::Seed(7);
    tools::Game table;
    table.engine.SetNeverDrawn(); // as --autoplay plays
    tools::AutoPlayer player(7);
    tools::MatchRunner runner(table, players);
    auto toTable = [&](bool timing) {
        if (timing) state.PauseTiming();
        if (!runner.Play(1, [&] { player.BeforeFrame(table); }).empty()) state.SkipWithError("a round failed");
        // Into the next round's table, then past the deal to the middle of play.
        while (!table.InTable()) {
            if (table.SceneName() == "ScoreScene") {
                table.Frame();
                table.PressButton(table.FindButton("Next round") && table.FindButton("Next round")->interactable
                                      ? "Next round" : "Menu");
            } else if (table.SceneName() == "Menu") {
                table.Frame();
                table.PressButton(table.FindButton("Play offline") ? "Play offline"
                                                                    : players == 4 ? "4 players" : "2 players");
            }
            table.Frame();
        }
        if (timing) state.ResumeTiming();
    };
    // Start: play one round so the bench begins at a fresh table.
    toTable(false);
    for (auto _ : state) {
        if (!table.InTable()) toTable(true);
        player.BeforeFrame(table);
        table.Frame();
    }
    state.SetLabel(std::to_string(players) + " players");
}
BENCHMARK(BM_TableFrame)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

// A whole match, menu to final score screen, as --autoplay plays it (one core), skipping the
// quiet frames as it does.
void BM_AutoplayMatch(benchmark::State& state) {
    Quiet();
    const int players = static_cast<int>(state.range(0));
    uint64_t seed = 1;
    for (auto _ : state) {
        eng::Random::Seed(seed);
        tools::Game table;
        table.engine.SetNeverDrawn();
        tools::AutoPlayer player(seed);
        tools::MatchRunner match(table, players);
        player.EnableFastForward(match, table);
        if (!match.Play(4, [&] { player.BeforeFrame(table); }).empty()) state.SkipWithError("a match failed");
        ++seed;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::to_string(players) + " players; items/s = matches per second");
}
BENCHMARK(BM_AutoplayMatch)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// A scene of n cards lying in a grid on a table, one trigger volume over a quarter of them,
// and a camera above: the trigger pass and the ray against n colliders.
struct CardField {
    explicit CardField(int n) {
        engine.RegisterScene("Field", [n](eng::Scene& s) {
            eng::GameObject* cam = s.CreateObject("Main Camera");
            cam->tag = "MainCamera";
            cam->AddComponent<eng::Camera>();
            cam->transform.SetPosition({0.0f, 40.0f, 0.0f});
            cam->transform.SetEulerAngles({-90.0f, 0.0f, 0.0f});
            const int side = 1 + static_cast<int>(std::sqrt(static_cast<double>(n)));
            for (int i = 0; i < n; ++i) {
                eng::GameObject* c = s.CreateObject("Card " + std::to_string(i));
                c->tag = "Card";
                c->transform.SetPosition({(i % side - side / 2) * 1.0f, 0.02f, (i / side - side / 2) * 1.3f});
                auto* box = c->AddComponent<eng::BoxCollider>();
                box->size = {0.8f, 0.02f, 1.1f};
            }
            eng::GameObject* vol = s.CreateObject("Hand");
            vol->transform.SetPosition({-side * 0.25f, 0.0f, -side * 0.3f});
            auto* t = vol->AddComponent<eng::BoxCollider>();
            t->isTrigger = true;
            t->size = {side * 0.5f, 0.5f, side * 0.65f};
        });
        engine.LoadSceneNow("Field");
    }
    eng::Engine engine;
};

void BM_TriggerPass(benchmark::State& state) {
    Quiet();
    CardField field(static_cast<int>(state.range(0)));
    eng::TriggerSystem triggers;
    for (auto _ : state) triggers.Pass(*field.engine.activeScene());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TriggerPass)->RangeMultiplier(4)->Range(16, 1024)->Arg(1000)->Complexity()->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    Quiet();
    CardField field(static_cast<int>(state.range(0)));
    eng::Camera* cam = eng::Camera::main();
    const eng::Ray ray = cam->ScreenPointToRay({eng::Screen::width() * 0.5f, eng::Screen::height() * 0.5f});
    eng::RaycastHit hit;
    for (auto _ : state) benchmark::DoNotOptimize(eng::Physics::Raycast(ray, hit));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Raycast)->RangeMultiplier(4)->Range(16, 1024)->Arg(1000)->Complexity()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
