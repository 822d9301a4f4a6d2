#include "Time.h"

#include <cmath>

#include "Sequence.h"

namespace eng {
namespace {
float g_delta = 0.0f;
int64_t g_now = 0;
int64_t g_frames = 0;
} // namespace

float Time::deltaTime() { return g_delta; }
double Time::time() { return static_cast<double>(g_now) / 1e6; }
int64_t Time::nowMicros() { return g_now; }
int64_t Time::frameCount() { return g_frames; }

int64_t Time::ToMicros(double seconds) { return static_cast<int64_t>(std::llround(seconds * 1e6)); }

void Time::Advance(double seconds) {
    g_delta = static_cast<float>(seconds);
    g_now += ToMicros(seconds);
    ++g_frames;
}

void Time::Reset() {
    g_delta = 0.0f;
    g_now = 0;
    g_frames = 0;
}

void Wait::await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wakeAtMicros = Time::nowMicros() + Time::ToMicros(seconds);
}

} // namespace eng
