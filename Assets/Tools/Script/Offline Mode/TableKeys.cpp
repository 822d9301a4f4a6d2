/*
 * Turns a key press into the screen point where a tap would do the same, or into nothing when its
 * target can't be seen. Hand slots are counted by screen position, not by index in the hand. A
 * bot's card takes three presses, so the half-made choice is kept between calls.
 */
#include "TableKeys.h"

#include <algorithm>

#include "BotController.h"
#include "GameMaster.h"
#include "PlayerControl.h"
#include "PlayerInfo.h"
#include "platform/input/ScriptedInput.h"

namespace {
std::optional<glm::vec2> PointOf(const eng::GameObject* o) {
    if (!o || o->destroyed() || !o->activeInHierarchy()) return std::nullopt;
    return eng::ScriptedInput::PointFor(o);
}
} // namespace

std::vector<eng::GameObject*> TableKeys::AsSeen(const std::vector<eng::GameObject*>& cards) {
    struct Seen {
        eng::GameObject* card;
        glm::vec2 at;
    };
    std::vector<Seen> seen;
    for (eng::GameObject* c : cards)
        if (auto p = PointOf(c)) seen.push_back({c, *p});
    // Inverted bounds, so the first card sets both; with no visible cards the sort and the copy do
    // nothing.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const Seen& s : seen) {
        lo = glm::min(lo, s.at);
        hi = glm::max(hi, s.at);
    }
    // A row across the screen reads left to right, a column down it top to bottom.
    const bool across = hi.x - lo.x >= hi.y - lo.y;
    std::stable_sort(seen.begin(), seen.end(),
                     [across](const Seen& a, const Seen& b) { return across ? a.at.x < b.at.x : a.at.y < b.at.y; });
    std::vector<eng::GameObject*> out;
    for (const Seen& s : seen) out.push_back(s.card);
    return out;
}

std::optional<glm::vec2> TableKeys::TapFor(const eng::KeyPress& key) {
    if (key.name != eng::KeyPress::Name::Char || !GM || !PC) return std::nullopt;
    const char c = key.ch;
    const bool digit = c >= '1' && c <= '9';
    if (choosingBot_) {
        // B, then the bot, then its card; any other key lets the choice go.
        choosingBot_ = false;
        if (!digit) return std::nullopt;
        if (bot_ == 0) {
            if (c - '0' > static_cast<int>(GM->BC.size())) return std::nullopt;
            bot_ = c - '0';
            choosingBot_ = true;
            return std::nullopt;
        }
        // For B 2 3, bot_ is 2 and picks BC[1], and slot is 2, the third visible card.
        const BotController* bot = GM->BC[static_cast<size_t>(bot_ - 1)];
        const std::vector<eng::GameObject*> cards = bot ? AsSeen(bot->Cards) : std::vector<eng::GameObject*>{};
        const size_t slot = static_cast<size_t>(c - '1');
        return slot < cards.size() ? PointOf(cards[slot]) : std::nullopt;
    }
    switch (c) {
    case 'd': return PointOf(Deck);
    case 'p': return PointOf(GM->LastCard);
    case 'x': return PointOf(PC->PassCard);
    case 's': return PointOf(Scrow && Scrow->open ? ScrowButton : ScrowPanel);
    case 'b':
        choosingBot_ = !GM->BC.empty();
        // A finished choice leaves its number here; without the reset the next digit would be read
        // as a card.
        bot_ = 0;
        return std::nullopt;
    default: break;
    }
    if (digit && c != '9') {
        const std::vector<eng::GameObject*> cards = AsSeen(PC->Cards);
        const size_t slot = static_cast<size_t>(c - '1');
        return slot < cards.size() ? PointOf(cards[slot]) : std::nullopt;
    }
    return std::nullopt;
}
