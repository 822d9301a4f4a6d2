#pragma once
// The game's four scenes, registered by name: "Menu", "GameLevel" (the human and three
// bots), "GameLevel-2" (the human and one bot) and "ScoreScene".
#include "platform/app/Engine.h"

void RegisterGameScenes(eng::Engine& engine);

void BuildMenu(eng::Scene& s);
void BuildGameLevel(eng::Scene& s);
void BuildGameLevel2(eng::Scene& s);
void BuildScoreScene(eng::Scene& s);
