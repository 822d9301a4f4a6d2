// Scene objects: copies of templates, objects kept across loads, and load requests.
#include "EngineFixture.h"
#include "platform/animation/Animation.h"
#include "platform/ui/UI.h"

#include <cstring>
#include <functional>
#include <utility>

#include <cmath>

namespace {

using enginetest::Events;
using enginetest::Probe;

// Checks how scene objects are copied, kept, listed and unloaded, and then how transforms work out
// world poses. A test builds its scene in a callback passed to Load, keeps pointers to the objects
// it made there, and advances the engine one frame at a time. Probes write their callbacks into
// the shared list `ev`, so comparing the list checks both what ran and in which order; it is
// cleared between phases. The pose tests compare the engine's matrices with ones computed directly
// from the local fields.
class SceneObjects : public enginetest::EngineFixture {};

// A bit of per-object data, to see whose copy a change reaches.
class Counter : public eng::ComponentOf<Counter> {
public:
    int value = 0;
};

// A template "box" with data, a collider and a "mark" child carrying its own data.
eng::GameObject* MakeBoxTemplate(eng::Scene& s, Events* ev) {
    eng::GameObject* t = s.CreateTemplate("box");
    t->tag = "Box";
    t->transform.localScale = {0.5f, 0.1f, 0.8f};
    t->AddComponent<Counter>()->value = 7;
    t->AddComponent<eng::BoxCollider>()->size = {1, 0.2f, 1.4f};
    // The copied probe keeps the same `ev` pointer, so events from copies land in the list the
    // test reads.
    auto* probe = t->AddComponent<Probe>("box", ev);
    // The callback finds its object through `self`, not through a captured `t`; that way the
    // copied callback counts the copy's children.
    probe->awake = [ev](Probe& self) { ev->push_back("children at Awake: " + std::to_string(self.gameObject->childCount())); };
    eng::GameObject* mark = s.CreateObject("mark", t);
    mark->SetActive(false);
    // Differs from the root's 7, so a lookup that mixed up the two counters would show.
    mark->AddComponent<Counter>()->value = 3;
    return t;
}

TEST_F(SceneObjects, ACopyOfATemplateHasItsOwnComponentsAndChildren) {
    eng::GameObject* tmpl = nullptr;
    // `tmpl` is captured by reference and set while the scene is being built; everything below
    // relies on Load having run the callback before it returns.
    Load("level", [&](eng::Scene& s) { tmpl = MakeBoxTemplate(s, &ev); });
    EXPECT_TRUE(ev.empty()) << "a template is never awoken";
    EXPECT_EQ(eng::GameObject::Find("box"), nullptr) << "a template is found by nobody";
    engine.Frame(kFrame);
    EXPECT_TRUE(ev.empty()) << "a template is never started or updated";

    eng::GameObject* copy = eng::Instantiate(tmpl, {1, 2, 3}, {0, 90, 0});
    ASSERT_NE(copy, nullptr);
    // Awake runs inside Instantiate, before any frame, and the child is already attached by then.
    // Start has to wait for the next frame.
    EXPECT_EQ(ev, (Events{"box Awake", "children at Awake: 1"}));
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_EQ(copy->name, "box");
    EXPECT_EQ(copy->tag, "Box");
    EXPECT_EQ(copy->transform.localPosition, glm::vec3(1, 2, 3));
    EXPECT_EQ(copy->transform.localEulerAngles, glm::vec3(0, 90, 0));
    EXPECT_EQ(copy->transform.localScale, tmpl->transform.localScale);
    // The template has the same name, so this also shows that the search passes over it.
    EXPECT_EQ(eng::GameObject::Find("box"), copy);

    // Its own components, pointing at the copy, with the template's values.
    Counter* data = copy->GetComponent<Counter>();
    ASSERT_NE(data, nullptr);
    EXPECT_NE(data, tmpl->GetComponent<Counter>());
    // A plain member-by-member copy would leave this pointer at the template's object.
    EXPECT_EQ(data->gameObject, copy);
    EXPECT_EQ(data->value, 7);
    EXPECT_EQ(copy->GetComponent<eng::BoxCollider>()->size, glm::vec3(1, 0.2f, 1.4f));

    // Its own child, in the same state as the template's.
    ASSERT_EQ(copy->childCount(), 1);
    eng::GameObject* mark = copy->GetChild(0);
    EXPECT_NE(mark, tmpl->GetChild(0));
    EXPECT_EQ(mark->parent(), copy);
    EXPECT_EQ(mark->name, "mark");
    EXPECT_FALSE(mark->activeSelf());
    EXPECT_EQ(mark->GetComponent<Counter>()->gameObject, mark);

    // Changing the copy leaves the template alone.
    data->value = 99;
    mark->SetActive(true);
    mark->GetComponent<Counter>()->value = 42;
    copy->transform.localScale = glm::vec3(2.0f);
    EXPECT_EQ(tmpl->GetComponent<Counter>()->value, 7);
    EXPECT_FALSE(tmpl->GetChild(0)->activeSelf());
    EXPECT_EQ(tmpl->GetChild(0)->GetComponent<Counter>()->value, 3);
    EXPECT_EQ(tmpl->transform.localScale, glm::vec3(0.5f, 0.1f, 0.8f));

    ev.clear();
    engine.Frame(kFrame);
    // Start and the first Update fall in the same frame, in that order.
    EXPECT_EQ(ev, (Events{"box Start", "box Update"}));

    // A second copy is as fresh as the first.
    ev.clear();
    eng::GameObject* second = eng::Instantiate(tmpl, {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(second->GetComponent<Counter>()->value, 7);
    EXPECT_FALSE(second->GetChild(0)->activeSelf());
    engine.Frame(kFrame);
    // Both copies are named "box". The second one's Awake comes from Instantiate; in the frame
    // only the second still has to Start, and then each copy updates once, which gives one Start
    // and two Updates.
    EXPECT_EQ(ev, (Events{"box Awake", "children at Awake: 1", "box Start", "box Update", "box Update"}));
}

TEST_F(SceneObjects, ACopyOfALiveObjectStartsAfresh) {
    eng::GameObject* live = nullptr;
    Load("level", [&](eng::Scene& s) {
        live = s.CreateObject("box");
        live->AddComponent<Probe>("box", &ev);
    });
    // The source must have started before it is copied, otherwise a wrongly copied started flag
    // would go unnoticed.
    engine.Frame(kFrame);
    ASSERT_TRUE(live->GetComponent<Probe>()->started());

    ev.clear();
    eng::GameObject* copy = eng::Instantiate(live, {0, 0, 0}, {0, 0, 0});
    EXPECT_FALSE(copy->GetComponent<Probe>()->started());
    engine.Frame(kFrame);
    // The single Start belongs to the copy and the two Updates to the two objects. Had the copy
    // taken over the started flag, "box Start" would be absent.
    EXPECT_EQ(ev, (Events{"box Awake", "box Start", "box Update", "box Update"}));
}

TEST_F(SceneObjects, AKeptObjectSurvivesASceneLoadWhileTheOthersGo) {
    eng::GameObject* keeper = nullptr;
    Load("first", [&](eng::Scene& s) {
        keeper = s.CreateObject("keeper");
        keeper->AddComponent<Probe>("keeper", &ev);
        s.CreateObject("keeper part", keeper)->AddComponent<Probe>("part", &ev);
        s.CreateObject("local")->AddComponent<Probe>("local", &ev);
        eng::DontDestroyOnLoad(keeper->GetChild(0)); // keeping a child keeps its whole tree
    });
    engine.RegisterScene("second", [&](eng::Scene& s) { s.CreateObject("newcomer")->AddComponent<Probe>("newcomer", &ev); });
    engine.Frame(kFrame);

    ev.clear();
    eng::SceneManager::LoadScene("second");
    engine.Frame(kFrame);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "second");
    // The old scene finishes its updates first, then the objects left behind are destroyed, and
    // only then does the new scene awake. The newcomer gets no Start or Update in this frame, and
    // the kept tree logs no OnDestroy.
    EXPECT_EQ(ev, (Events{"keeper Update", "part Update", "local Update", "local OnDestroy", "newcomer Awake"}));
    EXPECT_EQ(eng::GameObject::Find("keeper"), keeper);
    EXPECT_NE(eng::GameObject::Find("keeper part"), nullptr);
    EXPECT_EQ(eng::GameObject::Find("local"), nullptr);

    ev.clear();
    engine.Frame(kFrame);
    // The kept objects do not start a second time. They update before the active scene's objects,
    // even though the newcomer's Start comes first of all.
    EXPECT_EQ(ev, (Events{"newcomer Start", "keeper Update", "part Update", "newcomer Update"}));

    // And it stays kept through further loads.
    engine.LoadSceneNow("second");
    // The same pointer comes back, so the object itself was carried over and not rebuilt. This
    // load takes effect without a frame and replaces a scene with another of the same name.
    EXPECT_EQ(eng::GameObject::Find("keeper"), keeper);
    EXPECT_FALSE(keeper->destroyed());
}

// The per-kind lists follow every way components come and go: attached (also to a copied
// object), destroyed at the end of a frame, moved to the kept scene, unloaded.
std::vector<std::string> NamesOf(const std::vector<eng::BoxCollider*>& list) {
    std::vector<std::string> names;
    // Keeps the list's order, so the comparisons below check order as well as content. Every entry
    // must be non-null and attached to an object.
    for (const eng::BoxCollider* c : list) names.push_back(c->gameObject->name);
    return names;
}

TEST_F(SceneObjects, TheListOfAKindFollowsComponentsComingAndGoing) {
    using Names = std::vector<std::string>;
    eng::GameObject* tmpl = nullptr;
    // The outer `s` is the first scene and is used only until "second" is loaded; after that the
    // test asks the engine for its active scene.
    eng::Scene& s = Load("first", [&](eng::Scene& s) {
        enginetest::MakeBox(s, "a", {0, 0, 0});
        s.CreateObject("plain")->AddComponent<Probe>("plain", nullptr);
        enginetest::MakeBox(s, "b", {1, 0, 0});
        tmpl = s.CreateTemplate("card");
        tmpl->AddComponent<eng::BoxCollider>();
    });
    EXPECT_EQ(NamesOf(s.ComponentsOf<eng::BoxCollider>()), (Names{"a", "b"})) << "templates are not live";
    EXPECT_EQ(s.ComponentsOf<Probe>().size(), 1u);

    s.Find("plain")->AddComponent<eng::BoxCollider>();
    eng::Instantiate(tmpl, {0, 0, 0}, {0, 0, 0});
    // Order follows the attaching of the collider, not the creation of the object: "plain" was
    // made before "b" but got its collider later, so it comes after it.
    EXPECT_EQ(NamesOf(s.ComponentsOf<eng::BoxCollider>()), (Names{"a", "b", "plain", "card"}));

    eng::Destroy(s.Find("b"));
    EXPECT_EQ(s.ComponentsOf<eng::BoxCollider>().size(), 4u) << "until the end of the frame";
    engine.Frame(kFrame);
    EXPECT_EQ(NamesOf(s.ComponentsOf<eng::BoxCollider>()), (Names{"a", "plain", "card"}));

    eng::DontDestroyOnLoad(s.Find("a"));
    engine.Frame(kFrame);
    EXPECT_EQ(NamesOf(s.ComponentsOf<eng::BoxCollider>()), (Names{"plain", "card"}));
    // The collider of "a" has left the first scene's list and stands in this one, so it is listed
    // in one place only.
    EXPECT_EQ(NamesOf(engine.persistentScene().ComponentsOf<eng::BoxCollider>()), (Names{"a"}));

    engine.RegisterScene("second", [](eng::Scene& s) { enginetest::MakeBox(s, "c", {0, 0, 0}); });
    engine.LoadSceneNow("second");
    EXPECT_EQ(NamesOf(engine.activeScene()->ComponentsOf<eng::BoxCollider>()), (Names{"c"}));
    EXPECT_EQ(NamesOf(engine.persistentScene().ComponentsOf<eng::BoxCollider>()), (Names{"a"}));
}

// GetComponent remembers its answers: one that found nothing is forgotten when a component is
// attached, and asking for more kinds than it remembers still answers right.
TEST_F(SceneObjects, GetComponentAnswersRightAfterAttachingAndForManyKinds) {
    eng::GameObject* o = nullptr;
    Load("level", [&](eng::Scene& s) { o = s.CreateObject("o"); });
    // Asked before anything is attached, so that there is an empty answer to remember.
    EXPECT_EQ(o->GetComponent<eng::BoxCollider>(), nullptr);
    auto* box = o->AddComponent<eng::BoxCollider>();
    EXPECT_EQ(o->GetComponent<eng::BoxCollider>(), box) << "the remembered 'none' was forgotten";
    auto* probe = o->AddComponent<Probe>("p", nullptr);
    auto* cam = o->AddComponent<eng::Camera>();
    // Each round asks for seven kinds, three of them absent. Later rounds ask again for kinds
    // whose answers may have been pushed out by the others in between.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(o->GetComponent<eng::Animation>(), nullptr);
        EXPECT_EQ(o->GetComponent<eng::BoxCollider>(), box);
        EXPECT_EQ(o->GetComponent<eng::TextMesh>(), nullptr);
        EXPECT_EQ(o->GetComponent<Probe>(), probe);
        EXPECT_EQ(o->GetComponent<eng::SpriteRenderer>(), nullptr);
        EXPECT_EQ(o->GetComponent<eng::Camera>(), cam);
        // The box, the probe and the camera all match the base kind; the box was attached first,
        // so it is the answer.
        EXPECT_EQ(o->GetComponent<eng::Component>(), box) << "the first of a base kind";
    }
}

TEST_F(SceneObjects, ALoadRequestWaitsForTheEndOfTheFrameAndTheLastOneWins) {
    Load("first", [&](eng::Scene& s) {
        auto* a = s.CreateObject("asker")->AddComponent<Probe>("asker", nullptr);
        a->update = [](Probe&) {
            // Frames(1) below runs frame 1, so the requests are made once, in the frame that the
            // test then examines.
            if (eng::Time::frameCount() != 2) return;
            eng::SceneManager::LoadScene("second");
            eng::SceneManager::LoadScene("third");
        };
        s.CreateObject("later")->AddComponent<Probe>("later", &ev);
    });
    engine.RegisterScene("second", [&](eng::Scene&) { ev.push_back("second built"); });
    engine.RegisterScene("third", [&](eng::Scene&) { ev.push_back("third built"); });
    Frames(1);
    ev.clear();
    engine.Frame(kFrame);
    // "later" was created after the asker, yet it still updates after the requests were made. The
    // builder of "second" never runs, because the request for "third" replaced it.
    EXPECT_EQ(ev, (Events{"later Update", "later OnDestroy", "third built"}));
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "third");
    // Counts "first" and "third"; the replaced request adds nothing.
    EXPECT_EQ(engine.scenesLoaded(), 2);
}

TEST_F(SceneObjects, LoadingAnUnknownSceneKeepsTheCurrentOneAndSaysSo) {
    Load("first", [&](eng::Scene& s) { s.CreateObject("stayer"); });
    eng::SceneManager::LoadScene("Nowhere");
    engine.Frame(kFrame);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "first");
    EXPECT_NE(eng::GameObject::Find("stayer"), nullptr);
    // The whole list is compared, so a repeated message or any other error would fail here too.
    EXPECT_EQ(eng::Log::ErrorLines(), std::vector<std::string>{"Scene 'Nowhere' is not registered; the current scene stays."});
}

} // namespace

namespace {

class WorldPose : public enginetest::EngineFixture {};

// A child under a moved, turned and scaled parent: world position and Euler angles read back
// what was written, and a marker's world pose can be copied onto an object without a parent.
TEST_F(WorldPose, AChildsWorldPoseReadsBackWhatWasWritten) {
    eng::GameObject *seat = nullptr, *marker = nullptr, *box = nullptr;
    Load("level", [&](eng::Scene& s) {
        seat = s.CreateObject("seat");
        seat->transform.localPosition = {4, 0.5f, -3};
        seat->transform.localEulerAngles = {0, 135, 0};
        seat->transform.localScale = {2, 2, 2};
        marker = s.CreateObject("marker", seat);
        box = s.CreateObject("box");
    });
    marker->transform.localPosition = {1, 0, 0};
    // The seat turned 135 degrees about +Y and doubled: local +X points to (-sqrt2, 0, -sqrt2).
    const glm::vec3 p = marker->transform.position();
    // Scale comes first, then the turn, then the move: (1, 0, 0) becomes (2, 0, 0), then about
    // (-1.414, 0, -1.414), and finally about (2.586, 0.5, -4.414).
    EXPECT_NEAR(p.x, 4.0f - std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(p.y, 0.5f, 1e-5f);
    EXPECT_NEAR(p.z, -3.0f - std::sqrt(2.0f), 1e-5f);

    for (const glm::vec3 e : {glm::vec3(0, 0, 0), glm::vec3(0, 90, 180), glm::vec3(30, -45, 10), glm::vec3(-60, 200, 0),
                              glm::vec3(90, 30, 0), glm::vec3(-90, 0, 45)}) {
        marker->transform.SetEulerAngles(e);
        // Writing a world position has to undo the seat's move, turn and scale: the offset from
        // the seat is (-2.75, -0.4, 5), which gives a local position of about (-0.795, -0.2,
        // -2.74). The turn written just before must survive this.
        marker->transform.SetPosition({1.25f, 0.1f, 2.0f});
        // Different Euler triples can describe the same turn, so rotations are compared as
        // matrices and not angle by angle.
        const glm::mat3 want = eng::RotationFromEuler(e);
        const glm::mat3 got = eng::RotationFromEuler(marker->transform.eulerAngles());
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) EXPECT_NEAR(got[c][r], want[c][r], 1e-5f) << e.x << "," << e.y << "," << e.z;
        const glm::vec3 back = marker->transform.position();
        EXPECT_NEAR(back.x, 1.25f, 1e-5f);
        EXPECT_NEAR(back.y, 0.1f, 1e-5f);
        EXPECT_NEAR(back.z, 2.0f, 1e-5f);

        // Copying the marker's world pose onto a root object puts it in the same place, turned the same way.
        box->transform.SetPosition(marker->transform.position());
        box->transform.SetEulerAngles(marker->transform.eulerAngles());
        const glm::vec3 fwdBox = box->transform.Forward(), fwdMarker = marker->transform.Forward();
        const glm::vec3 upBox = box->transform.Up(), upMarker = marker->transform.Up();
        // Two unit vectors have a dot product of 1 only when they point the same way. Forward
        // alone would miss a roll around it, so up is checked as well.
        EXPECT_NEAR(glm::dot(fwdBox, fwdMarker), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(upBox, upMarker), 1.0f, 1e-5f);
    }

    // Without a parent, world values are the local values exactly.
    box->transform.SetPosition({0.1f, 0.2f, 0.3f});
    box->transform.SetEulerAngles({10, 20, 30});
    EXPECT_EQ(box->transform.position(), glm::vec3(0.1f, 0.2f, 0.3f));
    // Compared without tolerance: a trip through a matrix and back could change the last digits.
    EXPECT_EQ(box->transform.eulerAngles(), glm::vec3(10, 20, 30));
}

// The world matrices are remembered between reads; every change to the object, a parent or
// the parenting itself must show in the next read, bit for bit as made afresh.
glm::mat4 FreshWorld(const eng::Transform& t) {
    // Scaling the columns of the rotation applies the scale before the turn. The order of
    // operations matters here: a product that is equal on paper but grouped differently may round
    // differently and fail the bitwise comparison.
    glm::mat4 m(eng::RotationFromEuler(t.localEulerAngles));
    m[0] *= t.localScale.x;
    m[1] *= t.localScale.y;
    m[2] *= t.localScale.z;
    m[3] = glm::vec4(t.localPosition, 1.0f);
    // The parent's matrix stands on the left, so a point goes from local space outwards, one
    // ancestor at a time up to the root.
    return t.parent ? FreshWorld(*t.parent) * m : m;
}
glm::mat3 FreshRotation(const eng::Transform& t) {
    // Scale is left out on purpose of the result: a parent scaled {2, 1, 2} must not distort the
    // pure rotation.
    const glm::mat3 r = eng::RotationFromEuler(t.localEulerAngles);
    return t.parent ? FreshRotation(*t.parent) * r : r;
}

TEST_F(WorldPose, RememberedMatricesFollowEveryChangeOfTheObjectItsParentsAndItsParenting) {
    eng::GameObject *table = nullptr, *seat = nullptr, *card = nullptr, *other = nullptr;
    Load("level", [&](eng::Scene& s) {
        table = s.CreateObject("table");
        seat = s.CreateObject("seat", table);
        card = s.CreateObject("card", seat);
        other = s.CreateObject("other");
    });
    table->transform.localPosition = {1, 2, 3};
    seat->transform.localEulerAngles = {0, 90, 0};
    card->transform.localPosition = {0.5f, 0, 0};
    other->transform.localEulerAngles = {10, 0, 0};
    // The changes build on one another, so their order matters: "that object turns" reaches the
    // card only because the seat was moved under `other` just before. Many write plain fields,
    // with no call that could announce the change. The negative zero is the subtle one, since
    // -0.0f == 0.0f holds and a comparison by value sees no change.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"the grandparent moves", [&] { table->transform.localPosition.x += 0.25f; }},
        {"the grandparent turns", [&] { table->transform.localEulerAngles.y = 30; }},
        {"the parent scales", [&] { seat->transform.localScale = {2, 1, 2}; }},
        {"the object turns", [&] { card->transform.localEulerAngles = {0, 0, 180}; }},
        {"a zero turns negative", [&] { card->transform.localEulerAngles.x = -0.0f; }},
        {"the parent goes under another object", [&] { seat->SetParent(other); }},
        {"that object turns", [&] { other->transform.localEulerAngles.z = 45; }},
        {"the object leaves its parent", [&] { card->SetParent(nullptr); }},
        {"it comes back", [&] { card->SetParent(seat); }},
        {"a world position is written", [&] { card->transform.SetPosition({3, 0.1f, -2}); }},
        {"a world turn is written", [&] { card->transform.SetEulerAngles({0, -120, 0}); }},
    };
    for (const auto& [what, change] : changes) {
        // Names the current change in any failure inside the loop.
        SCOPED_TRACE(what);
        (void)card->transform.LocalToWorld(); // remembered before the change
        (void)card->transform.WorldRotation();
        change();
        // All four objects are checked after each change, so one that should have stayed as it was
        // is covered too. These reads also leave the other objects' matrices remembered for the
        // next round.
        for (const eng::GameObject* o : {table, seat, card, other}) {
            const glm::mat4 world = o->transform.LocalToWorld(), fresh = FreshWorld(o->transform);
            // Compares bytes because == on floats treats 0 and -0 as equal.
            EXPECT_EQ(std::memcmp(&world, &fresh, sizeof world), 0) << o->name;
            const glm::mat3 rot = o->transform.WorldRotation(), freshRot = FreshRotation(o->transform);
            EXPECT_EQ(std::memcmp(&rot, &freshRot, sizeof rot), 0) << o->name;
        }
        const glm::vec3 at = card->transform.position();
        // The expected point is the local position taken through the parent's world matrix, or the
        // local position itself while the card has no parent.
        const glm::vec3 want = card->transform.parent
                                   ? glm::vec3(FreshWorld(*card->transform.parent) * glm::vec4(card->transform.localPosition, 1))
                                   : card->transform.localPosition;
        EXPECT_EQ(at, want);
    }
}

} // namespace
