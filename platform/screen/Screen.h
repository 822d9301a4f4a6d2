#pragma once
// Screen size in pixels, the sleep timeout, and quitting.
namespace eng {

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int w, int h);   // the window (or the headless default, 1280 x 720)
    static constexpr int NeverSleep = -1;
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
};

class Application {
public:
    static void Quit();
    static bool quitRequested();
    static void ResetQuit();
};

} // namespace eng
