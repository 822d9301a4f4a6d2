#pragma once
// The engine: scenes, the frame loop, timed sequences and trigger reports.
//
// One Engine exists at a time; scripts reach it through the static helpers (GameObject::Find,
// Instantiate, SceneManager, Time, Input, ...); those of the layers under this one (scenes,
// cameras, physics, the interface) reach it through its narrow side, SceneHost.
//
// The frame loop, Frame(dt), runs in this order:
//   0. advance game time by dt; run calls posted to the frame thread (MainThread);
//   1. read input: the pointer, the back key; a press on an interface element is taken by
//      it and is not seen by the world this frame (a button's call runs here, when the
//      press is let go on it);
//   2. Start() every component that is active and not yet started, in creation order;
//   3. Update() every active, started component, in creation order;
//   4. resume the timed sequences whose wait is over (those started this frame wait);
//   5. advance the animation clips;
//   6. the trigger pass: leave reports first, then enter reports;
//   7. render;
//   8. remove destroyed objects; carry out a pending scene load.
//
// A frame is quiet when it changed nothing: no posted call ran, no tap came, no component was
// added, started or removed, no sequence began or resumed, no clip played, no trigger reported,
// no object moved and no scene was loaded. Nothing but game time then changes until the next
// wake (the end of the earliest wait) unless a tap or a posted call comes in, so the frames
// up to it are quiet as well: the headless tools skip them (QuietFramesAhead, SkipFrames) and
// the window may sleep until then.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneHost.h"
#include "platform/time/Sequence.h"

namespace eng {

class InputSource;
class Renderer;

class Engine final : public SceneHost {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    Engine();
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return builders_.count(name) != 0; }
    // Asks for a load at the end of the current frame (the last request wins).
    void LoadScene(const std::string& name);
    // Loads at once (start-up and tests, outside a frame).
    void LoadSceneNow(const std::string& name);

    Scene* activeScene() override { return active_.get(); }
    Scene& persistentScene() override { return persistent_; }
    const std::string& pendingScene() const { return pending_; }

    void SetInput(InputSource* input) { input_ = input; } // not owned
    InputSource* input() const { return input_; }
    void SetRenderer(Renderer* r) { renderer_ = r; }      // not owned
    // For the tools: nothing will ever draw this engine's scenes, so the components that
    // only change what is drawn are not updated (see Component::OnlyDrawn). For good.
    void SetNeverDrawn();
    bool drawn() const override { return drawn_; }
    // Whether the current engine (if any) may be drawn.
    static bool CurrentIsDrawn() { return !Current() || Current()->drawn(); }

    // One frame of dt seconds of game time.
    void Frame(double dt);
    // Runs frames of dt until `seconds` more game time has passed.
    void Run(double seconds, double dt = 1.0 / 60.0);
    // Runs frames until pred() holds or `maxSeconds` of game time pass; returns pred().
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds, double dt = 1.0 / 60.0);

    // Sequences.
    void AddSequence(Component* owner, Sequence s) override;
    size_t RunningSequences() const;
    size_t SequencesOf(const Component* owner) const;
    // Called when a component goes away: its sequences end, its trigger contacts are dropped.
    void ForgetComponent(Component* c) override;

    // Quiet frames (see the top of this file).
    static constexpr int64_t kNoWake = std::numeric_limits<int64_t>::max();
    struct FrameReport {
        bool posted = false;   // calls posted by other threads ran
        bool tapped = false;   // input came: the pointer went down or up, the back key, a suspend
        bool started = false;  // a component started
        bool resumed = false;  // a sequence resumed
        bool contacts = false; // a trigger reported a contact beginning or ending
        bool changed = false;  // components or sequences came or went, or a scene was loaded
        bool clips = false;    // a clip played
        bool quiet = false;
        // Whether anything but the passing of time gave the scripts something to react to.
        bool Reacted() const { return posted || tapped || started || resumed || contacts || changed; }
    };
    const FrameReport& lastFrame() const { return report_; }
    bool lastFrameQuiet() const { return report_.quiet; }
    // Game time, in microseconds, at which the earliest waiting sequence wakes; kNoWake if none waits.
    int64_t NextWakeMicros() const;
    // A component whose picture changes at a time of its own while the game stays quiet (a
    // caption that goes, a blink) asks for a frame then; a window that sleeps through quiet
    // frames wakes for it. It is not a wait: the frames before it are still quiet.
    void WakePictureAt(int64_t micros);
    // The earliest such time still ahead, or kNoWake.
    int64_t PictureWakeMicros() const;
    // After a quiet frame: how many of the next frames of dt (at most `limit`) would be quiet
    // too, that is, end before the next wake. 0 after a busy frame or while a posted call
    // waits. The caller vouches for its own input: it queues no tap for these frames.
    int64_t QuietFramesAhead(int64_t limit, double dt = 1.0 / 60.0) const;
    // Advances game time and the frame count by n frames of dt without running them: only
    // for frames QuietFramesAhead counted, whose outcome is known to be nothing.
    void SkipFrames(int64_t n, double dt = 1.0 / 60.0);

    int64_t frame() const override { return frame_; }
    int scenesLoaded() const override { return loads_; }
    // Called after every scene load (tools hook their per-round checks here).
    std::function<void(const std::string&)> onSceneLoaded;

private:
    void DoLoad(const std::string& name);
    // Returns how many sequences it resumed.
    size_t ResumeSequences();
    // Whether a live object's transform differs from its last look, newest objects first; stops
    // at the first that does (the looks it passed are new, the rest stay old).
    bool AnyObjectMoved();

    struct Running {
        Component* owner;
        Sequence::Handle handle;
    };

    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> active_;
    Scene persistent_{"DontDestroyOnLoad"};
    std::string pending_;
    std::vector<Running> sequences_;
    TriggerSystem triggers_;
    InputSource* input_ = nullptr;
    Renderer* renderer_ = nullptr;
    int64_t frame_ = 0;
    bool drawn_ = true;
    int loads_ = 0;
    FrameReport report_;
    bool lookFresh_ = false; // the last frame looked at every transform and found none moved
    int64_t pictureWake_ = kNoWake;
    size_t sequencesAdded_ = 0;
    // What the last frame ended with: a frame that finds something else is busy.
    const Scene* seenScene_ = nullptr;
    size_t seenSequences_ = 0;
    uint64_t seenChanges_ = 0;
};

class SceneManager {
public:
    static void LoadScene(const std::string& name);
    static std::string ActiveSceneName();
};

} // namespace eng
