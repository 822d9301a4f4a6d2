#pragma once
// Game time. The clock counts whole microseconds, so the same frame lengths always end a
// wait in the same frame; deltaTime is the last frame's length in single precision.
#include <cstdint>

namespace eng {

class Time {
public:
    static float deltaTime();
    static double time();          // seconds of game time since start
    static int64_t nowMicros();
    static int64_t frameCount();
    // How fast game time runs against the frames' lengths: 1 normally, 0 while the game is
    // paused (waits, glides and clips stand still; frames still count).
    static void SetScale(double scale);
    static double scale();

    // Frame loop only.
    static void Advance(double seconds);
    static void Reset();
    static int64_t ToMicros(double seconds);
    // How many more frames of `frameSeconds` (at most `limit`, at the present scale) leave the
    // clock before `micros`.
    static int64_t FramesBefore(int64_t micros, double frameSeconds, int64_t limit);
};

} // namespace eng
