#pragma once
// A fingerprint of everything the renderer would draw (its DrawList): when it has not changed
// since the last frame drawn, the picture would be the same, so the window need not draw it again.
#include <cstdint>

namespace eng {

struct DrawList;
uint64_t Digest(const DrawList& list);
uint64_t SceneDigest();

} // namespace eng
