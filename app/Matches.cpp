#include "Matches.h"

#include <cstdio>

#include "GameScenes.h"
#include "HandRow.h"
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
    return MatchReplay::Load(options.replay, replay, problem);
}

int RunHeadlessReplay(const Options& options) {
    MatchReplay replay;
    std::string problem;
    if (!LoadReplay(options, replay, problem)) {
        std::fprintf(stderr, "scrow: %s\n", problem.c_str());
        return 2;
    }
    HandRow::On() = true; // as the window played it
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
    PrintLines(replayer.sheet.Lines(replay.seed, replay.players));
    return 0;
}

WindowMatches::WindowMatches(eng::Engine& engine, eng::InputSource& live, const Options& options, uint64_t launchSeed)
    : engine_(engine), live_(live), recorder_(&live), nextSeed_(launchSeed), seedGiven_(options.seedGiven) {
    recorder_.folder = eng::UserFolders::State(kGame);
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
    Listen();
}

WindowMatches::~WindowMatches() {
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
    eng::ads::Service::Instance().SetPresenter(std::make_shared<eng::ads::HeadlessPresenter>());
    const glm::vec2 scale(static_cast<float>(eng::Screen::width()) / static_cast<float>(replay.screen.x),
                          static_cast<float>(eng::Screen::height()) / static_cast<float>(replay.screen.y));
    replaySeed_ = replay.seed;
    replayPlayers_ = replay.players;
    replayer_ = std::make_unique<MatchReplayer>(engine_, replay, scale);
}

void WindowMatches::AfterFrame() {
    if (!replayer_ || !replayer_->done()) return;
    PrintLines(replayer_->sheet.Lines(replaySeed_, replayPlayers_));
    std::printf("The replay has ended; the game is yours.\n");
    std::fflush(stdout);
    replayer_.reset();
    eng::ads::Service::Instance().SetPresenter(std::make_shared<eng::ads::ScenePresenter>());
    Listen();
}

void WindowMatches::Finish() { recorder_.Finish(); }
