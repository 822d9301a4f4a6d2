/*
 * Holds the window's size, pixel ratio, insets, sleep setting and the quit and leave requests in
 * shared globals behind static calls. The size and ratio setters put 1 in place of zero or less,
 * so callers never divide by zero. Quit() and Leave() raise flags that stay up until their resets
 * are called; in a web build Leave() also calls a page hook if there is one.
 */
#include "Screen.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {
namespace {
int g_w = 1280, g_h = 720;
int g_sleep = 0;
float g_ratio = 1.0f;
Screen::Insets g_insets;
bool g_quit = false;
bool g_leave = false;
bool g_touch = false;
} // namespace

int Screen::width() { return g_w; }
int Screen::height() { return g_h; }
void Screen::SetSize(int w, int h) {
    g_w = w > 0 ? w : 1;
    g_h = h > 0 ? h : 1;
}
float Screen::pixelRatio() { return g_ratio; }
void Screen::SetPixelRatio(float ratio) { g_ratio = ratio > 0.0f ? ratio : 1.0f; }
Screen::Insets Screen::safeArea() { return g_insets; }
void Screen::SetSafeArea(const Insets& insets) {
    // A comparison with NaN is false, so NaN becomes 0 just as a negative inset does.
    auto sane = [](float v) { return v > 0.0f ? v : 0.0f; };
    g_insets = {sane(insets.left), sane(insets.top), sane(insets.right), sane(insets.bottom)};
}
int Screen::sleepTimeout() { return g_sleep; }
void Screen::SetSleepTimeout(int v) { g_sleep = v; }

bool Application::canQuit() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}
bool Application::touchControls() { return g_touch; }
void Application::SetTouchControls(bool shown) { g_touch = shown; }
void Application::Quit() { g_quit = true; }
bool Application::quitRequested() { return g_quit; }
void Application::ResetQuit() { g_quit = false; }
void Application::Leave() {
    g_leave = true;
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.scrowLeave) Module.scrowLeave();
    });
#endif
}
bool Application::leaveRequested() { return g_leave; }
void Application::ResetLeave() { g_leave = false; }

} // namespace eng
