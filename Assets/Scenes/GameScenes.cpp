/*
 * Hands the engine each scene's builder under its name, so a scene can be built by name.
 */
#include "GameScenes.h"
#include "SceneNames.h"

void RegisterGameScenes(eng::Engine& engine) {
    engine.RegisterScene(names::scene::kMenu, BuildMenu);
    engine.RegisterScene(names::scene::kFourPlayers, BuildGameLevel);
    engine.RegisterScene(names::scene::kTwoPlayers, BuildGameLevel2);
    engine.RegisterScene(names::scene::kScore, BuildScoreScene);
}
