/*
 * Fills the score grid from the GameInfo record when the screen starts, then handles the way out
 * of it. Start narrows the grid to the seats in the record, shows the last hands, writes the
 * rounds played so far and the totals, and after the fourth round marks the winners and swaps the
 * next-round button for the play-again one. The buttons work on the same record: going on raises
 * its Round before loading a table, while leaving ends the match before loading the menu.
 */
#include "ScoreScript.h"

#include <string>

#include "GameInfo.h"
#include "MatchResult.h"
#include "MatchRules.h"
#include "MenuScript.h"
#include "SceneNames.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"

void ScoreScript::Start() {
    info = GameInfo::Find();
    if (!info) {
        eng::Log::Error("The score screen found no match record (object \"GameInfo\"); start a match from the menu.");
        return;
    }
    std::vector<eng::Label*>* rows[match::kRounds] = {&RoundOneText, &RoundTowText, &RoundThreeText, &RoundFourText};
    const int r = info->Round;
    FitColumns(info->RoundOneScore.size());
    ShowHands();
    // Counts down from the current round, held to 3 at most. Round 1 fills rows 1 and 0 and leaves
    // the later rows untouched.
    for (int j = (r > match::kRounds - 1 ? match::kRounds - 1 : r); j >= 0; --j) {
        const auto& scores = *info->RoundList(j);
        auto& labels = *rows[j];
        for (size_t i = 0; i < scores.size() && i < labels.size(); ++i) {
            labels[i]->text = scores[i];
            // Scores are stored as text. The lowest hand scores 0, so green marks whoever took the
            // round, several seats on a tie.
            if (scores[i] == "0") labels[i]->color = eng::Colors::green;
        }
    }
    if (r != match::kRounds - 1) {
        // The totals so far, unmarked: the match is not decided yet.
        for (size_t i = 0; i < info->RoundOneScore.size() && i < TotalText.size(); ++i)
            TotalText[i]->text = std::to_string(info->TotalOf(i));
        return;
    }
    // A total is kept even for a seat without a label, so the lowest is sought among all seats of
    // the record.
    for (size_t i = 0; i < info->RoundFoureScore.size(); ++i) {
        const int total = info->TotalOf(i);
        if (i < TotalText.size()) TotalText[i]->text = std::to_string(total);
        TotalScore.push_back(total);
    }
    if (!TotalScore.empty()) {
        const int lowest = match::Lowest(TotalScore);
        eng::Log::Info("The lowest value in the array is: " + std::to_string(lowest));
        for (size_t i = 0; i < TotalScore.size() && i < TotalText.size(); ++i)
            if (TotalScore[i] == lowest) TotalText[i]->color = eng::Colors::green;
    }
    // Done apart from the swap below, so the button is dead after the fourth round even where
    // there is no play-again button.
    if (NextBut) NextBut->interactable = false;
    if (NextBut && PlayAgainBut) {
        NextBut->gameObject->SetActive(false);
        PlayAgainBut->gameObject->SetActive(OfferPlayAgain);
    }
    if (WinnerText && !TotalScore.empty()) {
        WinnerText->text = match::WinnerLine(TotalScore);
        WinnerText->color = eng::Color(1.0f, 0.84f, 0.3f, 1.0f);
    }
}

// Hides the columns past the last seat and shifts the rest by half the freed width. With four
// heads and two seats, missing is (4 - 2) * 0.5 = 1, so each column moves right by one column
// width.
void ScoreScript::FitColumns(size_t seats) {
    if (seats == 0 || seats >= HeadText.size()) return;
    std::vector<std::vector<eng::Label*>*> columns = {&HeadText, &RoundOneText, &RoundTowText, &RoundThreeText,
                                                      &RoundFourText, &TotalText};
    // The columns left move to the middle, on either shape of screen.
    const float missing = static_cast<float>(HeadText.size() - seats) * 0.5f;
    // Both spacings are measured before the loop, because the heads they are read from are moved
    // by it too.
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
    // The small cards of unused columns need no hiding here: they are made hidden, and ShowHands
    // turns on only those that have a card to show.
    for (auto& column : HandCards)
        for (SmallCard& card : column)
            for (eng::UIElement* e : {static_cast<eng::UIElement*>(card.face), static_cast<eng::UIElement*>(card.number)}) {
                e->rect.x += width * missing;
                if (e->portrait) e->portrait->x += uprightWidth * missing;
            }
}

// Up to four small cards in a row under each column, a second row for more.
void ScoreScript::ShowHands() {
    for (size_t c = 0; c < HandCards.size() && c < info->LastHands.size(); ++c) {
        const std::vector<int>& hand = info->LastHands[c];
        std::vector<SmallCard>& cards = HandCards[c];
        for (size_t k = 0; k < hand.size() && k < cards.size(); ++k) {
            cards[k].number->text = std::to_string(hand[k]);
            cards[k].face->gameObject->SetActive(true);
        }
    }
}

// The number of players comes from the record, not from the argument.
void ScoreScript::NextRoundbutton(int /*players*/) {
    if (!info) return;
    // A record of four or more seats plays on at the four-player table, one of two or fewer at
    // the two-player one.
    const size_t seats = info->RoundOneScore.size();
    // Three seats give 0, for which SceneFor returns null, so the button then does nothing.
    const int players = seats >= 4 ? 4 : seats <= 2 ? 2 : 0;
    // Round counts from 0: from 2 the match goes on to 3, and at 3 there is no next round.
    if (match::SceneFor(players) && info->Round + 1 < match::kRounds) {
        info->Round += 1;
        eng::SceneManager::LoadScene(match::SceneFor(players));
    }
}

void ScoreScript::MenuPressed() {
    // A missing record counts as a finished match, so the player is not asked about leaving.
    const bool over = !info || info->Round >= 3;
    if (over || !AskLeave) MenuButton();
    else AskLeave->SetActive(true);
}

void ScoreScript::PlayAgain() {
    // The seat count is read and handed to the menu before MenuButton ends the match and loads the
    // scene. Without a record it is 0, which starts nothing.
    const int players = info ? static_cast<int>(info->RoundOneScore.size()) : 0;
    MenuScript::StartOnLoad(players);
    MenuButton();
}

void ScoreScript::MenuButton() {
    if (info) info->EndMatch();
    eng::SceneManager::LoadScene(names::scene::kMenu);
}
