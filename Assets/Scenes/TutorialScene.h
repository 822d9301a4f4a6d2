#pragma once
// The first-game tutorial's part of the two-player table (see Tutorial.h): made only when the
// menu's "Learn to play" loads the table.
#include "platform/scene/Scene.h"

class Tutorial;

namespace kit {

// First of all the table's objects, so that it starts before the table deals.
Tutorial* AddTutorial(eng::Scene& s);
// Its box of steps and its closing panel, over the table (before the pause panel).
void AddTutorialPanels(eng::Scene& s, Tutorial* tutorial);

} // namespace kit
