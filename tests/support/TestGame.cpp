/*
 * Runs a headless game for tests, with the deck, random source, log and audio under the test's
 * control. TestServices is the first base, so these are ready before tools::Game is constructed
 * and are withdrawn only after it is destroyed. Deck flattens a Stack into the card order the
 * constructor takes. From then on a journal subscription records each announced move, and MovesOf
 * answers from the running counts.
 */
#include "TestGame.h"
#include "TableRules.h"

#include "platform/animation/Animation.h"

TestServices::TestServices(std::vector<int> deck, std::vector<int> randoms) {
    eng::Log::Clear();
    DeckSetup::Deck() = std::move(deck);
    auto src = std::make_unique<eng::ScriptedSource>(std::move(randoms));
    random = src.get();
    eng::Random::SetSource(std::move(src));
    eng::Audio::SetBackend(&audio);
}

TestServices::~TestServices() {
    eng::Audio::SetBackend(nullptr);
    DeckSetup::Deck().clear();
    eng::Random::Seed(1);
}

// Four cards for the human, four for one bot, seven in `then` and the 24 fillers make a deck of
// 39. Hands go in one after another, so a hand of another size shifts the cards behind it.
std::vector<int> TestGame::Deck(int players, const Stack& stack) {
    std::vector<int> deck = stack.human;
    for (int b = 0; b < players - 1; ++b) {
        const std::vector<int> hand =
            static_cast<size_t>(b) < stack.bots.size() ? stack.bots[static_cast<size_t>(b)] : std::vector<int>{6, 6, 6, 6};
        deck.insert(deck.end(), hand.begin(), hand.end());
    }
    deck.insert(deck.end(), stack.then.begin(), stack.then.end());
    deck.insert(deck.end(), static_cast<size_t>(stack.fillerCount), stack.filler);
    return deck;
}

TestGame::TestGame(std::vector<int> deck, std::vector<int> randoms)
    : TestServices(std::move(deck), std::move(randoms)),
      heard_(MoveJournal::Subscribe([this](const MoveEvent& e) {
          moves_.push_back(e);
          counts_[{e.move, e.seat}] += 1;
      })) {}

int TestGame::MovesOf(Move move, int seat) const {
    int n = 0;
    // With hand-overs counted as 2 for seat 0 and 1 for seat 1, seat -1 gives 3 and seat 0 gives
    // 2. A pair never counted adds nothing.
    for (const auto& [key, count] : counts_)
        if (key.first == move && (seat < 0 || key.second == seat)) n += count;
    return n;
}

int TestGame::SeatNamed(const std::string& name) {
    if (name == names::object::kHuman || name == names::object::kScrowPanel) return 0;
    // "Bot2" gives 2, while a bare "Bot" falls through to the failure. A digit must follow the
    // prefix, as stoi throws without one.
    if (name.rfind("Bot", 0) == 0 && name.size() > 3) return std::stoi(name.substr(3));
    ADD_FAILURE() << "no seat is named " << name;
    return -2;
}

void TestGame::StartTable(int players) {
    PressButton("Play offline");
    // As the choice is only between 4 and the rest, a count of 3 gives a two-player table.
    PressButton(players == 4 ? "4 players" : "2 players");
    const char* want = players == 4 ? names::scene::kFourPlayers : names::scene::kTwoPlayers;
    ASSERT_EQ(SceneName(), want) << "the menu did not start the table";
}

void TestGame::DealAndWaitForHuman() {
    ASSERT_TRUE(RunUntil([this] { return PC() && PC()->CanPlay; }, 30.0)) << "the human's first turn never opened";
}

void TestGame::Tap(const eng::GameObject* object) {
    ASSERT_NE(object, nullptr);
    input.TapObject(object);
    Frame();
}

void TestGame::Tap(const std::string& objectName) { Tap(Find(objectName)); }

void TestGame::TapNothing() {
    input.TapNothing();
    Frame();
}

void TestGame::PressButton(const std::string& label) {
    eng::Button* b = FindButton(label);
    ASSERT_NE(b, nullptr) << "no active button \"" << label << "\"";
    input.TapButton(b);
    Frame();
}

BotController* TestGame::Bot(size_t i) const {
    GameMaster* gm = GM();
    // Bots are numbered from 0 here, in the order of BC. An index past the end gives null.
    return gm && i < gm->BC.size() ? gm->BC[i] : nullptr;
}

std::vector<int> TestGame::Ids(const std::vector<eng::GameObject*>& cards) {
    std::vector<int> out;
    for (auto* c : cards) out.push_back(table::IdOf(c));
    return out;
}

std::vector<std::string> TestGame::ClipsOn(const eng::GameObject* card) {
    const auto* a = card ? card->GetComponent<eng::Animation>() : nullptr;
    // A null card and a card without an Animation both give an empty list.
    return a ? a->history() : std::vector<std::string>{};
}

std::vector<eng::PlayRecord> TestGame::SoundsOf(const std::string& source) const {
    std::vector<eng::PlayRecord> out;
    for (auto& p : audio.plays)
        if (p.source == source) out.push_back(p);
    return out;
}
