// The game in its window: SDL2 with OpenGL ES 3.0, the GLES renderer, SDL_mixer sound.
//
// Sections: the page's hooks (web); drawing only on change; opening the window; one session's
// frame, step by step (WindowSession); a match at the window (PlayInWindow); RunWindow.
#include <cstdio>

#include "HandRow.h"
#include "Run.h"

#if GAME_HAS_WINDOW

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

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
        eng::DigestList(list, digest_); // (the renderer's damage reads the same digests)
        drew_ = dirty_ || digest_.all != last_;
        if (!drew_) return;
        inner_.Draw(list, &digest_);
        last_ = digest_.all;
        dirty_ = false;
    }

private:
    eng::GlRenderer& inner_;
    eng::ListDigest digest_;
    uint64_t last_ = 0;
    bool dirty_ = true;
    bool drew_ = false;
    int64_t changesAt_ = eng::Engine::kNoWake;
};

// The window and its renderer, opened for the options; false (with the exit code in `code`)
// when there is no display or the renderer cannot start.
bool OpenWindow(const Options& options, std::unique_ptr<eng::Window>& window, std::unique_ptr<eng::GlRenderer>& renderer,
                int& code) {
    const std::string why = eng::Window::NoDisplayReason();
    if (!why.empty()) {
        NoDisplay(why);
        code = 3;
        return false;
    }
    eng::WindowSettings settings;
    settings.title = "Scrow";
    settings.width = options.width;
    settings.height = options.height;
    settings.fullscreen = options.fullscreen;
    settings.msaa = options.msaa;
    std::string error;
    window = eng::Window::Open(settings, error);
    if (!window) {
        NoDisplay(error);
        code = 3;
        return false;
    }
    renderer = std::make_unique<eng::GlRenderer>();
    if (!renderer->ok()) {
        std::fprintf(stderr, "scrow: the renderer could not start (%s); try scripts/play --headless\n",
                     renderer->error().c_str());
        code = 1;
        return false;
    }
    return true;
}

// One session at the window: the frame loop's state and its steps, frame by frame.
class WindowSession {
public:
    WindowSession(eng::Engine& engine, eng::Window& window, eng::GlRenderer& renderer, WindowMatches& matches,
                  Probes& probes, std::unique_ptr<eng::MixerAudio>& audio)
        : engine_(engine), window_(window), renderer_(renderer), matches_(matches), probes_(probes), audio_(audio),
          drawer_(renderer) {}

    // One frame: the window's events, the engine's step, the picture when it changed. False
    // once the game is over.
    bool Step() {
        if (eng::Application::quitRequested()) return false;
        // Minimised: nothing is drawn, but the game keeps its time, ticking slowly.
        const bool hidden = window_.minimized();
        const int waitMs = WaitMs(hidden);
        if (!window_.Pump(waitMs)) return false;
        TakeWindowEvents();
        const auto now = Clock::now();
        const int frames = FramesDue(now, waitMs);
        for (int f = 0; f < frames; ++f) {
            engine_.SetRenderer(hidden || f + 1 < frames ? nullptr : &drawer_);
            engine_.Frame(kFrame);
            probes_.AfterFrame();
            matches_.AfterFrame();
        }
        if (!hidden) AfterPicture(frames, now);
        first_ = false;
        return true;
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr double kFrame = 1.0 / 60.0;

    // How long to wait for an event before the next frame.
    int WaitMs(bool hidden) const {
        int waitMs = hidden ? 50 : 0;
        // (A replay plays on without sleeping: its taps come by frame, not as events.)
        if (!hidden && !first_ && !matches_.replaying() && engine_.QuietFramesAhead(1, kFrame) > 0) {
            // Nothing moves: sleep until the next wait ends or the picture would change (the
            // caret's blink, a caption's end), or an event (a tap, a posted call) comes in. At
            // most a second, so a missed wake costs little.
            const int64_t due = std::min({engine_.NextWakeMicros(), drawer_.changesAt(), engine_.PictureWakeMicros()});
            // Game time runs at Time::scale() against the clock (not at all while paused).
            const double scale = eng::Time::scale();
            const int64_t ahead = due == eng::Engine::kNoWake || scale <= 0.0
                                      ? 1000000
                                      : static_cast<int64_t>(static_cast<double>(due - eng::Time::nowMicros()) / scale);
            waitMs = static_cast<int>(std::clamp<int64_t>(ahead / 1000, 1, 1000));
        }
        if (matches_.replaying() && matches_.playbackSpeed() == 0) waitMs = 16; // a paused playback
        return waitMs;
    }

    // The playback's keys, a lost picture, the graphics context given back.
    void TakeWindowEvents() {
        for (char key : window_.playbackKeys()) matches_.PlaybackKey(key);
        if (matches_.replaying()) window_.DropKeys();
        if (window_.exposed()) drawer_.Invalidate();
        if (g_contextBack) {
            // The context is back, empty: the renderer makes its objects again and the next
            // picture is drawn whole.
            g_contextBack = g_contextLost = false;
            if (!renderer_.ContextLost())
                std::fprintf(stderr, "scrow: the renderer could not start again after the graphics context was lost (%s); reload the page\n",
                             renderer_.error().c_str());
            drawer_.Invalidate();
        }
    }

    // Game time goes in frames of 1/60 s whatever the pictures cost, so that a frame number is
    // the same moment of a match in every run (replays count on it); a slow picture is followed
    // by several frames, a fast one by none until the next is due.
    int FramesDue(Clock::time_point now, int waitMs) {
        owed_ += std::max(0.0, std::chrono::duration<double>(now - last_).count());
        last_ = now;
        if (first_) owed_ = kFrame;
        if (waitMs > 1 && owed_ > 2 * kFrame) {
            // The frames slept through were quiet: game time catches up without them.
            const int64_t skip = engine_.QuietFramesAhead(static_cast<int64_t>(owed_ / kFrame) - 1, kFrame);
            engine_.SkipFrames(skip, kFrame);
            owed_ -= static_cast<double>(skip) * kFrame;
        }
        owed_ = std::min(owed_, 0.1);
        const int due = static_cast<int>(owed_ / kFrame + 1e-6);
        owed_ -= due * kFrame;
        // A playback at 2x runs two frames in a frame's time; paused, none.
        return matches_.replaying() ? due * matches_.playbackSpeed() : due;
    }

    // The picture shown, the sound opened after the first one, the frame's pace kept.
    void AfterPicture(int frames, Clock::time_point now) {
        if (frames > 0 && drawer_.drew()) window_.Present();
        if (first_ && !audio_) {
            // Sound opens once the first picture is up: a missing device's wait (SDL's ALSA
            // probing) is not on the way to it.
            std::string error;
            audio_ = eng::MixerAudio::Open(error);
            if (!audio_) {
                std::printf("%s\n", error.c_str());
                std::fflush(stdout);
            }
            eng::Audio::SetBackend(audio_.get());
        }
        // Without vsync (Xvfb, some drivers) the swap does not wait: keep to ~60 frames a
        // second. (A browser calls each frame when the screen wants one.)
        const auto frameBudget = std::chrono::microseconds(16667);
        const auto spent = Clock::now() - now;
        if (!eng::kBrowserPacesFrames && spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
    }

    eng::Engine& engine_;
    eng::Window& window_;
    eng::GlRenderer& renderer_;
    WindowMatches& matches_;
    Probes& probes_;
    std::unique_ptr<eng::MixerAudio>& audio_;
    OnChangeRenderer drawer_;
    Clock::time_point last_ = Clock::now();
    bool first_ = true;
    double owed_ = 0.0;
};

// The match at the window from the menu (or the scene asked for, or a replay) until the game
// is over. The engine's scenes are loaded; the window's matches are recorded.
void PlayInWindow(const Options& options, eng::Engine& engine, eng::Window& window, eng::GlRenderer& renderer,
                  const MatchReplay& replay, std::unique_ptr<eng::MixerAudio>& audio) {
    LoadPlayerSettings();
    ApplyBotsOption(options);
    // A new deal every launch, unless --seed asks for a known one; every match is recorded.
    const uint64_t seed = LaunchSeed(options);
    eng::Random::Seed(seed);
    engine.LoadSceneNow(options.scene);
    WindowMatches matches(engine, window.input(), options, seed);
    // A long match rebuilt for Continue: the window keeps answering, its title says how far.
    matches.onRebuilding = [&window](double share) {
        window.KeepAnswering(share < 1.0 ? "Scrow - continuing the match (" + std::to_string(static_cast<int>(share * 100)) +
                                               "%)"
                                         : "Scrow");
    };
    matches.resizeWindow = [&window](glm::ivec2 size) { window.Resize(size.x, size.y); };
    if (!options.replay.empty()) {
        matches.Replay(replay);
        if (options.speed != 1) matches.PlaybackKey(static_cast<char>('0' + options.speed));
    }
    // Losing the player may be the app's end: the match's record is saved at once.
    window.SetOnSuspend([&matches] { matches.Suspended(); });
    g_matches = &matches;
    StartRequestedMatch(options);
    Probes probes(options, [&window](glm::vec2 p) { return window.ToWindow(p); });
    WindowSession session(engine, window, renderer, matches, probes, audio);
    eng::MainThread::SetWake([] { eng::Window::Wake(); });
    // (In a browser RunFrameLoop never returns.) A replay checked for its pictures ends the run.
    const bool closeAtEnd = options.checkRedraw && !options.replay.empty();
    eng::RunFrameLoop([&session, &matches, closeAtEnd]() { return session.Step() && !(closeAtEnd && !matches.replaying()); });
    eng::MainThread::SetWake(nullptr);
    g_matches = nullptr;
    matches.Finish();
}

// --check-redraw: one line of what the check found, and where the first faulty frame's two
// pictures went; false when a pixel differed.
bool ReportRedrawCheck(const eng::GlRenderer& renderer) {
    const eng::gl::RedrawCheck* check = renderer.redrawCheck();
    if (!check) return true;
    const eng::gl::RedrawCheck::Report& r = check->report();
    std::printf("check-redraw: %lld frames drawn from what changed, each compared with the frame drawn whole: "
                "%lld with pixels more than %d steps apart (%lld pixels)\n",
                static_cast<long long>(r.frames), static_cast<long long>(r.faulty), eng::gl::RedrawCheck::kTolerance,
                static_cast<long long>(r.pixels));
    if (r.faulty == 0) return true;
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    const std::string stem = ((ec ? std::filesystem::path(".") : dir) / ("scrow-redraw-" + std::to_string(::getpid()))).string();
    std::printf("check-redraw: the first: %s%s\n", r.first.c_str(),
                check->SaveFirst(stem) ? ("; its pictures: " + stem + "-partial.ppm and " + stem + "-whole.ppm").c_str() : "");
    std::fflush(stdout);
    return false;
}

} // namespace

int RunWindow(const Options& options) {
    MatchReplay replay;
    std::string problem;
    if (!options.replay.empty() && !LoadReplay(options, replay, problem)) {
        std::fprintf(stderr, "scrow: %s\n", problem.c_str());
        return 2;
    }
    std::unique_ptr<eng::Window> window;
    std::unique_ptr<eng::GlRenderer> renderer;
    int code = 0;
    if (!OpenWindow(options, window, renderer, code)) return code;
    std::unique_ptr<eng::MixerAudio> audio; // opened after the first frame
    eng::Log::SetEcho(true);
    eng::Log::SetKeep(5000); // printed as they come; a long session keeps only the last ones
    HandRow::On() = true; // the player's row stays tidy (replays of window matches turn it on too)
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
            if (options.checkRedraw) renderer->CheckRedraw(true);
            PlayInWindow(options, engine, *window, *renderer, replay, audio);
            if (options.checkRedraw && !ReportRedrawCheck(*renderer)) code = 1;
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
