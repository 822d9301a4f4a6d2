#include "Time.h"

#include <cmath>

#include "Sequence.h"

namespace eng {
namespace {
float g_delta = 0.0f;
double g_seconds = 0.0; // exact sum of the frame lengths
int64_t g_now = 0;
int64_t g_frames = 0;
double g_scale = 1.0;
} // namespace

float Time::deltaTime() { return g_delta; }
double Time::time() { return static_cast<double>(g_now) / 1e6; }
int64_t Time::nowMicros() { return g_now; }
int64_t Time::frameCount() { return g_frames; }

int64_t Time::ToMicros(double seconds) { return static_cast<int64_t>(std::llround(seconds * 1e6)); }

void Time::SetScale(double scale) { g_scale = scale > 0.0 ? scale : 0.0; }
double Time::scale() { return g_scale; }

namespace {
double Scaled(double frameSeconds) { return g_scale == 1.0 ? frameSeconds : frameSeconds * g_scale; }
} // namespace

void Time::Advance(double frameSeconds) {
    const double seconds = Scaled(frameSeconds);
    g_delta = static_cast<float>(seconds);
    // Rounding the running total (not each frame) keeps the clock from drifting: thirty
    // frames of 1/30 s are exactly one second, not 30 x 33333 microseconds.
    g_seconds += seconds;
    g_now = ToMicros(g_seconds);
    ++g_frames;
}

int64_t Time::FramesBefore(int64_t micros, double frameSeconds, int64_t limit) {
    // The same running sum as Advance, so the answer is exactly what the frames would give.
    const double seconds = Scaled(frameSeconds);
    double sum = g_seconds;
    int64_t n = 0;
    while (n < limit) {
        sum += seconds;
        if (ToMicros(sum) >= micros) break;
        ++n;
    }
    return n;
}

void Time::Reset() {
    g_delta = 0.0f;
    g_seconds = 0.0;
    g_now = 0;
    g_frames = 0;
    g_scale = 1.0;
}

void Wait::await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wakeAtMicros = Time::nowMicros() + Time::ToMicros(seconds);
}

} // namespace eng
