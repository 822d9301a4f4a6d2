/*
 * Set stores one frame's state in file-level variables for the getters to read; a taken press
 * hides the button but not the position.
 */
#include "Input.h"

namespace eng {
namespace {
PointerState g_state;
bool g_taken = false;
} // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && g_state.downThisFrame && !g_taken; }
glm::vec2 Input::mousePosition() { return g_state.position; }
bool Input::BackPressed() { return g_state.back; }
bool Input::Suspended() { return g_state.suspended; }
void Input::Set(const PointerState& s, bool taken) {
    g_state = s;
    g_taken = taken;
}

} // namespace eng
