#include "Matches.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "GameScenes.h"
#include "GameSettings.h"
#include "MenuScript.h"
#include "SceneNames.h"
#include "platform/audio/Audio.h"
#include "platform/ads/Ads.h"
#include "platform/ads/Presenter.h"
#include "platform/app/Engine.h"
#include "platform/app/MainThread.h"
#include "platform/app/UserFolders.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/screen/Screen.h"
#include "platform/ui/UI.h"

namespace {

constexpr const char* kGame = "scrow";

void PrintLines(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) std::printf("%s\n", l.c_str());
    std::fflush(stdout);
}

} // namespace

bool LoadReplay(const Options& options, MatchReplay& replay, std::string& problem) {
    if (!MatchReplay::Load(options.replay, replay, problem)) return false;
    if (replay.torn) std::fprintf(stderr, "scrow: %s\n", MatchReplay::TornNote(options.replay).c_str());
    return true;
}

int RunHeadlessReplay(const Options& options) {
    MatchReplay replay;
    std::string problem;
    if (!LoadReplay(options, replay, problem)) {
        std::fprintf(stderr, "scrow: %s\n", problem.c_str());
        return 2;
    }
    eng::Log::SetEcho(true);
    eng::Log::SetKeep(5000);
    eng::MainThread::SetLockstep(true); // the services answer as they did headless
    eng::Screen::SetSize(replay.screen.x, replay.screen.y);
    eng::Engine engine;
    eng::NullRenderer renderer;
    engine.SetRenderer(&renderer);
    RegisterGameScenes(engine);
    MatchReplayer replayer(engine, replay);
    // Frame by frame while anything moves or a tap comes; the quiet frames between (the
    // waits, a player thinking) pass at once, as the tools pass them.
    const double kFrame = 1.0 / 60.0;
    while (!replayer.done() && !eng::Application::quitRequested()) {
        engine.Frame(kFrame);
        engine.SkipFrames(engine.QuietFramesAhead(replayer.framesLeft(), kFrame), kFrame);
    }
    std::fflush(stdout);
    if (const std::string wrong = replayer.Mismatch(); !wrong.empty()) {
        std::fprintf(stderr, "scrow: %s: %s\n", eng::OneLine(options.replay).c_str(), wrong.c_str());
        return 2;
    }
    // A match left unfinished printed no score sheet: where it stopped instead.
    if (replay.finished) PrintLines(replayer.sheet.Lines(replay.seed, replay.players));
    else PrintLines({replay.StopLine()});
    return 0;
}

WindowMatches::WindowMatches(eng::Engine& engine, eng::InputSource& live, const Options& options, uint64_t launchSeed)
    : engine_(engine), live_(live), presenter_(std::make_shared<eng::ads::ScenePresenter>()), recorder_(&live),
      nextSeed_(launchSeed), seedGiven_(options.seedGiven) {
    // In the window the adverts show: a house banner strip and a full-screen interstitial.
    WindowAdverts();
    recorder_.folder = eng::UserFolders::State(kGame);
    eng::UserFolders::RemoveStaleTemporaries(recorder_.folder);
    recorder_.onNotRecorded = [](const std::string& error) {
        std::printf("This match is not being recorded (%s); it plays on, but Continue cannot take it up\n",
                    eng::OneLine(error).c_str());
        std::fflush(stdout);
    };
    recorder_.nextSeed = [this] {
        const uint64_t seed = matches_ == 0 || seedGiven_ ? nextSeed_ : eng::Random::FreshSeed();
        nextSeed_ = seed + 1;
        ++matches_;
        return seed;
    };
    recorder_.onMatchStart = [](uint64_t seed, int players) {
        std::printf("Dealing a %d-player match from seed %llu (scripts/play --seed %llu --players %d deals it again)\n",
                    players, static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed), players);
        std::fflush(stdout);
    };
    recorder_.onMatchEnd = [](const MatchReplay&, const std::vector<std::string>& sheet, const std::string& file,
                              const std::string& error) {
        PrintLines(sheet);
        if (!file.empty())
            std::printf("This match's replay: %s (scrow --replay FILE plays it again)\n", eng::OneLine(file).c_str());
        else std::printf("This match's replay was not saved: %s\n", eng::OneLine(error).c_str());
        std::fflush(stdout);
    };
    // A press on an advert over the game never reaches the game: it is not the match's.
    recorder_.SetNotForTheGame([](const glm::vec2& p) {
        eng::UIElement* hit = eng::UI::HitTest(p);
        eng::Engine* e = eng::Engine::Current();
        return hit && e && hit->gameObject->scene() == &e->persistentScene();
    });
    // The menu offers to continue the newest record when its match was left unfinished.
    MenuScript::continueOffer = [this]() -> std::string {
        std::string path, why;
        MatchReplay r;
        if (MatchReplay::NewestUnfinished(recorder_.folder, path, r, why)) return r.ContinueLabel();
        if (!why.empty()) eng::Log::Info(why);
        return {};
    };
    MenuScript::continueMatch = [this] { continueWanted_ = true; };
    Listen();
}

WindowMatches::~WindowMatches() {
    MenuScript::continueOffer = nullptr;
    MenuScript::continueMatch = nullptr;
    replayer_.reset();
    engine_.onSceneLoaded = nullptr;
}

void WindowMatches::Listen() {
    // A match that a replay left under way is not a new one: only a table loaded from the
    // menu starts a record.
    recorder_.Resync();
    engine_.SetInput(&recorder_.input());
    engine_.onSceneLoaded = [this](const std::string& name) { recorder_.SceneLoaded(name); };
}

void WindowMatches::Replay(const MatchReplay& replay) {
    std::printf("Playing back a %d-player match from seed %llu\n", replay.players,
                static_cast<unsigned long long>(replay.seed));
    std::fflush(stdout);
    // While it plays back, an advert closes itself, as it did for the record.
    HeadlessAdverts();
    replaySeed_ = replay.seed;
    replayPlayers_ = replay.players;
    replayer_ = std::make_unique<MatchReplayer>(engine_, replay, true);
    if (resizeWindow) replayer_->OnScreen(resizeWindow);
}

void WindowMatches::AfterFrame() {
    recorder_.AfterFrame();
    if (continueWanted_) ContinueMatch();
    if (!replayer_ || !replayer_->done()) return;
    PrintLines(replayer_->sheet.Lines(replaySeed_, replayPlayers_));
    std::printf("The replay has ended; the game is yours.\n");
    std::fflush(stdout);
    replayer_.reset();
    WindowAdverts();
    Listen();
}

void WindowMatches::HeadlessAdverts() {
    presenter_->ShowBanners({}); // the window's strip goes with it
    eng::ads::Service::Instance().SetPresenter(std::make_shared<eng::ads::HeadlessPresenter>());
}

void WindowMatches::WindowAdverts() { eng::ads::Service::Instance().SetPresenter(presenter_); }

void WindowMatches::PlaybackKey(char key) {
    if (!replayer_) return;
    if (key == ' ') playbackPaused_ = !playbackPaused_;
    else if (key == '1' || key == '2' || key == '4' || key == '8') speed_ = key - '0';
    else return;
    std::printf("Playback %s\n", playbackPaused_ ? "paused (Space goes on)" : ("at " + std::to_string(speed_) + "x").c_str());
    std::fflush(stdout);
}

void WindowMatches::ContinueMatch() {
    continueWanted_ = false;
    std::string path, why;
    MatchReplay replay;
    if (!MatchReplay::NewestUnfinished(recorder_.folder, path, replay, why)) {
        std::printf("There is no match to continue%s\n", why.empty() ? "" : (": " + why).c_str());
        std::fflush(stdout);
        return;
    }
    if (replay.torn) std::printf("%s\n", MatchReplay::TornNote(path).c_str());
    const auto began = std::chrono::steady_clock::now();
    // The match is played again as the headless game plays it: nothing drawn or heard, no
    // log echoed, the services answering in step, adverts closing themselves, on the
    // recorded screen.
    engine_.SetRenderer(nullptr); // (the window's loop sets its own again for the next frame)
    eng::AudioBackend* audio = eng::Audio::Backend();
    eng::Audio::SetBackend(nullptr);
    eng::Log::SetEcho(false);
    eng::MainThread::SetLockstep(true);
    HeadlessAdverts();
    const glm::ivec2 screen{eng::Screen::width(), eng::Screen::height()};
    eng::Screen::SetSize(replay.screen.x, replay.screen.y);
    const PlaySettings before = GameSettings::play();
    auto rebuilt = std::make_unique<MatchReplayer>(engine_, replay);
    rebuilt->RunToEnd(onRebuilding);
    const bool closed = eng::Application::quitRequested(); // the window closed meanwhile
    const int64_t origin = rebuilt->origin();
    const MatchSheet sheet = rebuilt->sheet;
    const std::string wrong = rebuilt->Mismatch();
    rebuilt.reset();
    // The rest of the match plays at the level and speed it was begun at.
    GameSettings::play() = replay.play;
    eng::Screen::SetSize(screen.x, screen.y);
    WindowAdverts();
    eng::MainThread::SetLockstep(false);
    eng::Log::SetEcho(true);
    eng::Audio::SetBackend(audio);
    if (closed) return; // the record stays as it was, to continue another time
    if (!wrong.empty()) {
        // Not the match it says: the menu again, and the record left as it is.
        GameSettings::play() = before;
        engine_.LoadSceneNow(names::scene::kMenu);
        Listen();
        std::printf("There is no match to continue: %s: %s\n", eng::OneLine(path).c_str(), wrong.c_str());
        std::fflush(stdout);
        return;
    }
    // The same record grows on (a window of another size than where it stopped is recorded
    // as a resize).
    Listen();
    recorder_.Continue(path, replay, origin, sheet);
    // Nothing moves until the player says so.
    recorder_.PauseNextFrame();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    std::printf("Continuing the %d-player match of %s: rebuilt to frame %lld, round %d, in %.0f ms\n", replay.players,
                path.c_str(), static_cast<long long>(replay.frames), replay.round(), ms);
    std::fflush(stdout);
}

void WindowMatches::Finish() {
    const std::string file = recorder_.Finish();
    if (file.empty()) return;
    if (!recorder_.error().empty())
        std::printf("This match's replay stops early (%s): Continue takes the match up from there\n",
                    eng::OneLine(recorder_.error()).c_str());
    else std::printf("This match's replay: %s (unfinished: Continue on the menu takes it up)\n", file.c_str());
    std::fflush(stdout);
}
