/*
 * Sets up a headless game at the menu and drives it by scripted taps, one frame per tap. The log,
 * deck, random source and audio backend are reached through static calls, so the constructor sets
 * them before the menu loads and the destructor resets them for the next test. A test then calls
 * StartTable, DealAndWaitForHuman and the taps, in that order. The lookups search the active scene
 * anew at each call and give null when nothing matches.
 */
#include "TableFixture.h"

#include "platform/scene/Scene.h"

TableFixture::TableFixture(std::vector<int> deck, std::vector<int> randoms) {
    eng::Log::Clear();
    TableSetup::Deck() = std::move(deck);
    auto src = std::make_unique<eng::ScriptedSource>(std::move(randoms));
    // Taken before the move empties src. Random owns the source, so this pointer is good only
    // while that source stays installed.
    random = src.get();
    eng::Random::SetSource(std::move(src));
    eng::Audio::SetBackend(&audio);
    engine.SetInput(&input);
    RegisterGameScenes(engine);
    engine.LoadSceneNow("Menu");
}

TableFixture::~TableFixture() {
    // Members are destroyed in reverse order, so `audio` goes before `engine`. Detaching it here
    // keeps the backend from pointing at a dead recorder.
    eng::Audio::SetBackend(nullptr);
    TableSetup::Deck().clear();
    eng::Random::Seed(1);
}

void TableFixture::StartTable(int players) {
    PressButton("Play offline");
    // A count other than 4 starts the two-player table.
    PressButton(players == 4 ? "4 players" : "2 players");
    const std::string want = players == 4 ? "GameLevel" : "GameLevel-2";
    ASSERT_EQ(SceneName(), want) << "the menu did not start the table";
}

void TableFixture::DealAndWaitForHuman() {
    // PC() is tested first because the player's object may not exist yet.
    ASSERT_TRUE(RunUntil([this] { return PC() && PC()->CanPlay; }, 30.0)) << "the human's first turn never opened";
}

void TableFixture::Tap(const eng::GameObject* object) {
    // On null the helper returns here, so no frame runs.
    ASSERT_NE(object, nullptr);
    input.TapObject(object);
    Frame();
}

void TableFixture::Tap(const std::string& objectName) { Tap(Find(objectName)); }

void TableFixture::TapNothing() {
    input.TapNothing();
    Frame();
}

void TableFixture::PressButton(const std::string& label) {
    eng::Button* b = FindButton(label);
    ASSERT_NE(b, nullptr) << "no active button \"" << label << "\"";
    input.TapButton(b);
    Frame();
}

eng::GameObject* TableFixture::Find(const std::string& name) const {
    if (!engine.activeScene()) return nullptr;
    // Takes the first object of that name, active or not, and passes over destroyed ones.
    // FindButton sees active buttons only.
    for (auto& o : engine.activeScene()->objects())
        if (o->name == name && !o->destroyed()) return o.get();
    return nullptr;
}

eng::Button* TableFixture::FindButton(const std::string& label) const {
    auto* scene = engine.activeScene();
    if (!scene) return nullptr;
    for (eng::Button* b : scene->ActiveComponents<eng::Button>())
        if (b->label == label) return b;
    return nullptr;
}

GameMaster* TableFixture::GM() const {
    eng::GameObject* o = Find("_GM");
    return o ? o->GetComponent<GameMaster>() : nullptr;
}

PlayerControl* TableFixture::PC() const {
    eng::GameObject* o = Find("PC");
    return o ? o->GetComponent<PlayerControl>() : nullptr;
}

BotController* TableFixture::Bot(size_t i) const {
    GameMaster* gm = GM();
    return gm && i < gm->BC.size() ? gm->BC[i] : nullptr;
}

GameInfo* TableFixture::Info() const {
    eng::GameObject* o = eng::GameObject::Find("GameInfo");
    return o ? o->GetComponent<GameInfo>() : nullptr;
}

std::string TableFixture::SceneName() const {
    auto* scene = engine.activeScene();
    return scene ? scene->name() : std::string();
}

std::vector<int> TableFixture::Ids(const std::vector<eng::GameObject*>& cards) {
    std::vector<int> out;
    for (auto* c : cards) out.push_back(table::IdOf(c));
    return out;
}

std::vector<eng::PlayRecord> TableFixture::SoundsOf(const std::string& source) const {
    std::vector<eng::PlayRecord> out;
    for (auto& p : audio.plays)
        if (p.source == source) out.push_back(p);
    return out;
}
