#pragma once
// What the layers under the frame loop (objects and scenes, cameras, physics, the interface,
// input recording) need of whoever runs the scenes: the scene that is loaded, the one kept
// across loads, the timed sequences, the frame count. The Engine (platform/app) is the host;
// those layers reach it only through here, so they do not depend on the frame loop's header
// and the frame loop depends on them, not the other way round.
#include <cstdint>

namespace eng {

class Component;
class Scene;
class Sequence;

class SceneHost {
public:
    virtual ~SceneHost() = default;

    // The host running now (the one Engine), or null outside a game.
    static SceneHost* Current();

    virtual Scene* activeScene() = 0;
    virtual Scene& persistentScene() = 0;
    // Runs `s` as a timed sequence of `owner` (it ends when the owner goes away).
    virtual void AddSequence(Component* owner, Sequence s) = 0;
    // A component goes away: its sequences end, its trigger contacts are dropped.
    virtual void ForgetComponent(Component* c) = 0;
    virtual int64_t frame() const = 0;
    virtual int scenesLoaded() const = 0;
    // Whether the host's frames may be drawn (a headless run never draws: the components that
    // only change the picture need not run).
    virtual bool drawn() const = 0;

protected:
    static void SetCurrent(SceneHost* host);
};

} // namespace eng
