/*
 * Feeds the game's statistics and displays them. At the table, TableStatistics listens to the move
 * journal and records the human's basras and scrow calls, saving at each round's end; on the score
 * screen, MatchStatistics records the finished match. StatisticsPanel only reads the collected
 * figures, turns them into lines of text and can reset them.
 */
#include "StatisticsPanel.h"

#include <cstdio>
#include <string>

#include <algorithm>

#include "GameInfo.h"
#include "GameMaster.h"
#include "Tutorial.h"
#include "GameSettings.h"
#include "GameStatistics.h"

void MatchStatistics::Start() {
    GameInfo* info = GameInfo::Find();
    if (!info || info->Round != 3) return;
    const std::vector<std::string>* last = info->RoundList(3);
    const size_t players = info->RoundOneScore.size();
    // Nothing is counted unless the fourth round has a score for every seat and the table had two
    // or four of them.
    if (!last || last->size() != players || (players != 2 && players != 4)) return;
    const int mine = info->TotalOf(0);
    bool won = true;
    // Only a strictly lower total beats the human, so a shared lowest counts as won: 12, 12, 20 is
    // a win for seat 0.
    for (size_t k = 1; k < players; ++k)
        if (info->TotalOf(k) < mine) won = false;
    GameStatistics::RecordMatch(static_cast<int>(players), GameSettings::play().bots, mine, won);
}

void TableStatistics::Start() {
    // Without a subscription OnMove is not called, so nothing of the tutorial is recorded.
    if (Tutorial::Active()) return;
    moves_ = MoveJournal::Subscribe([this](const MoveEvent& e) { OnMove(e); });
}

void TableStatistics::OnMove(const MoveEvent& e) {
    if (e.seat == 0 && (e.move == Move::BasraRight || e.move == Move::BasraWrong))
        GameStatistics::RecordBasra(e.move == Move::BasraRight);
    if (e.seat == 0 && e.move == Move::ScrowCall) called_ = true;
    if (e.move == Move::RoundEnd) {
        // The call is judged only now, against the totals in GM->numbers, where entry 0 is the
        // human's. A tie for the lowest counts as won.
        if (called_ && GM && !GM->numbers.empty())
            GameStatistics::RecordScrowCall(GM->numbers[0] == *std::min_element(GM->numbers.begin(), GM->numbers.end()));
        // Cleared at each round's end, so a call does not carry over into the next round.
        called_ = false;
        GameStatistics::Save();
    }
}

void StatisticsPanel::Start() { Show(); }

void StatisticsPanel::Open() {
    GameStatistics::Refresh(); // another window may have counted matches meanwhile
    Show();
    gameObject->SetActive(true);
}

namespace {

std::string Percent(int part, int whole) {
    if (whole <= 0) return "-";
    char buf[16];
    // Adding half of whole rounds to the nearest percent in integer arithmetic: 2 of 3 gives (200
    // + 1) / 3 = 67.
    std::snprintf(buf, sizeof buf, "%d%%", (part * 100 + whole / 2) / whole);
    return buf;
}

} // namespace

void StatisticsPanel::Show() {
    const GameStatistics::Figures& f = GameStatistics::figures();
    std::vector<std::string> text;
    const int played = f.played();
    text.push_back("Matches played " + std::to_string(played) + ", won " + std::to_string(f.won()) + " (" +
                   Percent(f.won(), played) + ")");
    for (int players : {2, 4}) {
        std::string row = std::to_string(players) + " players:";
        for (BotLevel l : botlevel::kAll) {
            const GameStatistics::Table& t = f.at(players, l);
            // (A level's figures kept on one line: a narrow screen breaks the row between levels.)
            row += std::string("   ") + eng::KeptTogether(std::string(botlevel::Label(l)) + " " + std::to_string(t.won) +
                                                          " of " + std::to_string(t.played));
        }
        text.push_back(row);
    }
    // With no matches there is no average to divide out, so dashes are shown.
    if (played > 0) {
        char avg[32];
        std::snprintf(avg, sizeof avg, "%.1f", static_cast<double>(f.totalSum) / played);
        text.push_back("Best match total " + std::to_string(f.bestTotal) + ", average " + avg);
    } else {
        text.push_back("Best match total -, average -");
    }
    text.push_back("Win streak " + std::to_string(f.streak) + ", best " + std::to_string(f.bestStreak));
    text.push_back("Basras right " + std::to_string(f.basrasRight) + ", wrong " + std::to_string(f.basrasWrong));
    text.push_back("Scrow calls won " + std::to_string(f.scrowCallsWon) + " of " + std::to_string(f.scrowCalls));
    // Labels beyond the text are emptied, and text beyond the labels is dropped.
    for (size_t i = 0; i < Lines.size(); ++i)
        if (Lines[i]) Lines[i]->text = i < text.size() ? text[i] : std::string();
}

void StatisticsPanel::ResetAll() {
    GameStatistics::Reset();
    Show();
    if (AskReset) AskReset->SetActive(false);
}
