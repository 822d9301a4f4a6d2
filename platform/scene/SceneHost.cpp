/*
 * Holds the current host's pointer, null until SetCurrent is called.
 */
#include "SceneHost.h"

namespace eng {
namespace {
SceneHost* g_host = nullptr;
}

SceneHost* SceneHost::Current() { return g_host; }
void SceneHost::SetCurrent(SceneHost* host) { g_host = host; }

} // namespace eng
