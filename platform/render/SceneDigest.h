#pragma once
// A fingerprint of everything the renderer would draw (its DrawList): when it has not changed
// since the last frame drawn, the picture would be the same, so the window need not draw it again.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

struct DrawList;
struct DrawnBox;
struct DrawnSprite;
struct DrawnText;
struct CanvasItem;
struct BoxFace;
uint64_t Digest(const DrawList& list);
uint64_t SceneDigest();
// The parts of the digest: one item, and all that is not an item (the screen, the camera, the
// ground, which lights everything else). The renderer's table layer compares them frame to frame.
uint64_t ItemDigest(const DrawnBox& b);
uint64_t ItemDigest(const DrawnSprite& s);
uint64_t ItemDigest(const DrawnText& t);
uint64_t ItemDigest(const CanvasItem& c);
uint64_t FrameDigest(const DrawList& list);
// The same mixing for other keys made of what is drawn (the renderer's pictures): a face's,
// and `n` bytes mixed into `h`.
uint64_t FaceDigest(const BoxFace& f);
uint64_t DigestBytes(uint64_t h, const void* p, size_t n);

// The digests of one list in one walk: each item's (by kind, in the list's order), what is not
// an item, and the whole list's (Digest). The window's "did the picture change" and the
// renderer's damage share them, so a frame digests its items once.
struct ListDigest {
    uint64_t frame = 0, all = 0;
    std::vector<uint64_t> boxes, sprites, texts, canvas;
};
// Fills `out` (its vectors keep their room from frame to frame).
void DigestList(const DrawList& list, ListDigest& out);

} // namespace eng
