/*
 * Keeps the scores of a match as text, one list per round, and adds them up per seat when asked.
 * Round picks the list AddScore writes to, and a Round outside 0 to 3 makes it write nothing.
 */
#include "GameInfo.h"

#include <cstdint>
#include <string>

#include "MatchRules.h"
#include "SceneNames.h"
#include "platform/log/PlainNumber.h"

int GameInfo::ScoreValue(const std::string& s) {
    int64_t v = 0;
    return eng::SignedNumber(s, INT32_MIN, INT32_MAX, v) ? static_cast<int>(v) : 0;
}

GameInfo* GameInfo::Find() {
    eng::GameObject* o = eng::GameObject::Find(names::object::kGameInfo);
    return o ? o->GetComponent<GameInfo>() : nullptr;
}

void GameInfo::Awake() { eng::DontDestroyOnLoad(gameObject); }

std::vector<std::string>* GameInfo::RoundList(int r) {
    switch (r) {
    case 0: return &RoundOneScore;
    case 1: return &RoundTowScore;
    case 2: return &RoundThreeScore;
    case 3: return &RoundFoureScore;
    default: return nullptr;
    }
}

void GameInfo::AddScore(int Score) {
    if (auto* list = RoundList(Round)) list->push_back(std::to_string(Score));
}

void GameInfo::StartGame(int players) {
    for (int r = 0; r < match::kRounds; ++r)
        for (int p = 0; p < players; ++p) RoundList(r)->push_back("");
}

int GameInfo::TotalOf(size_t k) const {
    int total = 0;
    for (const auto* list : {&RoundOneScore, &RoundTowScore, &RoundThreeScore, &RoundFoureScore}) {
        // A round not yet played has a shorter or empty list and adds nothing: "5" and "7" in the
        // first two lists give a total of 12.
        if (k < list->size()) total += ScoreValue((*list)[k]);
    }
    return total;
}

void GameInfo::EndMatch() {
    Round = 0;
    RoundOneScore.clear();
    RoundTowScore.clear();
    RoundThreeScore.clear();
    RoundFoureScore.clear();
    // Awake kept this object across scene loads, so loading the menu would not remove it.
    eng::Destroy(gameObject);
}
