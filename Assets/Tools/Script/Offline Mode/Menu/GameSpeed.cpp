#include "GameSpeed.h"

#include "Choices.h"
#include "GameMaster.h"
#include "GameSettings.h"
#include "TablePlumbing.h"
#include "platform/time/Time.h"

namespace {
double g_playScale = 1.0;
}

namespace speed {

namespace {
constexpr Choice<Speed> kSpeeds[] = {
    {Speed::Normal, "normal", "Normal", "The bots take their time: every move is easy to follow."},
    {Speed::Fast, "fast", "Fast", "Everything on the table moves half as fast again."},
    {Speed::Fastest, "fastest", "Fastest", "Everything on the table moves twice as fast."},
};
static_assert(InEnumOrder(kAll), "speed::kAll lists the speeds in the enum's order");
static_assert(SameValues(kSpeeds, kAll), "every speed has its words, in the order of speed::kAll");
} // namespace

double Factor(Speed s) { return s == Speed::Fast ? 1.5 : s == Speed::Fastest ? 2.0 : 1.0; }
const char* Name(Speed s) { return ChoiceOf(kSpeeds, s).name; }
const char* Label(Speed s) { return ChoiceOf(kSpeeds, s).label; }
const char* Note(Speed s) { return ChoiceOf(kSpeeds, s).note; }
bool FromName(const std::string& name, Speed& out) { return ChoiceNamed(kSpeeds, name, out); }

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
