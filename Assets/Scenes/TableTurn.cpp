#include "TableTurn.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "BotController.h"
#include "GameMaster.h"
#include "PlayerControl.h"
#include "SceneKit.h"
#include "SceneNames.h"
#include "ScreenShapeCamera.h"
#include "TableLayout.h"
#include "TablePlumbing.h"
#include "platform/animation/Animation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/VectorMath.h"
#include "platform/screen/Screen.h"

namespace {

using eng::GameObject;

// A card carries the clips that take it to the drawn card's place; nothing else does.
bool IsCard(const GameObject& o) {
    const auto* anim = o.GetComponent<eng::Animation>();
    return anim && anim->clips.count(names::clip::kShowDrawn) > 0;
}

// Every piece of a table that is not a card, by where it hangs: its parents' names, its own,
// and how many before it under the same parent have the same name. The two builds of a table
// make the same pieces in the same order, so a piece and its twin have the same path.
std::map<std::string, GameObject*> Pieces(const eng::Scene& s) {
    std::map<std::string, GameObject*> out;
    std::map<std::string, int> roots;
    std::map<const GameObject*, std::string> path;
    for (const auto& owned : s.objects()) {
        GameObject* o = owned.get();
        if (o->destroyed() || o->isTemplate() || IsCard(*o)) continue;
        std::string p;
        if (const GameObject* parent = o->parent()) {
            const auto it = path.find(parent);
            if (it == path.end()) continue; // under a card or a template
            int before = 0;
            for (const GameObject* sibling : parent->children()) {
                if (sibling == o) break;
                if (sibling->name == o->name) ++before;
            }
            p = it->second + "/" + o->name + "#" + std::to_string(before);
        } else {
            p = o->name + "#" + std::to_string(roots[o->name]++);
        }
        path[o] = p;
        out[p] = o;
    }
    return out;
}

bool IsCarried(const std::vector<std::pair<GameObject*, const GameObject*>>& carried, const GameObject* card) {
    for (const auto& c : carried)
        if (c.first == card) return true;
    return false;
}

std::vector<GameObject*> Cards(const eng::Scene& s) {
    std::vector<GameObject*> out;
    for (const auto& owned : s.objects())
        if (!owned->destroyed() && !owned->isTemplate() && IsCard(*owned)) out.push_back(owned.get());
    return out;
}

} // namespace

void TableTurn::Update() {
    const bool want = eng::Screen::portrait();
    if (want == portrait || !PC || !Build) {
        seen_ = false;
        return;
    }
    // A quiet moment, in anyone's turn: no clip playing, no card moved since the frame before.
    // It is read from this frame and the last one only, never from a count of quiet frames:
    // a playback of a record skips the frames in which nothing happens (the engine calls a
    // frame quiet only after two with nothing moving, so the first still frame is always
    // played), and it must lay the table out again in the very frame the game did.
    std::vector<glm::vec3> places;
    for (const GameObject* c : Cards(*gameObject->scene())) places.push_back(c->transform.position());
    const bool still = seen_ && places == lastPlaces_;
    lastPlaces_ = std::move(places);
    seen_ = true;
    if (!still) return;
    for (const eng::Animation* a : gameObject->scene()->ComponentsOf<eng::Animation>())
        if (a->isPlaying() && eng::Scene::OnActiveObject(a)) return;
    LayOutFor(want);
}

void TableTurn::LayOutFor(bool portraitScreen) {
    if (portraitScreen == portrait) return;
    eng::Scene& live = *gameObject->scene();
    eng::Scene twin("twin");
    Build(twin, portraitScreen);
    const std::map<std::string, GameObject*> now = Pieces(live), then = Pieces(twin);

    // Where each piece is now, before anything moves.
    struct Move {
        GameObject* piece;
        const GameObject* twin;
        glm::vec3 from;
        glm::vec3 turn; // its rotation before
    };
    std::vector<Move> moves;
    for (const auto& [path, piece] : now) {
        const auto it = then.find(path);
        if (it != then.end()) moves.push_back({piece, it->second, piece->transform.position(), piece->transform.localEulerAngles});
    }
    // Each card goes with the piece it lies on (a slot marker, the pile), found before the move.
    // (One that lies as its marker does turns with it: a seat's hand may lie another way on
    // the other shape's table.)
    std::vector<std::pair<GameObject*, const GameObject*>> carried;
    std::vector<GameObject*> turned;
    for (GameObject* card : Cards(live))
        for (const Move& m : moves)
            if (table::Arrived(card, m.from)) { // the rules' own test of a card at its place
                carried.push_back({card, m.piece});
                if (glm::all(glm::lessThan(glm::abs(card->transform.localEulerAngles - m.turn), glm::vec3(0.01f))))
                    turned.push_back(card);
                break;
            }

    for (const Move& m : moves) {
        eng::Transform& t = m.piece->transform;
        t.localPosition = m.twin->transform.localPosition;
        t.localEulerAngles = m.twin->transform.localEulerAngles;
        // The footprints follow the table (the felt, its rim, the hands' volumes); heights are
        // the pieces' own (the deck's stack follows the cards left).
        if (auto* mesh = m.piece->GetComponent<eng::MeshRenderer>())
            if (const auto* twinMesh = m.twin->GetComponent<eng::MeshRenderer>()) {
                mesh->size.x = twinMesh->size.x;
                mesh->size.z = twinMesh->size.z;
            }
        if (auto* box = m.piece->GetComponent<eng::BoxCollider>())
            if (const auto* twinBox = m.twin->GetComponent<eng::BoxCollider>()) {
                box->size = twinBox->size;
                box->center = twinBox->center;
            }
        if (auto* anim = m.piece->GetComponent<eng::Animation>())
            if (const auto* twinAnim = m.twin->GetComponent<eng::Animation>()) anim->clips = twinAnim->clips;
        if (auto* view = m.piece->GetComponent<ScreenShapeCamera>())
            if (const auto* twinView = m.twin->GetComponent<ScreenShapeCamera>())
                view->SetViews(twinView->landscape, twinView->portrait);
    }
    for (const auto& [card, piece] : carried) {
        card->transform.SetPosition(piece->transform.position());
        if (std::find(turned.begin(), turned.end(), card) != turned.end())
            card->transform.localEulerAngles = piece->transform.localEulerAngles;
    }

    // A card held up (a bot's drawn card, the human's drawn or picked card) goes to where the
    // new table holds it, and a swap under way goes on between the places its cards have now.
    const layout::Plan &was = layout::For(players, portrait), &will = layout::For(players, portraitScreen);
    std::vector<std::pair<glm::vec3, glm::vec3>> poses = {{was.drawnPose, will.drawnPose},
                                                          {was.pickedPose, will.pickedPose}};
    for (size_t b = 0; b < was.bots.size() && b < will.bots.size(); ++b)
        poses.push_back({was.bots[b].hold, will.bots[b].hold});
    for (GameObject* card : Cards(live)) {
        if (IsCarried(carried, card)) continue;
        for (const auto& [from, to] : poses)
            if (table::Arrived(card, from)) {
                card->transform.SetPosition(to);
                break;
            }
    }
    auto follow = [&moves](glm::vec3& point) {
        for (const Move& m : moves)
            if (eng::SamePoint(point, m.from)) {
                point = m.piece->transform.position();
                return;
            }
    };
    if (PC) {
        follow(PC->BotCartPos);
        follow(PC->playerCartPos);
        if (PC->GM)
            for (BotController* bot : PC->GM->BC) {
                follow(bot->BotCartPos);
                follow(bot->playerCartPos);
            }
    }

    // The cards' own clips end where the new table has the drawn card, the bots' holds, the
    // pile: the cards on the table and the deck's, which the cards still to be drawn copy.
    const std::vector<kit::ClipPtr> clips = kit::CardClips(layout::For(players, portraitScreen));
    for (const auto* list : {&live.objects(), &live.templates()})
        for (const auto& owned : *list)
            if (!owned->destroyed() && IsCard(*owned)) {
                auto* anim = owned->GetComponent<eng::Animation>();
                for (const kit::ClipPtr& c : clips) anim->AddClip(c);
            }
    portrait = portraitScreen;
    seen_ = false;
}
