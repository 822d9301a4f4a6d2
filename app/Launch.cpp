/*
 * Turns parsed options into what a launch begins with: the seed, loaded settings, bot levels and,
 * on request, a match started through the menu.
 */
#include "Launch.h"

#include "GameSettings.h"
#include "GameStatistics.h"
#include "MenuScript.h"
#include "platform/app/UserFolders.h"
#include "platform/scene/Scene.h"
#include "platform/app/Engine.h"
#include "platform/random/Random.h"

// Goes by the flag, not the value, so --seed 0 counts as given.
uint64_t LaunchSeed(const Options& options) {
    return options.seedGiven ? options.seed : eng::Random::FreshSeed();
}

void LoadPlayerSettings() {
    const std::string folder = eng::UserFolders::Config("scrow");
    // The files are named before Load; without a config folder neither is set.
    if (!folder.empty()) {
        GameSettings::UseFile(folder + "/settings.txt");
        GameStatistics::UseFile(folder + "/statistics.txt");
    }
    GameSettings::Load();
    GameSettings::Apply();
    GameStatistics::Load();
}

void ApplyBotsOption(const Options& options) {
    if (options.botsGiven) GameSettings::play().bots = options.bots;
    // Assigned even when empty, which clears earlier per-seat levels.
    botlevel::PerSeat() = options.botSeats;
}

void StartRequestedMatch(const Options& options) {
    if (options.players == 0) return;
    eng::Engine* engine = eng::Engine::Current();
    eng::Scene* scene = engine ? engine->activeScene() : nullptr;
    if (!scene) return;
    // Only the first active menu starts the match.
    for (MenuScript* menu : scene->ActiveComponents<MenuScript>()) {
        menu->StartOffline(options.players);
        return;
    }
}
