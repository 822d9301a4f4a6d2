/*
 * Plays the human's seat one input at a time. Before a frame it records the cards that can be
 * seen, reads the state of the turn and, if no input is queued and no pause is running, lets Act
 * choose a tap or a button press. The choices rest on seen_, a map from card to ID that is emptied
 * when the engine's count of loaded scenes changes. The fast-forward methods repeat the same
 * waiting conditions and must stay in step with BeforeFrame, or a skipped stretch would play
 * differently. Random numbers come from one generator, so adding, dropping or reordering a draw
 * changes the rest of a match.
 */
#include "ToolsAutoPlayer.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "BotController.h"
#include "CardID.h"
#include "GameMaster.h"
#include "PlayerControl.h"
#include "PlayerInfo.h"
#include "TablePlumbing.h"
#include "TableRules.h"
#include "ToolsMatch.h"
#include "ToolsGame.h"
#include "SceneNames.h"

namespace tools {

namespace {

// A drawn swap, look at every hand or throw is always discarded for its power.
bool AlwaysUsesPower(int id) {
    const table::Power p = table::PowerOf(id);
    return p == table::Power::Swap || p == table::Power::LookAll || p == table::Power::Throw;
}

// Leaves out empty entries, so positions in the result need not match those in pc.Cards.
std::vector<eng::GameObject*> Own(const PlayerControl& pc) {
    std::vector<eng::GameObject*> out;
    for (eng::GameObject* c : pc.Cards)
        if (c) out.push_back(c);
    return out;
}

bool Lookable(const eng::GameObject* c) {
    const CardID* id = c ? c->GetComponent<CardID>() : nullptr;
    return id && id->CanPlip;
}

} // namespace

// Seed 0 starts the generator from 12345 and seed 1 from 2654448106, so neighbouring seeds begin
// far apart.
AutoPlayer::AutoPlayer(uint64_t seed) : rng_(seed * 2654435761u + 12345u) {}

// Gives -1 for a card not seen yet. Callers test Known first, so that this mark is not compared as
// if it were a real value.
int AutoPlayer::ValueOf(const eng::GameObject* c) const {
    auto it = seen_.find(c);
    return it == seen_.end() ? -1 : table::CardValue(it->second);
}

// Cards are remembered by address, so the map must be emptied before objects of a new scene can
// reuse old addresses. The generator and the tap count carry on across rounds.
void AutoPlayer::NewRound(Game& table) {
    loads_ = table.engine.scenesLoaded();
    seen_.clear();
    pause_ = 0;
    wantScrow_ = false;
    scrowWait_ = 0;
    basraYes_ = true;
    triedBasra_ = false;
    keepInto_ = nullptr;
}

void AutoPlayer::See(const eng::GameObject* c) {
    if (!Known(c)) seen_.emplace(c, table::IdOf(c));
}

// What a person at the table has seen so far this round.
void AutoPlayer::Remember(Game& table) {
    GameMaster* gm = table.GM();
    PlayerControl* pc = table.PC();
    // The first two dealt cards are turned up for the human during the deal.
    if (gm->CloneCard.size() >= 2 && gm->numperCard + 1 >= static_cast<int>(gm->FirstCartPostion.size()))
        for (int i = 0; i < 2; ++i) See(gm->CloneCard[i]);
    // Noted frame by frame, so a pile top that a bot takes into its hand afterwards is still known
    // there.
    if (gm->LastCard) See(gm->LastCard);
    if ((pc->PassOrNot || pc->TakeInGround) && pc->WatingCart) See(pc->WatingCart);
    // A wrong basra turns the tapped card up.
    if (pc->GetLastCardBasra && pc->BasraCardRemove)
        See(pc->BasraCardRemove);
}

// Pauses 6 to 15 frames after a tap that was queued. A refused tap draws no random number and sets
// no pause, so the next frame can try again.
bool AutoPlayer::Tap(Game& table, const eng::GameObject* o) {
    if (!table.TapObject(o)) return false;
    ++taps_;
    pause_ = 6 + rng_.Below(10);
    return true;
}

eng::GameObject* AutoPlayer::HighestKnown(Game& table) const {
    eng::GameObject* best = nullptr;
    // The strict comparison keeps the earlier card in the hand when two have the same value.
    for (eng::GameObject* c : Own(*table.PC()))
        if (Known(c) && (!best || ValueOf(c) > ValueOf(best))) best = c;
    return best;
}

eng::GameObject* AutoPlayer::FirstUnknownOwn(Game& table) const {
    for (eng::GameObject* c : Own(*table.PC()))
        if (!Known(c)) return c;
    return nullptr;
}

// With preferUnknown it draws among the unseen cards and falls back to all of them when each has
// been seen. With no cards at all it returns null without using the generator.
eng::GameObject* AutoPlayer::RandomBotCard(Game& table, bool preferUnknown) {
    std::vector<eng::GameObject*> all, unknown;
    for (BotController* bot : table.GM()->BC)
        for (eng::GameObject* c : bot->Cards)
            if (c) {
                all.push_back(c);
                if (!Known(c)) unknown.push_back(c);
            }
    const auto& from = preferUnknown && !unknown.empty() ? unknown : all;
    if (from.empty()) return nullptr;
    return from[static_cast<size_t>(rng_.Below(static_cast<int>(from.size())))];
}

void AutoPlayer::BeforeFrame(Game& table) {
    if (!table.InTable() || !table.PC() || !table.GM()) return;
    if (table.engine.scenesLoaded() != loads_) NewRound(table);
    // Done before the waiting test, because pile tops that appear during the bots' turns have to
    // be remembered too.
    Remember(table);
    const HumanTurn state = HumanTurnOf(*table.PC());
    // The end of the human's turn clears the plans made for it; without this, triedBasra_ would
    // block a basra in the next turn.
    if (state == HumanTurn::Waiting) {
        triedBasra_ = false;
        wantScrow_ = false;
        keepInto_ = nullptr;
        return;
    }
    // An input still queued has not reached the game yet, so the turn state may be out of date and
    // a second choice would rest on it.
    if (!table.input.Empty()) return;
    if (pause_ > 0) {
        --pause_;
        return;
    }
    Act(table, state);
}

// Tests the same conditions as BeforeFrame, in the same order. 0 means that the next frame needs a
// real BeforeFrame call, and the largest value means that this player sets no limit while it
// waits.
int64_t AutoPlayer::IdleFrames(const Game& table) const {
    if (!table.InTable() || !table.PC() || !table.GM() || table.engine.scenesLoaded() != loads_) return 0;
    if (!table.input.Empty()) return 0;
    if (HumanTurnOf(*table.PC()) == HumanTurn::Waiting) return std::numeric_limits<int64_t>::max();
    return pause_;
}

// The subtraction is capped at the pause itself: with 4 frames left and n = 10 it takes off 4 and
// ends at 0, not below.
void AutoPlayer::FramesPassed(const Game& table, int64_t n) {
    // As BeforeFrame would have done on each: nothing while waiting, else count the pause down.
    if (HumanTurnOf(*table.PC()) != HumanTurn::Waiting) pause_ -= static_cast<int>(std::min<int64_t>(n, pause_));
}

void AutoPlayer::EnableFastForward(MatchRunner& runner, const Game& table) {
    // Both callbacks hold this player and the table by reference, so the two must live as long as
    // the runner may call them.
    runner.idleFrames = [this, &table] { return IdleFrames(table); };
    runner.framesPassed = [this, &table](int64_t n) { FramesPassed(table, n); };
}

void AutoPlayer::Act(Game& table, HumanTurn state) {
    PlayerControl* pc = table.PC();
    GameMaster* gm = table.GM();
    if (state == HumanTurn::Open) {
        ActOpen(table);
    } else if (state == HumanTurn::Drawn) {
        ActDrawn(table);
    } else if (state == HumanTurn::Picked) {
        // keepInto_ was chosen in ActOpen when the pile top was tapped. It is looked up in the
        // hand again before use, and if it is not there the background is tapped instead.
        if (keepInto_ && table::IndexIn(pc->Cards, keepInto_) >= 0) {
            Tap(table, keepInto_);
        } else if (table.TapBackground()) {
            ++taps_;
            pause_ = 6;
        }
    } else if (state == HumanTurn::Prompt) {
        if (table.PressButton(basraYes_ ? "Yes" : "No")) {
            ++taps_;
            pause_ = 6;
        }
        basraYes_ = true;
    } else if (state == HumanTurn::LookOwn) {
        eng::GameObject* c = FirstUnknownOwn(table);
        if (!c && !Own(*pc).empty()) c = Own(*pc)[0];
        if (c) See(c);
        Tap(table, c);
    } else if (state == HumanTurn::LookOther) {
        eng::GameObject* c = RandomBotCard(table, true);
        if (c) See(c);
        Tap(table, c);
    } else if (state == HumanTurn::Swap) {
        // Both choices are made once ScondCard is set, and another tap has no purpose until the
        // state changes.
        if (pc->ScondCard) {
            // The two cards are gliding.
        } else if (!pc->FirstCard) {
            eng::GameObject* give = HighestKnown(table);
            // A known card worth less than 6 is worth keeping, so an unseen card goes instead if
            // there is one. With a best known card of 4 and one unseen card, the unseen one is
            // given; with none unseen, the 4 is.
            if (!give || ValueOf(give) < 6) {
                if (eng::GameObject* u = FirstUnknownOwn(table)) give = u;
            }
            Tap(table, give);
        } else {
            // The lowest bot card known to beat the one given away, else one not seen yet.
            const int giving = Known(pc->FirstCard) ? ValueOf(pc->FirstCard) : 7;
            // An unseen card given away is rated as 7, so a known bot card must be worth 6 or less
            // to be preferred. When giving a 9 with bot cards 3 and 5 known, the 3 is taken.
            eng::GameObject* take = nullptr;
            for (BotController* bot : gm->BC)
                for (eng::GameObject* c : bot->Cards)
                    if (c && Known(c) && ValueOf(c) < giving && (!take || ValueOf(c) < ValueOf(take))) take = c;
            if (!take) take = RandomBotCard(table, true);
            Tap(table, take);
        }
    } else if (state == HumanTurn::LookAll) {
        // Own cards come before the bots'. The first lookable one is picked and gives way only to
        // an unseen one, after which the pick stays.
        eng::GameObject* pick = nullptr;
        for (eng::GameObject* c : Own(*pc))
            if (Lookable(c) && (!pick || (Known(pick) && !Known(c)))) pick = c;
        if (!pick) {
            std::vector<eng::GameObject*> open, unknown;
            for (BotController* bot : gm->BC)
                for (eng::GameObject* c : bot->Cards)
                    if (Lookable(c)) {
                        open.push_back(c);
                        if (!Known(c)) unknown.push_back(c);
                    }
            const auto& from = unknown.empty() ? open : unknown;
            if (!from.empty()) pick = from[static_cast<size_t>(rng_.Below(static_cast<int>(from.size())))];
        }
        if (pick) See(pick);
        Tap(table, pick);
    } else if (state == HumanTurn::Throw) {
        if (pc->remove) {
            eng::GameObject* c = HighestKnown(table);
            if (!c && !Own(*pc).empty()) c = Own(*pc)[0];
            Tap(table, c);
        }
    }
    // Keeping, Keeping from pile, Penalty and the throw's glide run by themselves.
}

// Tries its options in a fixed order: the scrow call, a basra, taking the pile top, and finally a
// tap on InLand. At most one tap results from a call.
void AutoPlayer::ActOpen(Game& table) {
    PlayerControl* pc = table.PC();
    GameMaster* gm = table.GM();
    const auto hand = Own(*pc);
    // These two numbers decide the scrow call below: nothing unseen and a sum up to 7, or one
    // unseen card and a sum up to 2. With two or more unseen cards it does not call.
    int knownSum = 0, unknown = 0;
    for (eng::GameObject* c : hand) {
        if (Known(c))
            knownSum += ValueOf(c);
        else
            ++unknown;
    }

    // The scrow call: open the panel, wait for it to uncover its button, tap the button.
    if (!wantScrow_ && ((unknown == 0 && knownSum <= 7) || (unknown == 1 && knownSum <= 2))) {
        wantScrow_ = true;
        scrowWait_ = 0;
    }
    if (wantScrow_) {
        eng::GameObject* button = table.Find(names::object::kScrowButton);
        if (Game::HitsItself(button)) {
            Tap(table, button);
            return;
        }
        // The panel is tapped again only after 30 further passes through here without the button
        // being uncovered, which gives it time to open.
        if (scrowWait_ <= 0) {
            Tap(table, table.Find(names::object::kScrowPanel));
            scrowWait_ = 30;
        } else {
            --scrowWait_;
        }
        // Once the call is wanted, nothing else is tried this turn, even on passes that merely
        // count.
        return;
    }

    eng::GameObject* top = gm->LastCard;
    if (top && !triedBasra_) {
        for (eng::GameObject* c : hand)
            if (Known(c) && seen_[c] == table::IdOf(top)) {
                // Set before the tap, so even a refused tap uses up the turn's one try. The match
                // is by ID, not by value, and the Known test keeps seen_[c] from inserting an
                // entry.
                triedBasra_ = true;
                basraYes_ = true;
                Tap(table, c);
                return;
            }
        // A hunch, now and then, when a penalty would cost little.
        if (unknown > 0 && table::CardValue(table::IdOf(top)) <= 3 && rng_.Below(8) == 0) {
            // Reached in about one of eight rolls, and a roll takes place only with an unseen card
            // in hand and a top worth 3 or less.
            triedBasra_ = true;
            basraYes_ = true;
            Tap(table, FirstUnknownOwn(table));
            return;
        }
    }
    if (top && table::TakeableFromPile(table::IdOf(top))) {
        const int tv = table::CardValue(table::IdOf(top));
        eng::GameObject* hi = HighestKnown(table);
        // The gain must be at least 2: a top worth 3 replaces a known 5 but not a known 4.
        if (tv <= 5 && hi && ValueOf(hi) > tv + 1) {
            keepInto_ = hi;
            Tap(table, top);
            return;
        }
        if (tv <= 3 && unknown > 0) {
            keepInto_ = FirstUnknownOwn(table);
            Tap(table, top);
            return;
        }
    }
    Tap(table, gm->InLand);
}

void AutoPlayer::ActDrawn(Game& table) {
    PlayerControl* pc = table.PC();
    const int id = table::IdOf(pc->WatingCart);
    const int v = table::CardValue(id);
    if (!AlwaysUsesPower(id)) {
        eng::GameObject* hi = HighestKnown(table);
        // A drawn card worth up to 5 replaces any higher known card; a dearer one must save at
        // least 3. A drawn 8 replaces an 11 but not a 10.
        if (hi && ValueOf(hi) > v && (v <= 5 || ValueOf(hi) - v >= 3)) {
            Tap(table, hi);
            return;
        }
        if (v <= 3) {
            if (eng::GameObject* u = FirstUnknownOwn(table)) {
                Tap(table, u);
                return;
            }
        }
    }
    // Reached by the cards always used for their power, and by drawn cards that would not improve
    // the hand enough.
    Tap(table, pc->PassCard);
}

} // namespace tools
