#include "GameScenes.h"

void RegisterGameScenes(eng::Engine& engine) {
    engine.RegisterScene("Menu", BuildMenu);
    engine.RegisterScene("GameLevel", BuildGameLevel);
    engine.RegisterScene("GameLevel-2", BuildGameLevel2);
    engine.RegisterScene("ScoreScene", BuildScoreScene);
}
