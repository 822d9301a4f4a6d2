#pragma once
// The game's window: SDL2 with an OpenGL ES 3.0 context, resizable and high-DPI aware, F11
// or Alt+Enter for fullscreen. It turns SDL's events into the engine's pointer input (the
// left mouse button and a finger both tap, in drawable pixels, the same space as
// Screen::width() x height()), hands the keys to the interface's focus and the scene's keys
// (platform/ui/Focus.h) and types text into the focused input field.
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/input/Input.h"

namespace eng {

struct WindowSettings {
    std::string title = "Game";
    int width = 1280, height = 720; // window units (points on a high-DPI screen)
    bool fullscreen = false;
    bool vsync = true;
    // Samples per pixel for smooth edges: 0, 2 or 4; -1 lets the driver decide: none on a
    // software renderer (llvmpipe, SwiftShader: it would double every frame's cost, and the
    // renderer smooths its own edges), 4 elsewhere.
    int msaa = -1;
};

class Window {
public:
    // Why no window can be opened here (no DISPLAY nor WAYLAND_DISPLAY), or empty. Only a
    // guess before SDL is asked; Open() reports SDL's own reason too.
    static std::string NoDisplayReason();
    // Opens the window and its context; null with a one-line reason in `error` on failure.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every pending event (waiting up to waitMs for the first one when > 0) and
    // keeps Screen's size equal to the drawable size. False once the window is closed.
    bool Pump(int waitMs = 0);
    // How many events the last Pump handled.
    int lastEvents() const;
    // Whether the last Pump saw the window shown, exposed or resized (the picture must be
    // drawn again even if nothing in it changed).
    bool exposed() const;
    // Ends a Pump waiting for events; any thread may call it.
    static void Wake();
    // While the game is busy for a while between frames (a long match rebuilt): takes the
    // events that came in so the system sees the window answer, drops their taps and keys (they
    // were meant for a picture that did not change), keeps a close as a quit, and shows
    // `title` in the title bar.
    void KeepAnswering(const std::string& title);

    // The GL driver's renderer string, and the samples per pixel the window got.
    const std::string& rendererName() const;
    int samples() const;
    void Present();

    // Called at once, inside Pump, when the app loses the player (the focus goes, the window
    // is minimised or hidden, a phone puts the app in the background): what must be saved
    // is saved then, as the app may be ended without another word.
    void SetOnSuspend(std::function<void()> call);
    // The keys 1, 2, 4, 8 and Space pressed during the last Pump (while no text field has
    // the focus), in order.
    const std::string& playbackKeys() const;
    // Forgets the keys not handed to the game yet (a playback's keys are its own).
    void DropKeys();

    // Asks for a window of this size in screen pixels (a playback turning the screen as its
    // record did); Screen follows when the window has it.
    void Resize(int w, int h);
    bool minimized() const;
    bool fullscreen() const;
    void SetFullscreen(bool on);

    InputSource& input();
    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;
    // Drawable (screen) pixels to window units, for tools that click at a real window spot.
    glm::vec2 ToWindow(const glm::vec2& screenPoint) const;

private:
    Window();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
