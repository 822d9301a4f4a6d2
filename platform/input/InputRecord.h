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
    // A tap: down and up in the same frame. Screen: the window took another size (from that
    // frame on, points are in its pixels).
    enum class Kind { Tap, Down, Up, Back, Suspend, Screen };
    int64_t frame = 0;
    Kind kind = Kind::Tap;
    glm::vec2 at{0.0f}; // window pixels, for the pointer's kinds; the new size, for Screen

    // One line: "FRAME tap X Y", "FRAME down X Y", "FRAME up X Y", "FRAME back", "FRAME suspend",
    // "FRAME screen W H".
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

    // A new recording; frames count from `originFrame` (the engine's frame number). The
    // screen's size then is the record's own (its header says it).
    void Start(int64_t originFrame);
    // Goes on with a recording made before (a match rebuilt from its record), which ended on
    // a screen of `screen`'s size: a window of another size is recorded as a resize.
    void Resume(int64_t originFrame, std::vector<InputEvent> events, glm::ivec2 screen);
    void Stop() { recording_ = false; }
    bool recording() const { return recording_; }
    // The next Poll brings a suspend as well (recorded like one from the window).
    void SuspendNextFrame() { suspendNext_ = true; }
    const std::vector<InputEvent>& events() const { return events_; }
    int64_t FramesSoFar() const; // since the origin

    // Presses the game never sees (an advert over it) are handed on but not kept, nor are
    // their releases.
    std::function<bool(const glm::vec2&)> notForTheGame;
    // Told of each input kept, as it comes.
    std::function<void(const InputEvent&)> onEvent;

private:
    InputSource* inner_;
    bool recording_ = false;
    bool skippingPress_ = false;
    bool suspendNext_ = false;
    glm::ivec2 screen_{0}; // the size the record's points are in now
    int64_t origin_ = 0;
    std::vector<InputEvent> events_;
};

// Gives the recorded inputs back at their frames: an event of frame k comes in the engine's
// frame origin + k. A resize in the record sets the screen to that size, as the window did,
// unless the playback is shown on a window of its own (`live`): then positions are scaled
// from the recorded size to the window's, which starts as `liveScale`.
class ReplayInput : public InputSource {
public:
    ReplayInput(std::vector<InputEvent> events, int64_t originFrame, bool live = false,
                glm::vec2 liveScale = glm::vec2(1.0f));
    PointerState Poll() override;
    int64_t QuietFramesAhead(int64_t frame) const override;
    bool finished() const { return next_ >= events_.size(); }
    // Live: a turn of the screen in the record is asked of the window too (the game takes the
    // record's size at once, so the match plays as it was played; the window follows).
    std::function<void(glm::ivec2)> onScreen;

private:
    std::vector<InputEvent> events_;
    int64_t origin_;
    bool live_;
    glm::vec2 scale_;
    glm::vec2 recorded_{0.0f}; // live: the record's screen size the points are in (0: unknown)
    size_t next_ = 0;
};

} // namespace eng
