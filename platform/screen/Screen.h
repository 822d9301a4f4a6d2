#pragma once
// Screen size in pixels, the sleep timeout, and quitting.
namespace eng {

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int w, int h);   // the window (or the headless default, 1280 x 720)
    // Taller than wide: a phone held upright.
    static bool portrait() { return height() > width(); }
    // Window pixels per CSS pixel (a phone's device pixel ratio; 1 on a desktop and headless):
    // what finger-sized and readable mean in pixels.
    static float pixelRatio();
    static void SetPixelRatio(float ratio);
    // The edges of the screen that notches, rounded corners and system bars cover, in window
    // pixels; the interface keeps inside them.
    struct Insets {
        float left = 0, top = 0, right = 0, bottom = 0;
        bool operator==(const Insets&) const = default;
    };
    static Insets safeArea();
    static void SetSafeArea(const Insets& insets);
    static constexpr int NeverSleep = -1;
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
};

class Application {
public:
    // Whether the game may end itself: a web page cannot close its tab, so there the menu
    // offers no Quit.
    static bool canQuit();
    // A person plays in a window (not the headless tools): the table shows its touch
    // controls, such as the pause button.
    static bool touchControls();
    static void SetTouchControls(bool shown);
    static void Quit();
    static bool quitRequested();
    static void ResetQuit();
    // Back at the top screen where there is no Quit: hand the player back to the system, as
    // every app does (a web page goes back from where it came, an installed one closes).
    static void Leave();
    static bool leaveRequested();
    static void ResetLeave();
};

} // namespace eng
