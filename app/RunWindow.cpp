// The game in its window: SDL2 with OpenGL ES 3.0, the GLES renderer, SDL_mixer sound.
#include <cstdio>

#include "HandRow.h"
#include "Run.h"

#if GAME_HAS_WINDOW

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "GameScenes.h"
#include "Launch.h"
#include "Matches.h"
#include "Probes.h"
#include "platform/ads/Ads.h"
#include "platform/ads/Presenter.h"
#include "platform/app/Engine.h"
#include "platform/app/FrameLoop.h"
#include "platform/app/MainThread.h"
#include "platform/app/Window.h"
#include "platform/audio/MixerAudio.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/SceneDigest.h"
#include "platform/screen/Screen.h"
#include "platform/time/Time.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

// The window's matches, for the page's hide (below).
WindowMatches* g_matches = nullptr;

// The page's WebGL context: taken away (nothing can be drawn until it comes back) and given
// back (empty: the renderer makes its GL objects again). Set by the page (web/pre.js).
bool g_contextLost = false;
bool g_contextBack = false;

} // namespace

#ifdef __EMSCRIPTEN__
// The page is hidden or left (web/pre.js): the match's record is saved at once, since no
// frame may come again.
extern "C" EMSCRIPTEN_KEEPALIVE void scrow_suspend() {
    if (g_matches) g_matches->Suspended();
}
// The browser took the WebGL context away, and gave it back (web/pre.js).
extern "C" EMSCRIPTEN_KEEPALIVE void scrow_context_lost() { g_contextLost = true; }
extern "C" EMSCRIPTEN_KEEPALIVE void scrow_context_restored() { g_contextBack = true; }
#endif

namespace {

void NoDisplay(const std::string& why) {
    std::printf("No display found (%s). Run headless: scripts/play --headless\n", why.c_str());
    std::fflush(stdout);
}

} // namespace

namespace {

// Draws a frame only when the picture would change: the digest of the frame's DrawList differs
// from the last one drawn, or a window event came in (a resize, an expose). While the game
// waits for a tap nothing is drawn.
class OnChangeRenderer : public eng::Renderer {
public:
    explicit OnChangeRenderer(eng::GlRenderer& inner) : inner_(inner) {}
    void Invalidate() {
        dirty_ = true;
        inner_.Invalidate(); // the window's picture was lost or resized: the table's layer is drawn again too
    }
    bool drew() const { return drew_; }
    // Game time at which the picture would change with nothing moving.
    int64_t changesAt() const { return changesAt_; }
    void Render() override {
        if (g_contextLost) { // nothing can be drawn; the game goes on
            drew_ = false;
            return;
        }
        const eng::DrawList list = eng::CollectDrawList();
        changesAt_ = list.changesAt;
        const uint64_t digest = eng::Digest(list);
        drew_ = dirty_ || digest != last_;
        if (!drew_) return;
        inner_.Draw(list);
        last_ = digest;
        dirty_ = false;
    }

private:
    eng::GlRenderer& inner_;
    uint64_t last_ = 0;
    bool dirty_ = true;
    bool drew_ = false;
    int64_t changesAt_ = eng::Engine::kNoWake;
};

} // namespace

int RunWindow(const Options& options) {
    MatchReplay replay;
    std::string problem;
    if (!options.replay.empty() && !LoadReplay(options, replay, problem)) {
        std::fprintf(stderr, "scrow: %s\n", problem.c_str());
        return 2;
    }
    const std::string why = eng::Window::NoDisplayReason();
    if (!why.empty()) {
        NoDisplay(why);
        return 3;
    }
    eng::WindowSettings settings;
    settings.title = "Scrow";
    settings.width = options.width;
    settings.height = options.height;
    settings.fullscreen = options.fullscreen;
    settings.msaa = options.msaa;
    std::string error;
    std::unique_ptr<eng::Window> window = eng::Window::Open(settings, error);
    if (!window) {
        NoDisplay(error);
        return 3;
    }
    auto renderer = std::make_unique<eng::GlRenderer>();
    if (!renderer->ok()) {
        std::fprintf(stderr, "scrow: the renderer could not start (%s); try scripts/play --headless\n",
                     renderer->error().c_str());
        return 1;
    }
    std::unique_ptr<eng::MixerAudio> audio; // opened after the first frame
    eng::Log::SetEcho(true);
    eng::Log::SetKeep(5000); // printed as they come; a long session keeps only the last ones
    HandRow::On() = true; // the player's row stays tidy (replays of window matches turn it on too)

    int code = 0;
    {
        eng::Engine engine;
        engine.SetInput(&window->input());
        engine.SetRenderer(renderer.get());
        RegisterGameScenes(engine);
        eng::Application::SetTouchControls(true); // a person plays here: the pause button shows
        if (!engine.HasScene(options.scene)) {
            std::fprintf(stderr, "scrow: there is no scene '%s'; the scenes are Menu, GameLevel, GameLevel-2, ScoreScene\n",
                         eng::Clip(options.scene).c_str());
            code = 2;
        } else {
            LoadPlayerSettings();
            ApplyBotsOption(options);
            // A new deal every launch, unless --seed asks for a known one; every match is recorded.
            const uint64_t seed = LaunchSeed(options);
            eng::Random::Seed(seed);
            engine.LoadSceneNow(options.scene);
            WindowMatches matches(engine, window->input(), options, seed);
            matches.resizeWindow = [&window](glm::ivec2 size) { window->Resize(size.x, size.y); };
            if (!options.replay.empty()) {
                matches.Replay(replay);
                if (options.speed != 1) matches.PlaybackKey(static_cast<char>('0' + options.speed));
            }
            // Losing the player may be the app's end: the match's record is saved at once.
            window->SetOnSuspend([&matches] { matches.Suspended(); });
            g_matches = &matches;
            StartRequestedMatch(options);
            Probes probes(options, [&window](glm::vec2 p) { return window->ToWindow(p); });

            using Clock = std::chrono::steady_clock;
            const double kFrame = 1.0 / 60.0;
            const auto frameBudget = std::chrono::microseconds(16667);
            OnChangeRenderer drawer(*renderer);
            eng::MainThread::SetWake([] { eng::Window::Wake(); });
            auto last = Clock::now();
            bool first = true;
            // Game time goes in frames of 1/60 s whatever the pictures cost, so that a frame
            // number is the same moment of a match in every run (replays count on it); a slow
            // picture is followed by several frames, a fast one by none until the next is due.
            double owed = 0.0;
            // One frame: the window's events, the engine's step, the picture when it changed.
            // False once the game is over. (In a browser RunFrameLoop never returns.)
            eng::RunFrameLoop([&]() {
                if (eng::Application::quitRequested()) return false;
                // Minimised: nothing is drawn, but the game keeps its time, ticking slowly.
                const bool hidden = window->minimized();
                int waitMs = hidden ? 50 : 0;
                // (A replay plays on without sleeping: its taps come by frame, not as events.)
                if (!hidden && !first && !matches.replaying() && engine.QuietFramesAhead(1, kFrame) > 0) {
                    // Nothing moves: sleep until the next wait ends or the picture would change
                    // (the caret's blink, a caption's end), or an event (a tap, a posted call) comes in. At most
                    // a second, so a missed wake costs little.
                    const int64_t due = std::min({engine.NextWakeMicros(), drawer.changesAt(), engine.PictureWakeMicros()});
                    // Game time runs at Time::scale() against the clock (not at all while paused).
                    const double scale = eng::Time::scale();
                    const int64_t ahead = due == eng::Engine::kNoWake || scale <= 0.0
                                              ? 1000000
                                              : static_cast<int64_t>(static_cast<double>(due - eng::Time::nowMicros()) / scale);
                    waitMs = static_cast<int>(std::clamp<int64_t>(ahead / 1000, 1, 1000));
                }
                if (matches.replaying() && matches.playbackSpeed() == 0) waitMs = 16; // a paused playback
                if (!window->Pump(waitMs)) return false;
                for (char key : window->playbackKeys()) matches.PlaybackKey(key);
                if (matches.replaying()) window->DropKeys();
                if (window->exposed()) drawer.Invalidate();
                if (g_contextBack) {
                    // The context is back, empty: the renderer makes its objects again and the
                    // next picture is drawn whole.
                    g_contextBack = g_contextLost = false;
                    if (!renderer->ContextLost())
                        std::fprintf(stderr, "scrow: the renderer could not start again after the graphics context was lost (%s); reload the page\n",
                                     renderer->error().c_str());
                    drawer.Invalidate();
                }
                const auto now = Clock::now();
                owed += std::max(0.0, std::chrono::duration<double>(now - last).count());
                last = now;
                if (first) owed = kFrame;
                if (waitMs > 1 && owed > 2 * kFrame) {
                    // The frames slept through were quiet: game time catches up without them.
                    const int64_t skip = engine.QuietFramesAhead(static_cast<int64_t>(owed / kFrame) - 1, kFrame);
                    engine.SkipFrames(skip, kFrame);
                    owed -= static_cast<double>(skip) * kFrame;
                }
                owed = std::min(owed, 0.1);
                const int due = static_cast<int>(owed / kFrame + 1e-6);
                owed -= due * kFrame;
                // A playback at 2x runs two frames in a frame's time; paused, none.
                const int frames = matches.replaying() ? due * matches.playbackSpeed() : due;
                for (int f = 0; f < frames; ++f) {
                    engine.SetRenderer(hidden || f + 1 < frames ? nullptr : &drawer);
                    engine.Frame(kFrame);
                    probes.AfterFrame();
                    matches.AfterFrame();
                }
                if (!hidden) {
                    if (frames > 0 && drawer.drew()) window->Present();
                    if (first && !audio) {
                        // Sound opens once the first picture is up: a missing device's wait
                        // (SDL's ALSA probing) is not on the way to it.
                        audio = eng::MixerAudio::Open(error);
                        if (!audio) {
                            std::printf("%s\n", error.c_str());
                            std::fflush(stdout);
                        }
                        eng::Audio::SetBackend(audio.get());
                    }
                    // Without vsync (Xvfb, some drivers) the swap does not wait: keep to ~60 frames
                    // a second. (A browser calls each frame when the screen wants one.)
                    const auto spent = Clock::now() - now;
                    if (!eng::kBrowserPacesFrames && spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
                }
                first = false;
                return true;
            });
            eng::MainThread::SetWake(nullptr);
            g_matches = nullptr;
            matches.Finish();
        }
        // The engine goes first: its scenes may still hold sounds and sources.
    }
    eng::Audio::SetBackend(nullptr);
    audio.reset();
    renderer.reset(); // while the GL context still exists
    window.reset();
    return code;
}

#else

int RunWindow(const Options&) {
    std::printf("This build has no window (configured with GAME_WINDOW=OFF). Run headless: scripts/play --headless\n");
    return 3;
}

#endif
