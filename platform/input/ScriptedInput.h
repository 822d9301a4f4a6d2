#pragma once
// Scripted pointer input for tests, tools and headless runs. Each queued tap goes down and
// comes up in one frame, in queue order, at a real screen point: an object's tap point is
// where the main camera shows its collider's centre, so the real ray decides what is hit,
// as for a person. A press and its release can also come in frames of their own.
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "Input.h"
#include "platform/scene/GameObject.h"

namespace eng {

class Button;
struct KeyPress;

class ScriptedInput : public InputSource {
public:
    PointerState Poll() override;

    void TapAt(const glm::vec2& screenPoint);
    void PressAt(const glm::vec2& screenPoint);   // the button goes down and stays down
    void ReleaseAt(const glm::vec2& screenPoint); // and comes up, maybe somewhere else
    void MoveTo(const glm::vec2& screenPoint);    // a frame with the pointer there, no press or release
    void Back();                                  // the back key
    void Suspend();                               // the app loses the focus
    void TapObject(const GameObject* object); // resolved when the tap happens
    void TapButton(const Button* button);
    void TapNothing();                        // a point where neither a collider nor the interface is
    void Idle();                              // one frame with no tap
    void Key(const KeyPress& key);     // a key, as the window hands it on (platform/ui/Focus.h)
    bool Empty() const { return queue_.empty(); }
    size_t Pending() const { return queue_.size(); }

    // Where a tap on this object would land, if anything is there to tap.
    static std::optional<glm::vec2> PointFor(const GameObject* object);
    static std::optional<glm::vec2> PointFor(const Button* button);
    static std::optional<glm::vec2> EmptyPoint();

private:
    struct Step {
        std::function<std::optional<glm::vec2>()> at; // empty: no pointer in this frame
        bool down = true, up = true;
        bool back = false, suspended = false;
        bool move = false;
        bool byKey = false;
    };
    std::deque<Step> queue_;
};

} // namespace eng
