// The four-player table in the real window: every frame the game's logic runs, the GLES
// renderer draws and the window swaps, with no pause between frames. An auto-player takes
// the human's turns (by taps, as in --autoplay). Prints the mean, median and 95th-percentile
// frame time and the peak resident memory, and the same over the frames during a glide (the
// renderer drew some rectangles of its table layer again) and those where nothing moved.
//   window_bench [--frames N] [--players 2|4] [--whole]
// --whole: the table's layer off, every frame drawn whole (what a frame costs with nothing cached).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "PlayerControl.h"
#include "ToolsAutoPlayer.h"
#include "ToolsGame.h"
#include "platform/app/MainThread.h"
#include "platform/app/Window.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/GlRenderer.h"

long PeakKb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

int main(int argc, char** argv) {
    int frames = 1200, players = 4;
    bool whole = false;
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--whole")) whole = true;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames")) frames = std::max(10, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--players")) players = std::atoi(argv[i + 1]) == 2 ? 2 : 4;
    }
    std::string error;
    eng::WindowSettings settings;
    auto window = eng::Window::Open(settings, error);
    if (!window) {
        std::fprintf(stderr, "window_bench: no window (%s)\n", error.c_str());
        return 3;
    }
    auto renderer = std::make_unique<eng::GlRenderer>();
    if (!renderer->ok()) {
        std::fprintf(stderr, "window_bench: the renderer could not start (%s)\n", renderer->error().c_str());
        return 1;
    }
    renderer->SetLayer(!whole);
    eng::Log::SetEcho(false);
    eng::Log::SetKeep(1000);
    eng::MainThread::SetLockstep(true);
    eng::Random::Seed(3);
    std::vector<double> us, glide, still;
    {
        tools::Game table;
        table.engine.SetRenderer(renderer.get());
        tools::AutoPlayer player(3);
        using Clock = std::chrono::steady_clock;
        auto step = [&] {
            window->Pump(0);
            table.Frame();
            window->Present();
        };
        step();
        table.PressButton("Play offline");
        step();
        table.PressButton(players == 4 ? "4 players" : "2 players");
        while (!(table.PC() && table.PC()->CanPlay)) step(); // past the deal
        while (static_cast<int>(us.size()) < frames) {
            if (!table.InTable()) {
                // Between rounds: cross the score screen (not timed).
                step();
                table.PressButton(table.SceneName() == "ScoreScene" ? "Next round" : "Play offline");
                step();
                continue;
            }
            player.BeforeFrame(table);
            const auto t0 = Clock::now();
            step();
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            const auto kind = renderer->lastFrame().kind;
            if (kind == eng::GlRenderer::FrameStats::Kind::Partial) glide.push_back(us.back());
            if (kind == eng::GlRenderer::FrameStats::Kind::Still) still.push_back(us.back());
        }
        table.engine.SetRenderer(nullptr);
    }
    std::vector<double> sorted = us;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double v : us) sum += v;
    std::printf("window_bench: %d players, %zu frames: mean %.0f us, median %.0f us, p95 %.0f us; peak memory %ld kB\n",
                players, us.size(), sum / us.size(), sorted[sorted.size() / 2], sorted[sorted.size() * 95 / 100],
                PeakKb());
    auto part = [](const char* what, std::vector<double> v) {
        if (v.empty()) return;
        double total = 0;
        for (double x : v) total += x;
        std::sort(v.begin(), v.end());
        std::printf("window_bench: %s, %zu frames: mean %.0f us, median %.0f us\n", what, v.size(), total / v.size(), v[v.size() / 2]);
    };
    part("during a glide", glide);
    part("nothing moving", still);
    renderer.reset();
    window.reset();
    return 0;
}
