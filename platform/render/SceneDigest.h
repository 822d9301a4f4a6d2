#pragma once
// A fingerprint of everything the renderer would draw (its DrawList): when it has not changed
// since the last frame drawn, the picture would be the same, so the window need not draw it again.
#include <cstdint>

namespace eng {

struct DrawList;
struct DrawnBox;
struct DrawnSprite;
struct DrawnText;
struct CanvasItem;
uint64_t Digest(const DrawList& list);
uint64_t SceneDigest();
// The parts of the digest: one item, and all that is not an item (the screen, the camera, the
// ground, which lights everything else). The renderer's table layer compares them frame to frame.
uint64_t ItemDigest(const DrawnBox& b);
uint64_t ItemDigest(const DrawnSprite& s);
uint64_t ItemDigest(const DrawnText& t);
uint64_t ItemDigest(const CanvasItem& c);
uint64_t FrameDigest(const DrawList& list);

} // namespace eng
