#include "Engine.h"

#include <algorithm>

#include "MainThread.h"
#include "platform/animation/Animation.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"
#include "platform/ui/UI.h"

namespace eng {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine() {
    g_current = this;
    Time::Reset();
}

Engine::~Engine() {
    active_.reset();
    persistent_.Clear();
    for (auto& r : sequences_)
        if (r.handle) r.handle.destroy(); // sequences of components already gone were ended by them
    sequences_.clear();
    if (g_current == this) g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

void Engine::LoadScene(const std::string& name) { pending_ = name; }

void Engine::LoadSceneNow(const std::string& name) {
    pending_.clear();
    DoLoad(name);
}

void Engine::DoLoad(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Error("Scene '" + name + "' is not registered; the current scene stays.");
        return;
    }
    if (active_) active_->Clear();
    active_ = std::make_unique<Scene>(name);
    triggers_.Reset();
    it->second(*active_);
    ++loads_;
    if (onSceneLoaded) onSceneLoaded(name);
}

void Engine::AddSequence(Component* owner, Sequence s) {
    Sequence::Handle h = s.Release();
    if (!h) return;
    if (h.done()) {
        h.destroy();
        return;
    }
    sequences_.push_back({owner, h});
}

// Ended sequences keep their (emptied) entry until the next resume pass; they do not count.
size_t Engine::RunningSequences() const {
    return static_cast<size_t>(
        std::count_if(sequences_.begin(), sequences_.end(), [](const Running& r) { return bool(r.handle); }));
}

size_t Engine::SequencesOf(const Component* owner) const {
    return static_cast<size_t>(std::count_if(sequences_.begin(), sequences_.end(), [owner](const Running& r) {
        return r.owner == owner && r.handle;
    }));
}

void Engine::ForgetComponent(Component* c) {
    for (auto& r : sequences_)
        if (r.owner == c && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    triggers_.Forget(c);
}

void Engine::ResumeSequences() {
    const int64_t now = Time::nowMicros();
    const size_t count = sequences_.size(); // sequences started during this pass wait
    for (size_t i = 0; i < count; ++i) {
        Sequence::Handle h = sequences_[i].handle;
        if (!h || h.done()) continue;
        if (h.promise().wakeAtMicros > now) continue;
        h.resume();
    }
    for (auto& r : sequences_)
        if (r.handle && r.handle.done()) {
            r.handle.destroy();
            r.handle = {};
        }
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                    [](const Running& r) { return !r.handle; }),
                     sequences_.end());
}

void Engine::Frame(double dt) {
    // 0. time, and work handed over from other threads
    Time::Advance(dt);
    ++frame_;
    MainThread::RunPending();

    // 1. input
    PointerState ps = input_ ? input_->Poll() : PointerState{};
    bool taken = ps.downThisFrame && UI::Tap(ps.position);
    Input::Set(ps, taken);

    Scene* scenes[2] = {&persistent_, active_.get()};

    // 2. Start
    for (Scene* s : scenes) {
        if (!s) continue;
        const auto order = s->componentsInOrder(); // a copy: Start may add components
        for (Component* c : order)
            if (!c->started_ && c->enabled && !c->gameObject->destroyed() && c->gameObject->activeInHierarchy()) {
                c->started_ = true;
                c->Start();
            }
    }

    // 3. Update
    for (Scene* s : scenes) {
        if (!s) continue;
        const auto order = s->componentsInOrder();
        for (Component* c : order)
            if (c->started_ && c->enabled && !c->gameObject->destroyed() && c->gameObject->activeInHierarchy())
                c->Update();
    }

    // 4. timed sequences
    ResumeSequences();

    // 5. clips
    const float fdt = Time::deltaTime();
    for (Scene* s : scenes)
        if (s)
            for (Animation* a : s->ActiveComponents<Animation>()) a->Advance(fdt);

    // 6. triggers
    if (active_) triggers_.Pass(*active_);

    // 7. render
    if (renderer_) renderer_->Render();

    // 8. destroyed objects, then a pending load
    persistent_.Sweep();
    if (active_) active_->Sweep();
    if (!pending_.empty()) {
        std::string name;
        name.swap(pending_);
        DoLoad(name);
    }
}

void Engine::Run(double seconds, double dt) {
    const int64_t end = Time::nowMicros() + Time::ToMicros(seconds);
    while (Time::nowMicros() < end) Frame(dt);
}

bool Engine::RunUntil(const std::function<bool()>& pred, double maxSeconds, double dt) {
    const int64_t end = Time::nowMicros() + Time::ToMicros(maxSeconds);
    while (!pred()) {
        if (Time::nowMicros() >= end) return false;
        Frame(dt);
    }
    return true;
}

void SceneManager::LoadScene(const std::string& name) {
    if (Engine* e = Engine::Current()) e->LoadScene(name);
}

std::string SceneManager::ActiveSceneName() {
    Engine* e = Engine::Current();
    return e && e->activeScene() ? e->activeScene()->name() : std::string();
}

} // namespace eng
