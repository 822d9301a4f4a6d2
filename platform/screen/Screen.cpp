#include "Screen.h"

namespace eng {
namespace {
int g_w = 1280, g_h = 720;
int g_sleep = 0;
bool g_quit = false;
} // namespace

int Screen::width() { return g_w; }
int Screen::height() { return g_h; }
void Screen::SetSize(int w, int h) {
    g_w = w > 0 ? w : 1;
    g_h = h > 0 ? h : 1;
}
int Screen::sleepTimeout() { return g_sleep; }
void Screen::SetSleepTimeout(int v) { g_sleep = v; }

void Application::Quit() { g_quit = true; }
bool Application::quitRequested() { return g_quit; }
void Application::ResetQuit() { g_quit = false; }

} // namespace eng
