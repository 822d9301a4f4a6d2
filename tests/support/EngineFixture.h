#pragma once
// Small helpers for the engine tests: a fixture that owns a fresh engine, a component whose
// behaviour each test writes inline, and a camera maker. Everything runs through the real
// frame loop (Engine::Frame).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/VectorMath.h"
#include "platform/screen/Screen.h"
#include "platform/time/Time.h"

namespace enginetest {

using Events = std::vector<std::string>;

// A component that writes its lifecycle calls and trigger reports to a shared list as
// "<label> <call>" and runs the test's own code at each call.
class Probe : public eng::ComponentOf<Probe> {
public:
    Probe(std::string label, Events* events) : label(std::move(label)), events(events) {}

    std::string label;
    Events* events;
    std::function<void(Probe&)> awake, start, update, destroyed;
    std::function<void(Probe&, eng::BoxCollider*)> entered, left;

    void Awake() override { Note("Awake", awake); }
    void Start() override { Note("Start", start); }
    void Update() override { Note("Update", update); }
    void OnDestroy() override { Note("OnDestroy", destroyed); }
    void OnTriggerEnter(eng::BoxCollider* other) override {
        if (events) events->push_back(label + " enter " + other->gameObject->name);
        if (entered) entered(*this, other);
    }
    void OnTriggerExit(eng::BoxCollider* other) override {
        if (events) events->push_back(label + " leave " + other->gameObject->name);
        if (left) left(*this, other);
    }

private:
    void Note(const char* call, const std::function<void(Probe&)>& f) {
        if (events) events->push_back(label + " " + call);
        if (f) f(*this);
    }
};

// Owns a fresh engine, headless, on a 1280 x 720 screen, with scripted input.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    EngineFixture() {
        eng::Screen::SetSize(1280, 720);
        eng::Log::SetKeep(0);
        eng::Log::Clear();
        eng::Random::Seed(1);
        eng::Audio::SetBackend(nullptr);
        engine.SetInput(&input);
    }
    ~EngineFixture() override { eng::Audio::SetBackend(nullptr); }

    // Registers a scene under `name` and loads it at once.
    eng::Scene& Load(const std::string& name, eng::Engine::SceneBuilder build) {
        engine.RegisterScene(name, std::move(build));
        engine.LoadSceneNow(name);
        return *engine.activeScene();
    }

    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }

    // Declared before the engine, so that components writing here while the engine tears
    // the scenes down (OnDestroy) still find them.
    Events ev;
    eng::ScriptedInput input;
    eng::Engine engine;
};

// A main camera at `position` with `euler` angles, showing its picture in `rect`.
inline eng::Camera* MakeCamera(eng::Scene& s, const glm::vec3& position, const glm::vec3& euler = glm::vec3(0.0f),
                               eng::Rect rect = {}) {
    eng::GameObject* o = s.CreateObject("camera");
    o->tag = "MainCamera";
    o->transform.localPosition = position;
    o->transform.localEulerAngles = euler;
    auto* cam = o->AddComponent<eng::Camera>();
    cam->rect = rect;
    return cam;
}

// A solid (or trigger) box collider on a new object.
inline eng::BoxCollider* MakeBox(eng::Scene& s, const std::string& name, const glm::vec3& position,
                                 const glm::vec3& size = glm::vec3(1.0f), bool trigger = false,
                                 eng::GameObject* parent = nullptr) {
    eng::GameObject* o = s.CreateObject(name, parent);
    o->transform.localPosition = position;
    auto* c = o->AddComponent<eng::BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return c;
}

// A script that, on every tap the world sees, casts the main camera's ray through the pointer
// and notes the name of the object hit, or "nothing".
inline Probe* MakePicker(eng::Scene& s, Events* picks) {
    auto* p = s.CreateObject("picker")->AddComponent<Probe>("picker", nullptr);
    p->update = [picks](Probe&) {
        if (!eng::Input::GetMouseButtonDown(0)) return;
        eng::Camera* cam = eng::Camera::main();
        eng::RaycastHit hit;
        const bool any = cam && eng::Physics::Raycast(cam->ScreenPointToRay(eng::Input::mousePosition()), hit);
        picks->push_back(any ? hit.gameObject->name : "nothing");
    };
    return p;
}

} // namespace enginetest
