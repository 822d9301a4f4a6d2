#include "Time.h"

#include <cmath>

#include "Sequence.h"

namespace eng {
namespace {
float g_delta = 0.0f;
double g_seconds = 0.0; // the sum of the frame lengths
// The clock since the frames' length (or the scale) last changed: g_seconds is g_base plus
// g_steps frames of g_step, one product, so it stays as exact after a day of frames as after
// a second (a running sum of 1/60 s drifts by microseconds over hours, and a wait of whole
// frames then ends a frame late or early depending on how long the process has run).
double g_base = 0.0;
double g_step = 0.0;
int64_t g_steps = 0;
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
    // Rounding the total (not each frame) keeps the clock from drifting: thirty frames of
    // 1/30 s are exactly one second, not 30 x 33333 microseconds.
    if (seconds != g_step) {
        g_base = g_seconds;
        g_step = seconds;
        g_steps = 0;
    }
    ++g_steps;
    g_seconds = g_base + static_cast<double>(g_steps) * g_step;
    g_now = ToMicros(g_seconds);
    ++g_frames;
}

int64_t Time::FramesBefore(int64_t micros, double frameSeconds, int64_t limit) {
    // The same sums as Advance, so the answer is exactly what the frames would give.
    const double seconds = Scaled(frameSeconds);
    const bool same = seconds == g_step;
    const double base = same ? g_base : g_seconds;
    const int64_t done = same ? g_steps : 0;
    int64_t n = 0;
    while (n < limit) {
        if (ToMicros(base + static_cast<double>(done + n + 1) * seconds) >= micros) break;
        ++n;
    }
    return n;
}

void Time::Reset() {
    g_delta = 0.0f;
    g_seconds = 0.0;
    g_base = 0.0;
    g_step = 0.0;
    g_steps = 0;
    g_now = 0;
    g_frames = 0;
    g_scale = 1.0;
}

void Wait::await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wakeAtMicros = Time::nowMicros() + Time::ToMicros(seconds);
}

} // namespace eng
