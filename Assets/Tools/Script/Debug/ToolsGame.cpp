/*
 * Runs the game under script control: it loads the menu on construction, queues taps and button
 * presses as scripted input, finds the table's main components, and writes the state as one line
 * of JSON. GM, PC and Info share the cache kept_, which holds good for one count of loaded scenes.
 * They pass through Fresh() before reading it, so a pointer from an earlier scene is not handed
 * out. The tap methods only queue input and return false when there is nothing to hit; the effect
 * comes when the engine runs its frames.
 */
#include "ToolsGame.h"

#include "BotController.h"
#include "CardID.h"
#include "GameInfo.h"
#include "GameMaster.h"
#include "MatchRules.h"
#include "GameScenes.h"
#include "PlayerControl.h"
#include "TableRules.h"
#include "TableState.h"
#include "SceneNames.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UI.h"

namespace tools {

Game::Game() {
    engine.SetRenderer(&renderer);
    engine.SetInput(&input);
    // The scenes have to be registered before the menu can be loaded by name.
    RegisterGameScenes(engine);
    engine.LoadSceneNow(names::scene::kMenu);
}

Game::~Game() = default;

std::string Game::SceneName() const {
    auto* scene = const_cast<eng::Engine&>(engine).activeScene();
    return scene ? scene->name() : std::string();
}

// Throws the whole cache away when the load count has moved, and works out inTable once per load
// rather than on each query.
Game::Kept& Game::Fresh() const {
    if (kept_.loads != engine.scenesLoaded()) {
        kept_ = Kept{};
        kept_.loads = engine.scenesLoaded();
        kept_.inTable = names::scene::IsTable(SceneName());
    }
    return kept_;
}

namespace {
// The component kept in `slot` while its object is live and active, else the one found now.
template <class T, class Lookup>
T* KeptOrFound(T*& slot, Lookup find) {
    // Objects can also be destroyed or switched off within one load, so a kept pointer is tested
    // on each call. A failed search leaves the slot null, and the next call searches again.
    if (!slot || slot->gameObject->destroyed() || !slot->gameObject->activeInHierarchy()) {
        eng::GameObject* o = find();
        slot = o ? o->template GetComponent<T>() : nullptr;
    }
    return slot;
}
} // namespace

bool Game::InTable() const { return Fresh().inTable; }

// The human counts as one, so a table with three bots gives 4; away from a table the answer is 0.
int Game::Players() const {
    GameMaster* gm = GM();
    return gm ? 1 + static_cast<int>(gm->BC.size()) : 0;
}

eng::GameObject* Game::Find(const std::string& name) const {
    auto* scene = const_cast<eng::Engine&>(engine).activeScene();
    return scene ? scene->Find(name) : nullptr;
}

eng::Button* Game::FindButton(const std::string& label) const {
    auto* scene = const_cast<eng::Engine&>(engine).activeScene();
    if (!scene) return nullptr;
    for (eng::Button* b : scene->ActiveComponents<eng::Button>())
        if (b->label == label) return b;
    return nullptr;
}

GameMaster* Game::GM() const {
    if (!InTable()) return nullptr;
    return KeptOrFound(kept_.gm, [this] { return Find(names::object::kGameMaster); });
}

PlayerControl* Game::PC() const {
    if (!InTable()) return nullptr;
    return KeptOrFound(kept_.pc, [this] { return Find(names::object::kHuman); });
}

GameInfo* Game::Info() const {
    // Called only to drop a stale cache. Unlike GM and PC this lookup does not require a table,
    // which lets Dump report the round and scores from other scenes.
    Fresh();
    return KeptOrFound(kept_.info, [] { return eng::GameObject::Find(names::object::kGameInfo); });
}

bool Game::TapObject(const eng::GameObject* object) {
    if (!object || object->destroyed() || !object->activeInHierarchy()) return false;
    if (!eng::ScriptedInput::PointFor(object)) return false;
    input.TapObject(object);
    return true;
}

bool Game::PressButton(const std::string& label) {
    eng::Button* b = FindButton(label);
    if (!b || !b->interactable) return false;
    input.TapButton(b);
    return true;
}

// True when a tap at the object's own point would reach it: no UI element lies there and the ray's
// hit is this very object, not one covering it.
bool Game::HitsItself(const eng::GameObject* object) {
    eng::Camera* cam = eng::Camera::main();
    auto p = eng::ScriptedInput::PointFor(object);
    if (!cam || !p) return false;
    if (eng::UI::HitTest(*p)) return false;
    eng::RaycastHit hit;
    return eng::Physics::Raycast(cam->ScreenPointToRay(*p), hit) && hit.gameObject == object;
}

bool Game::TapBackground() {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return false;
    // Bare felt left of the deck first, then a coarse walk over the felt.
    std::vector<glm::vec3> spots = {{-2.8f, 0.0f, -1.6f}, {2.8f, 0.0f, -1.6f}, {-5.0f, 0.0f, 1.0f}};
    // Adds 165 spots, 15 by 11 and one unit apart, which are tried after the three preferred ones.
    for (int x = -7; x <= 7; ++x)
        for (int z = -6; z <= 4; ++z) spots.push_back({x * 1.0f, 0.0f, z * 1.0f});
    for (const glm::vec3& w : spots) {
        const glm::vec3 s = cam->WorldToScreenPoint(w);
        // A point behind the camera has no usable screen position.
        if (s.z <= 0.0f) continue;
        const glm::vec2 p(s.x, s.y);
        if (eng::UI::HitTest(p)) continue;
        eng::RaycastHit hit;
        // What the ray hits must itself be tagged as background, so a spot with a card lying on it
        // is passed over.
        if (eng::Physics::Raycast(cam->ScreenPointToRay(p), hit) && hit.gameObject->CompareTag(names::tag::kBackground)) {
            input.TapAt(p);
            return true;
        }
    }
    return false;
}

std::string Game::HumanState(const PlayerControl& pc) { return DescribeHumanTurn(pc); }

namespace {

// Escapes quotes, backslashes and line breaks, so that such names keep the JSON valid and on one
// line.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (ch == '\n') {
            out += "\\n";
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

// Empty entries are written as null to keep the positions, as in [5,null,12].
std::string CardList(const std::vector<CardRef>& cards) {
    std::string s = "[";
    for (size_t i = 0; i < cards.size(); ++i) {
        if (i) s += ",";
        s += cards[i].none() ? "null" : std::to_string(cards[i].id);
    }
    return s + "]";
}

// A null list is written as [], just like an empty one.
std::string Strings(const std::vector<std::string>* list) {
    std::string s = "[";
    if (list)
        for (size_t i = 0; i < list->size(); ++i) s += (i ? "," : "") + Quote((*list)[i]);
    return s + "]";
}

} // namespace

std::string Game::Dump() const {
    std::string s = "{\"scene\":" + Quote(SceneName());
    GameInfo* info = Info();
    GameMaster* gm = GM();
    PlayerControl* pc = PC();
    // Both components are needed for the full form. Otherwise the short form further down is
    // written with the same top-level keys, so a reader can rely on them being present.
    if (gm && pc) {
        const TableState t = TableStateOf(*gm);
        s += ",\"round\":" + (t.round >= 0 ? std::to_string(t.round) : std::string("null"));
        s += ",\"deck\":" + std::to_string(t.deck.size());
        s += ",\"pile\":{\"top\":" + (t.pileTop.none() ? std::string("null") : std::to_string(t.pileTop.id));
        s += ",\"below\":" + CardList(t.underPile) + "}";
        s += ",\"human\":{\"cards\":" + CardList(t.human.hand.cards) + ",\"markers\":" +
             std::to_string(t.human.hand.markers) + ",\"state\":" + Quote(t.human.turnText) +
             ",\"scrowed\":" + (t.human.scrowed ? "true" : "false") + "}";
        s += ",\"bots\":[";
        for (size_t b = 0; b < t.bots.size(); ++b) {
            const TableState::Bot& bot = t.bots[b];
            s += (b ? ",{" : "{");
            s += "\"cards\":" + CardList(bot.hand.cards) + ",\"known\":" + std::to_string(bot.knowing) +
                 ",\"winner\":" + (bot.called ? "true" : "false") + "}";
        }
        s += "]";
        s += ",\"scores\":[";
        // Writes kRounds lists whatever the state holds; rounds beyond the end of t.scores come
        // out as [].
        for (int r = 0; r < match::kRounds; ++r)
            s += (r ? "," : "") + Strings(r < static_cast<int>(t.scores.size()) ? &t.scores[static_cast<size_t>(r)] : nullptr);
        s += "]}";
        return s;
    }
    // Without a table the round and the scores come from GameInfo, and if that is not found either
    // they become null and empty lists.
    s += ",\"round\":" + (info ? std::to_string(info->Round) : std::string("null"));
    s += ",\"deck\":null,\"pile\":null,\"human\":null,\"bots\":null";
    s += ",\"scores\":[";
    for (int r = 0; r < match::kRounds; ++r) s += (r ? "," : "") + Strings(info ? info->RoundList(r) : nullptr);
    s += "]}";
    return s;
}

} // namespace tools
