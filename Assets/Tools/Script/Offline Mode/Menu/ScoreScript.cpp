#include "ScoreScript.h"

#include <string>

#include "GameInfo.h"
#include "GameMaster.h"
#include "MatchResult.h"
#include "SceneNames.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"

void ScoreScript::Start() {
    info = GameInfo::Find();
    if (!info) {
        eng::Log::Error("The score screen found no match record (object \"GameInfo\"); start a match from the menu.");
        return;
    }
    std::vector<eng::Label*>* rows[4] = {&RoundOneText, &RoundTowText, &RoundThreeText, &RoundFourText};
    const int r = info->Round;
    FitColumns(info->RoundOneScore.size());
    for (int j = (r > 3 ? 3 : r); j >= 0; --j) {
        const auto& scores = *info->RoundList(j);
        auto& labels = *rows[j];
        for (size_t i = 0; i < scores.size() && i < labels.size(); ++i) {
            labels[i]->text = scores[i];
            if (scores[i] == "0") labels[i]->color = eng::Colors::green;
        }
    }
    if (r != 3) return;
    for (size_t i = 0; i < info->RoundFoureScore.size(); ++i) {
        const int total = info->TotalOf(i);
        if (i < TotalText.size()) TotalText[i]->text = std::to_string(total);
        TotalScore.push_back(total);
    }
    if (!TotalScore.empty()) {
        const int lowest = GameMaster::FindLowest(TotalScore);
        eng::Log::Info("The lowest value in the array is: " + std::to_string(lowest));
        for (size_t i = 0; i < TotalScore.size() && i < TotalText.size(); ++i)
            if (TotalScore[i] == lowest) TotalText[i]->color = eng::Colors::green;
    }
    if (NextBut) NextBut->interactable = false;
    if (WinnerText && !TotalScore.empty()) {
        WinnerText->text = match::WinnerLine(TotalScore);
        WinnerText->color = eng::Color(1.0f, 0.84f, 0.3f, 1.0f);
    }
}

void ScoreScript::FitColumns(size_t seats) {
    if (seats == 0 || seats >= HeadText.size()) return;
    std::vector<std::vector<eng::Label*>*> columns = {&HeadText, &RoundOneText, &RoundTowText, &RoundThreeText,
                                                      &RoundFourText, &TotalText};
    // The columns left move to the middle, on either shape of screen.
    const float missing = static_cast<float>(HeadText.size() - seats) * 0.5f;
    const float width = HeadText.size() > 1 ? HeadText[1]->rect.x - HeadText[0]->rect.x : 0.0f;
    const bool upright = HeadText.size() > 1 && HeadText[0]->portrait && HeadText[1]->portrait;
    const float uprightWidth = upright ? HeadText[1]->portrait->x - HeadText[0]->portrait->x : 0.0f;
    for (auto* row : columns)
        for (size_t c = 0; c < row->size(); ++c) {
            eng::Label* l = (*row)[c];
            if (c >= seats) {
                l->gameObject->SetActive(false);
                continue;
            }
            l->rect.x += width * missing;
            if (l->portrait) l->portrait->x += uprightWidth * missing;
        }
}

// The number of players comes from the record, not from the argument.
void ScoreScript::NextRoundbutton(int /*players*/) {
    if (!info) return;
    if (info->RoundOneScore.size() >= 4 && info->Round <= 2) {
        info->Round += 1;
        eng::SceneManager::LoadScene(names::scene::kFourPlayers);
    }
    if (info->RoundOneScore.size() <= 2 && info->Round <= 2) {
        info->Round += 1;
        eng::SceneManager::LoadScene(names::scene::kTwoPlayers);
    }
}

void ScoreScript::MenuButton() {
    if (info) info->EndMatch();
    eng::SceneManager::LoadScene(names::scene::kMenu);
}
