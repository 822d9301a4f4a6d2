#include "FrameLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

#ifdef __EMSCRIPTEN__

namespace {
void BrowserFrame(void* arg) {
    auto* frame = static_cast<std::function<bool()>*>(arg);
    if (!(*frame)()) emscripten_cancel_main_loop();
}
} // namespace

void RunFrameLoop(std::function<bool()> frame) {
    // Kept for as long as the page runs; the caller's stack stays as it is (it is never unwound).
    auto* kept = new std::function<bool()>(std::move(frame));
    emscripten_set_main_loop_arg(BrowserFrame, kept, 0, 1);
}

#else

void RunFrameLoop(std::function<bool()> frame) {
    while (frame()) {
    }
}

#endif

} // namespace eng
