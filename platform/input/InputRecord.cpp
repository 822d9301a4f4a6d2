#include "InputRecord.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/scene/SceneHost.h"
#include "platform/log/Log.h"
#include "platform/log/PlainNumber.h"
#include "platform/screen/Screen.h"

namespace eng {
namespace {

int64_t CurrentFrame() {
    SceneHost* e = SceneHost::Current();
    return e ? e->frame() : 0;
}

const char* KindName(InputEvent::Kind k) {
    switch (k) {
    case InputEvent::Kind::Tap: return "tap";
    case InputEvent::Kind::Down: return "down";
    case InputEvent::Kind::Up: return "up";
    case InputEvent::Kind::Back: return "back";
    case InputEvent::Kind::Suspend: return "suspend";
    case InputEvent::Kind::Screen: return "screen";
    }
    return "?";
}

bool HasPoint(InputEvent::Kind k) {
    return k == InputEvent::Kind::Tap || k == InputEvent::Kind::Down || k == InputEvent::Kind::Up;
}

// A point's coordinate in plain decimal: nine significant digits give a float back exactly.
// (Only a coordinate within a ten-thousandth of a pixel of 0 would take an exponent; it is
// written as 0.)
std::string Coordinate(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    if (std::strchr(buf, 'e')) return "0";
    return buf;
}

// A coordinate as Coordinate writes it: an optional '-', then digits with at most one point.
bool ReadCoordinate(const std::string& s, float& out) {
    const bool negative = !s.empty() && s[0] == '-';
    double v = 0;
    if (!DecimalNumber(negative ? std::string_view(s).substr(1) : std::string_view(s), 1e6, v)) return false;
    // The bound on the float the point becomes (999999.97 rounds up to 1000000), so that what
    // is read is what the writer writes back and reads again.
    const float f = static_cast<float>(negative ? -v : v);
    // Written as a negated test so that a NaN would be refused too.
    if (!(f > -1e6f && f < 1e6f)) return false;
    out = f;
    return true;
}

// A screen's side, as the record's header bounds it.
constexpr uint64_t kMaxSide = 16384;

glm::ivec2 ScreenNow() { return {Screen::width(), Screen::height()}; }

} // namespace

std::string InputEvent::ToText() const {
    char buf[96];
    if (kind == Kind::Screen)
        std::snprintf(buf, sizeof buf, "%lld screen %d %d", static_cast<long long>(frame), static_cast<int>(at.x),
                      static_cast<int>(at.y));
    else if (HasPoint(kind))
        std::snprintf(buf, sizeof buf, "%lld %s %s %s", static_cast<long long>(frame), KindName(kind),
                      Coordinate(at.x).c_str(), Coordinate(at.y).c_str());
    else
        std::snprintf(buf, sizeof buf, "%lld %s", static_cast<long long>(frame), KindName(kind));
    return buf;
}

bool InputEvent::Parse(const std::string& line, InputEvent& out, std::string& problem) {
    std::istringstream in(line);
    std::string frame, kind;
    if (!(in >> frame >> kind)) {
        problem = "an input line wants a frame number and a kind, not '" + Clip(line) + "'";
        return false;
    }
    uint64_t f = 0;
    if (!WholeNumber(frame, INT64_MAX, f)) {
        problem = "'" + Clip(frame) + "' is not a frame number";
        return false;
    }
    InputEvent e;
    e.frame = static_cast<int64_t>(f);
    bool known = false;
    for (Kind k : {Kind::Tap, Kind::Down, Kind::Up, Kind::Back, Kind::Suspend, Kind::Screen})
        if (kind == KindName(k)) {
            e.kind = k;
            known = true;
        }
    if (!known) {
        problem = "'" + Clip(kind) + "' is not an input (tap, down, up, back or suspend)";
        return false;
    }
    if (e.kind == Kind::Screen) {
        std::string ws, hs;
        uint64_t w = 0, h = 0;
        if (!(in >> ws >> hs) || !WholeNumber(ws, kMaxSide, w) || !WholeNumber(hs, kMaxSide, h) || w < 1 || h < 1) {
            problem = "a screen wants its size W H (1 to " + std::to_string(kMaxSide) + ")";
            return false;
        }
        e.at = {static_cast<float>(w), static_cast<float>(h)};
    } else if (HasPoint(e.kind)) {
        std::string xs, ys;
        if (!(in >> xs >> ys)) {
            problem = "a " + Clip(kind) + " wants a point X Y";
            return false;
        }
        float x = 0, y = 0;
        if (!ReadCoordinate(xs, x) || !ReadCoordinate(ys, y)) {
            problem = "'" + Clip(xs) + " " + Clip(ys) + "' is not a point";
            return false;
        }
        e.at = {x, y};
    }
    std::string extra;
    if (in >> extra) {
        problem = "'" + Clip(extra) + "' after the input";
        return false;
    }
    out = e;
    return true;
}

void RecordingInput::Start(int64_t originFrame) {
    origin_ = originFrame;
    events_.clear();
    screen_ = ScreenNow();
    skippingPress_ = false;
    recording_ = true;
}

void RecordingInput::Resume(int64_t originFrame, std::vector<InputEvent> events, glm::ivec2 screen) {
    origin_ = originFrame;
    events_ = std::move(events);
    screen_ = screen;
    skippingPress_ = false;
    recording_ = true;
}

int64_t RecordingInput::FramesSoFar() const { return CurrentFrame() - origin_; }

PointerState RecordingInput::Poll() {
    PointerState s = inner_ ? inner_->Poll() : PointerState{};
    if (suspendNext_) s.suspended = true;
    suspendNext_ = false;
    if (!recording_) return s;
    const int64_t frame = CurrentFrame() - origin_;
    auto keep = [&](InputEvent::Kind k, glm::vec2 at) {
        events_.push_back({frame, k, at});
        if (onEvent) onEvent(events_.back());
    };
    // The points from here on are in the new size's pixels: a playback must see the same
    // screen to find what they hit.
    if (const glm::ivec2 now = ScreenNow(); now != screen_) {
        screen_ = now;
        keep(InputEvent::Kind::Screen, glm::vec2(now));
    }
    if (!s.Any()) return s;
    bool down = s.downThisFrame, up = s.upThisFrame;
    if (down) skippingPress_ = notForTheGame && notForTheGame(s.position);
    if (skippingPress_) {
        down = up = false;
        if (s.upThisFrame) skippingPress_ = false;
    }
    if (down && up) keep(InputEvent::Kind::Tap, s.position);
    else if (down) keep(InputEvent::Kind::Down, s.position);
    else if (up) keep(InputEvent::Kind::Up, s.position);
    if (s.back) keep(InputEvent::Kind::Back, s.position);
    if (s.suspended) keep(InputEvent::Kind::Suspend, s.position);
    return s;
}

ReplayInput::ReplayInput(std::vector<InputEvent> events, int64_t originFrame, bool live, glm::vec2 liveScale)
    : events_(std::move(events)), origin_(originFrame), live_(live), scale_(live ? liveScale : glm::vec2(1.0f)) {}

int64_t ReplayInput::QuietFramesAhead(int64_t frame) const {
    if (next_ >= events_.size()) return INT64_MAX;
    // With origin 100 and an event at 30, this is 130; after frame 120 that leaves 9 quiet frames,
    // 121 to 129.
    const int64_t due = origin_ + events_[next_].frame; // the engine frame that brings it
    return due - frame - 1 > 0 ? due - frame - 1 : 0;
}

PointerState ReplayInput::Poll() {
    PointerState s;
    const int64_t frame = CurrentFrame() - origin_;
    while (next_ < events_.size() && events_[next_].frame < frame) ++next_; // in the past: lost
    for (; next_ < events_.size() && events_[next_].frame == frame; ++next_) {
        const InputEvent& e = events_[next_];
        switch (e.kind) {
        case InputEvent::Kind::Tap: s.downThisFrame = s.upThisFrame = true; break;
        case InputEvent::Kind::Down: s.downThisFrame = true; break;
        case InputEvent::Kind::Up: s.upThisFrame = true; break;
        case InputEvent::Kind::Back: s.back = true; break;
        case InputEvent::Kind::Suspend: s.suspended = true; break;
        case InputEvent::Kind::Screen:
            // The game sees the record's screen from this frame (a turned table is laid out
            // again as it was then); a live playback's window is asked to take that size,
            // and the points are scaled to whatever size the window has.
            Screen::SetSize(static_cast<int>(e.at.x), static_cast<int>(e.at.y));
            if (live_) {
                recorded_ = e.at;
                if (onScreen) onScreen(glm::ivec2(e.at));
            }
            break;
        }
        if (HasPoint(e.kind)) {
            if (live_ && recorded_.x > 0.0f) scale_ = glm::vec2(ScreenNow()) / recorded_;
            s.position = e.at * scale_;
        }
    }
    return s;
}

} // namespace eng
