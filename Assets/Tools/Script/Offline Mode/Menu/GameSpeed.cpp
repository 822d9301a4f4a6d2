#include "GameSpeed.h"

#include "GameMaster.h"
#include "GameSettings.h"
#include "TablePlumbing.h"
#include "platform/time/Time.h"

namespace {
double g_playScale = 1.0;
}

namespace speed {

double Factor(Speed s) {
    switch (s) {
    case Speed::Fast: return 1.5;
    case Speed::Fastest: return 2.0;
    case Speed::Normal: break;
    }
    return 1.0;
}

const char* Name(Speed s) {
    switch (s) {
    case Speed::Fast: return "fast";
    case Speed::Fastest: return "fastest";
    case Speed::Normal: break;
    }
    return "normal";
}

const char* Label(Speed s) {
    switch (s) {
    case Speed::Fast: return "Fast";
    case Speed::Fastest: return "Fastest";
    case Speed::Normal: break;
    }
    return "Normal";
}

bool FromName(const std::string& name, Speed& out) {
    for (Speed s : {Speed::Normal, Speed::Fast, Speed::Fastest})
        if (name == Name(s)) {
            out = s;
            return true;
        }
    return false;
}

} // namespace speed

double GameSpeed::PlayScale() { return g_playScale; }

void GameSpeed::Start() {
    GM = table::FindGameMaster();
    Apply();
}

void GameSpeed::Update() { Apply(); }

void GameSpeed::OnDestroy() {
    g_playScale = 1.0;
    if (eng::Time::scale() > 0.0) eng::Time::SetScale(1.0);
}

void GameSpeed::Apply() {
    // The first look: the human's two cards are face up from the moment the last card of
    // the deal sets off until the human's turn opens.
    const bool firstLook = GM && !GM->StartFirstCards && !GM->GameStart;
    g_playScale = firstLook ? 1.0 : speed::Factor(GameSettings::play().speed);
    // While the pause panel holds the game, it gives the scale back when it closes.
    if (eng::Time::scale() > 0.0 && eng::Time::scale() != g_playScale) eng::Time::SetScale(g_playScale);
}
