// The pointer ray and the trigger volumes.
#include "EngineFixture.h"

#include <map>
#include <set>

namespace {

using enginetest::Events;
using enginetest::MakeBox;
using enginetest::MakeCamera;
using enginetest::MakePicker;
using enginetest::Probe;

// ---- the ray ----------------------------------------------------------------------------

// Along the camera's line of sight, front to back: a trigger volume, the near box (a child of
// "holder") and the far box. The far box is made first so that creation order cannot pass for
// nearness.
struct LineOfSight {
    eng::BoxCollider *far = nullptr, *near = nullptr, *volume = nullptr;
    eng::GameObject* holder = nullptr;
};

struct RayCase {
    const char* what;
    std::function<void(LineOfSight&)> change;
    const char* hit;
};

class RayTargets : public enginetest::EngineFixture, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayTargets, ATapFindsTheNearestActiveSolidBox) {
    LineOfSight los;
    Events picks;
    Load("level", [&](eng::Scene& s) {
        MakeCamera(s, {0, 0, 10});
        los.far = MakeBox(s, "far", {0, 0, -5});
        los.holder = s.CreateObject("holder");
        los.near = MakeBox(s, "near", {0, 0, 0}, glm::vec3(1.0f), false, los.holder);
        los.volume = MakeBox(s, "volume", {0, 0, 5}, glm::vec3(3.0f), true);
        MakePicker(s, &picks);
    });
    GetParam().change(los);
    input.TapAt({640, 360});
    engine.Frame(kFrame);
    EXPECT_EQ(picks, Events{GetParam().hit});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RayTargets,
    ::testing::Values(RayCase{"all", [](LineOfSight&) {}, "near"},
                      RayCase{"near off", [](LineOfSight& l) { l.near->gameObject->SetActive(false); }, "far"},
                      RayCase{"holder off", [](LineOfSight& l) { l.holder->SetActive(false); }, "far"},
                      RayCase{"near collider off", [](LineOfSight& l) { l.near->enabled = false; }, "far"},
                      RayCase{"both off",
                              [](LineOfSight& l) {
                                  l.near->gameObject->SetActive(false);
                                  l.far->gameObject->SetActive(false);
                              },
                              "nothing"}),
    [](const ::testing::TestParamInfo<RayCase>& i) {
        std::string n = i.param.what;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

class PointerRay : public enginetest::EngineFixture {};

TEST_F(PointerRay, TheHitGivesTheNearFaceOfAScaledTurnedBox) {
    Load("level", [&](eng::Scene& s) {
        MakeCamera(s, {0, 0, 10});
        eng::BoxCollider* box = MakeBox(s, "box", {0, 0, 0}, {1, 1, 1});
        box->transform().localScale = {2, 2, 4};      // 4 deep before turning
        box->transform().localEulerAngles = {0, 90, 0}; // turned: 2 deep along the view
    });
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::Raycast(eng::Camera::main()->ScreenPointToRay({640, 360}), hit));
    EXPECT_EQ(hit.gameObject->name, "box");
    // The ray starts on the near clip plane, 0.1 in front of the camera.
    EXPECT_NEAR(hit.distance, 10.0f - 0.1f - 1.0f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 1.0f, 1e-4f);
}

// The camera's picture fills only part of the screen: screen points and rays must both go
// through that rectangle.
TEST_F(PointerRay, ScreenPointsAndRaysHonourTheViewportRect) {
    eng::Camera* cam = nullptr;
    Events picks;
    Load("level", [&](eng::Scene& s) {
        cam = MakeCamera(s, {3, 8, 6}, {-50, 20, 0}, eng::Rect{0.1f, 0.05f, 0.5f, 0.6f});
        MakeBox(s, "target", {1.5f, 0, -1}, glm::vec3(0.4f));
        MakeBox(s, "beside", {-2.5f, 0, -1}, glm::vec3(0.4f));
        MakePicker(s, &picks);
    });
    // Straight ahead of the camera appears at the rect's centre: x = (0.1 + 0.25) * 1280,
    // y = 720 - (0.05 + 0.3) * 720 from the top.
    const glm::vec3 ahead = cam->transform().position() + cam->transform().Forward() * 5.0f;
    const glm::vec3 s = cam->WorldToScreenPoint(ahead);
    EXPECT_NEAR(s.x, 448.0f, 1e-2f);
    EXPECT_NEAR(s.y, 468.0f, 1e-2f);
    EXPECT_NEAR(s.z, 5.0f, 1e-4f);
    const eng::Ray centre = cam->ScreenPointToRay({448.0f, 468.0f});
    EXPECT_NEAR(glm::dot(centre.direction, cam->transform().Forward()), 1.0f, 1e-5f);

    // Round trip: the ray through a world point's screen point passes through the point.
    for (const glm::vec3 w : {glm::vec3(1.5f, 0, -1), glm::vec3(-2.5f, 0.3f, 1), glm::vec3(0, -1, -4)}) {
        const glm::vec3 p = cam->WorldToScreenPoint(w);
        const eng::Ray r = cam->ScreenPointToRay({p.x, p.y});
        const glm::vec3 toPoint = w - r.origin;
        const glm::vec3 offRay = toPoint - r.direction * glm::dot(toPoint, r.direction);
        EXPECT_LT(glm::length(offRay), 1e-3f) << w.x << "," << w.y << "," << w.z;
        EXPECT_GT(glm::dot(toPoint, r.direction), 0.0f);
    }

    // Through the frame loop, a tap on each box's screen point hits that box.
    eng::GameObject* target = eng::GameObject::Find("target");
    eng::GameObject* beside = eng::GameObject::Find("beside");
    input.TapObject(target);
    input.TapObject(beside);
    input.TapNothing();
    Frames(3);
    EXPECT_EQ(picks, (Events{"target", "beside", "nothing"}));
}

// ---- trigger volumes --------------------------------------------------------------------

class Triggers : public enginetest::EngineFixture {};

// Only the trigger reports ("<volume> enter <box>", "<volume> leave <box>") of an event list.
Events Reports(const Events& ev) {
    Events out;
    for (auto& e : ev)
        if (e.find(" enter ") != std::string::npos || e.find(" leave ") != std::string::npos) out.push_back(e);
    return out;
}

// A script that glides its object toward `target` at `speed` units per second, as the movers
// of the table do, and notes when it arrives.
Probe* AddGlide(eng::GameObject* o, glm::vec3 target, float speed, bool* arrived) {
    auto* p = o->AddComponent<Probe>("glide", nullptr);
    p->update = [target, speed, arrived](Probe& self) {
        eng::Transform& t = self.transform();
        if (eng::SamePoint(t.position(), target)) return;
        t.SetPosition(eng::MoveTowards(t.position(), target, speed * eng::Time::deltaTime()));
        if (eng::SamePoint(t.position(), target)) *arrived = true;
    };
    return p;
}

TEST_F(Triggers, ABoxGlidingThroughOneVolumeIntoAnotherIsReportedInOrder) {
    bool arrived = false;
    Load("level", [&](eng::Scene& s) {
        MakeBox(s, "A", {0, 0, 0}, {2, 1, 2}, true)->gameObject->AddComponent<Probe>("A", &ev);
        MakeBox(s, "B", {6, 0, 0}, {2, 1, 2}, true)->gameObject->AddComponent<Probe>("B", &ev);
        eng::BoxCollider* box = MakeBox(s, "box", {-3, 0, 0}, glm::vec3(0.5f));
        AddGlide(box->gameObject, {6, 0, 0}, 15.0f, &arrived);
    });
    ev.clear();
    ASSERT_TRUE(engine.RunUntil([&] { return arrived; }, 5.0));
    engine.Run(1.0); // resting inside B: nothing more to report
    EXPECT_EQ(Reports(ev), (Events{"A enter box", "A leave box", "B enter box"}));
}

TEST_F(Triggers, InAnExchangeEveryLeaveIsReportedBeforeAnyEnter) {
    std::map<std::string, std::set<std::string>> inside;
    size_t most = 0;
    eng::GameObject *one = nullptr, *two = nullptr;
    auto track = [&](Probe* p) {
        p->entered = [&](Probe& self, eng::BoxCollider* c) {
            inside[self.label].insert(c->gameObject->name);
            most = std::max(most, inside[self.label].size());
        };
        p->left = [&](Probe& self, eng::BoxCollider* c) { inside[self.label].erase(c->gameObject->name); };
    };
    Load("level", [&](eng::Scene& s) {
        track(MakeBox(s, "A", {0, 0, 0}, {2, 1, 2}, true)->gameObject->AddComponent<Probe>("A", &ev));
        track(MakeBox(s, "B", {6, 0, 0}, {2, 1, 2}, true)->gameObject->AddComponent<Probe>("B", &ev));
        one = MakeBox(s, "one", {0, 0, 0}, glm::vec3(0.5f))->gameObject;
        two = MakeBox(s, "two", {6, 0, 0}, glm::vec3(0.5f))->gameObject;
    });
    engine.Frame(kFrame);
    ASSERT_EQ(Reports(ev), (Events{"A enter one", "B enter two"}));

    // Both boxes change volumes within one frame.
    ev.clear();
    one->transform.localPosition = {6, 0, 0};
    two->transform.localPosition = {0, 0, 0};
    engine.Frame(kFrame);
    ev = Reports(ev);
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(std::set<std::string>(ev.begin(), ev.begin() + 2), (std::set<std::string>{"A leave one", "B leave two"}));
    EXPECT_EQ(std::set<std::string>(ev.begin() + 2, ev.end()), (std::set<std::string>{"A enter two", "B enter one"}));
    EXPECT_EQ(most, 1u) << "a volume never held two boxes at once";
    EXPECT_EQ(inside["A"], std::set<std::string>{"two"});
    EXPECT_EQ(inside["B"], std::set<std::string>{"one"});
}

} // namespace
