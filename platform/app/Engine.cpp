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
    SetCurrent(this);
    Time::Reset();
}

Engine::~Engine() {
    active_.reset();
    persistent_.Clear();
    for (auto& r : sequences_)
        if (r.handle) r.handle.destroy(); // sequences of components already gone were ended by them
    sequences_.clear();
    if (g_current == this) g_current = nullptr;
    if (SceneHost::Current() == this) SetCurrent(nullptr);
}

Engine* Engine::Current() { return g_current; }

void Engine::SetNeverDrawn() {
    drawn_ = false;
    for (Scene* s : {active_.get(), &persistent_})
        if (s) std::erase_if(s->updaters_, [](const Component* c) { return c->drawnOnly_; });
}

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
    ++sequencesAdded_;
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

size_t Engine::ResumeSequences() {
    const int64_t now = Time::nowMicros();
    const size_t count = sequences_.size(); // sequences started during this pass wait
    size_t resumed = 0;
    for (size_t i = 0; i < count; ++i) {
        Sequence::Handle h = sequences_[i].handle;
        if (!h || h.done()) continue;
        if (h.promise().wakeAtMicros > now) continue;
        h.resume();
        ++resumed;
    }
    for (auto& r : sequences_)
        if (r.handle && r.handle.done()) {
            r.handle.destroy();
            r.handle = {};
        }
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                    [](const Running& r) { return !r.handle; }),
                     sequences_.end());
    return resumed;
}

void Engine::WakePictureAt(int64_t micros) {
    const int64_t now = Time::nowMicros();
    if (micros <= now) return;
    if (pictureWake_ <= now || micros < pictureWake_) pictureWake_ = micros;
}

int64_t Engine::PictureWakeMicros() const { return pictureWake_ > Time::nowMicros() ? pictureWake_ : kNoWake; }

int64_t Engine::NextWakeMicros() const {
    int64_t wake = kNoWake;
    for (const Running& r : sequences_)
        if (r.handle && !r.handle.done()) wake = std::min(wake, r.handle.promise().wakeAtMicros);
    return wake;
}

bool Engine::AnyObjectMoved() {
    // Newest objects first (the cards in play were made last), and no further than the first
    // move: the looks not taken stay old, so the next frame cannot be quiet before it has
    // looked at everything again.
    for (Scene* s : {active_.get(), &persistent_}) {
        if (!s) continue;
        const auto& objects = s->objects();
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            if ((*it)->transform.MovedSinceLastLook()) return true;
    }
    return false;
}

int64_t Engine::QuietFramesAhead(int64_t limit, double dt) const {
    if (!report_.quiet || limit <= 0) return 0;
    if (input_) limit = std::min(limit, input_->QuietFramesAhead(frame_)); // a recording knows its next input
    if (limit <= 0) return 0;
    MainThread::Settle();
    if (MainThread::PendingCount() != 0) return 0;
    return Time::FramesBefore(NextWakeMicros(), dt, limit);
}

void Engine::SkipFrames(int64_t n, double dt) {
    for (int64_t i = 0; i < n; ++i) {
        Time::Advance(dt);
        ++frame_;
    }
}

void Engine::Frame(double dt) {
    // 0. time, and work handed over from other threads
    Time::Advance(dt);
    ++frame_;
    FrameReport r;
    r.posted = MainThread::RunPending() != 0;

    // 1. input
    PointerState ps = input_ ? input_->Poll() : PointerState{};
    bool taken = UI::Pointer(ps);
    Input::Set(ps, taken);
    r.tapped = ps.Any();

    Scene* scenes[2] = {&persistent_, active_.get()};
    for (Scene* s : scenes)
        if (s) s->DropMoved();

    // 2. Start. The walks go by index up to the length the list had when they began: what a
    // Start or an Update adds is appended and waits for the next frame, and nothing is removed
    // from the lists before the end of the frame.
    for (Scene* s : scenes) {
        if (!s || s->unstarted_.empty()) continue;
        auto& unstarted = s->unstarted_;
        const size_t count = unstarted.size();
        bool startedHere = false;
        for (size_t i = 0; i < count; ++i) {
            // Still on an object found inactive, if nothing was switched on or moved since
            // (then nothing else about it matters: it stays as it is).
            if (unstarted[i].inactiveAt == GameObject::activityChanges()) continue;
            Component* c = unstarted[i].c;
            if (c->started_ || !c->enabled) continue;
            if (!Scene::OnActiveObject(c)) {
                c->inactiveAt_ = unstarted[i].inactiveAt = GameObject::activityChanges();
                continue;
            }
            c->started_ = true;
            c->Start();
            startedHere = true;
            if (c->gameObject->scene() == s) s->StartedHere(c);
        }
        if (!startedHere) continue;
        r.started = true;
        std::erase_if(unstarted, [](const Scene::Unstarted& u) { return u.c->started_; });
    }

    // 3. Update (those found to have the default, empty Update leave the list)
    for (Scene* s : scenes) {
        if (!s) continue;
        std::vector<Component*>& updaters = s->updaters_;
        const size_t count = updaters.size();
        bool foundEmpty = false;
        for (size_t i = 0; i < count; ++i) {
            Component* c = updaters[i];
            if (c->started_ && c->enabled && Scene::OnActiveObject(c)) {
                c->Update();
                foundEmpty = foundEmpty || c->emptyUpdate_;
            }
        }
        if (foundEmpty)
            updaters.erase(std::remove_if(updaters.begin(), updaters.end(), [](Component* c) { return c->emptyUpdate_; }),
                           updaters.end());
    }

    // 4. timed sequences
    r.resumed = ResumeSequences() != 0;

    // 5. clips
    const float fdt = Time::deltaTime();
    for (Scene* s : scenes)
        if (s)
            for (Animation* a : s->ComponentsOf<Animation>())
                if (a->isPlaying() && Scene::OnActiveObject(a)) {
                    a->Advance(fdt);
                    r.clips = true;
                }

    // 6. triggers
    r.contacts = active_ && triggers_.Pass(*active_) != 0;

    // 7. render
    if (renderer_) renderer_->Render();

    // 8. destroyed objects, then a pending load
    persistent_.DropMoved();
    if (active_) active_->DropMoved();
    r.changed = persistent_.Sweep();
    if (active_ && active_->Sweep()) r.changed = true;
    if (!pending_.empty()) {
        std::string name;
        name.swap(pending_);
        DoLoad(name);
        r.changed = true;
    }

    // Quiet? Moves are seen by comparing every transform with the last look, taken only while
    // the rest says quiet: a frame right after a busy one is never called quiet.
    // Changes since the end of the last frame count, those made between frames too.
    const uint64_t changes = persistent_.componentChanges() + (active_ ? active_->componentChanges() : 0);
    if (active_.get() != seenScene_ || sequencesAdded_ != seenSequences_ || changes != seenChanges_) r.changed = true;
    seenScene_ = active_.get();
    seenSequences_ = sequencesAdded_;
    seenChanges_ = changes;
    const bool busy = r.Reacted() || r.clips;
    const bool looked = lookFresh_;
    lookFresh_ = !busy && !AnyObjectMoved(); // a full look that found nothing moved
    r.quiet = lookFresh_ && looked;
    report_ = r;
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
