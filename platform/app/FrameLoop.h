#pragma once
// Runs the window's frames. On the desktop it is a loop that calls `frame` until it returns
// false. In a browser the page's animation frame calls `frame` instead, once per screen
// refresh, and this never returns: the page runs until `frame` returns false or it closes.
#include <functional>

namespace eng {

// True where the browser calls each frame at the screen's pace: the frame must not sleep
// nor wait for events (the page would freeze meanwhile).
#ifdef __EMSCRIPTEN__
inline constexpr bool kBrowserPacesFrames = true;
#else
inline constexpr bool kBrowserPacesFrames = false;
#endif

void RunFrameLoop(std::function<bool()> frame);

} // namespace eng
