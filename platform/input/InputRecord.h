#pragma once
// Recording and replaying what the frame loop read from its input, by frame number. The
// frame loop is deterministic, so the same inputs at the same frames (from the same seed)
// give the same run again: this is what a replay is made of.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Input.h"

namespace eng {

// One input the frame loop acted on, in the frame it came (counted from the recording's start).
struct InputEvent {
    enum class Kind { Tap, Down, Up, Back, Suspend }; // a tap: down and up in the same frame
    int64_t frame = 0;
    Kind kind = Kind::Tap;
    glm::vec2 at{0.0f}; // window pixels, for the pointer's kinds

    // One line: "FRAME tap X Y", "FRAME down X Y", "FRAME up X Y", "FRAME back", "FRAME suspend".
    std::string ToText() const;
    // Reads what ToText wrote; false (with what is wrong in `problem`) on anything else.
    static bool Parse(const std::string& line, InputEvent& out, std::string& problem);
};

// Hands on what another source gives, and keeps each input with its frame while recording.
class RecordingInput : public InputSource {
public:
    explicit RecordingInput(InputSource* inner = nullptr) : inner_(inner) {}
    void SetInner(InputSource* inner) { inner_ = inner; }
    PointerState Poll() override;
    // What the inner source says: recording adds no input of its own.
    int64_t QuietFramesAhead(int64_t frame) const override {
        return inner_ ? inner_->QuietFramesAhead(frame) : INT64_MAX;
    }

    // A new recording; frames count from `originFrame` (the engine's frame number).
    void Start(int64_t originFrame);
    // Goes on with a recording made before (a match rebuilt from its record).
    void Resume(int64_t originFrame, std::vector<InputEvent> events);
    void Stop() { recording_ = false; }
    bool recording() const { return recording_; }
    // The next Poll brings a suspend as well (recorded like one from the window).
    void SuspendNextFrame() { suspendNext_ = true; }
    const std::vector<InputEvent>& events() const { return events_; }
    int64_t FramesSoFar() const; // since the origin

    // Presses the game never sees (an advert over it) are handed on but not kept, nor are
    // their releases.
    std::function<bool(const glm::vec2&)> notForTheGame;
    // Recorded positions are the polled ones times this (a record made on a screen of
    // another size goes on in its own pixels); a new recording sets it back to 1.
    glm::vec2 scale{1.0f};
    // Told of each input kept, as it comes.
    std::function<void(const InputEvent&)> onEvent;

private:
    InputSource* inner_;
    bool recording_ = false;
    bool skippingPress_ = false;
    bool suspendNext_ = false;
    int64_t origin_ = 0;
    std::vector<InputEvent> events_;
};

// Gives the recorded inputs back at their frames: an event of frame k comes in the engine's
// frame origin + k. Positions are multiplied by `scale` (a window of another size).
class ReplayInput : public InputSource {
public:
    ReplayInput(std::vector<InputEvent> events, int64_t originFrame, glm::vec2 scale = glm::vec2(1.0f));
    PointerState Poll() override;
    int64_t QuietFramesAhead(int64_t frame) const override;
    bool finished() const { return next_ >= events_.size(); }

private:
    std::vector<InputEvent> events_;
    int64_t origin_;
    glm::vec2 scale_;
    size_t next_ = 0;
};

} // namespace eng
