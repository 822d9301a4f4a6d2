/*
 * Boils a draw list down to 64-bit numbers, so that two frames, or one item in two frames, can be
 * compared without keeping the data. Item digests are built field by field, and DigestList folds
 * them, with the frame-wide state and the order of blended items, into one total. The hash is
 * quick rather than collision-proof: equal digests mean equal content only very probably.
 */
#include "SceneDigest.h"

#include <cstring>
#include <string>

#include "DrawList.h"

namespace eng {
namespace {

// The bytes of what is drawn, eight at a time, each word mixed in by a multiply and a shift
// (a byte at a time cost a frame of the page tens of microseconds).
struct Hash {
    uint64_t h = 1469598103934665603ULL;
    void Word(uint64_t w) {
        h = (h ^ w) * 0xff51afd7ed558ccdULL;
        h ^= h >> 32;
    }
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (; n >= 8; n -= 8, b += 8) {
            uint64_t w;
            std::memcpy(&w, b, 8);
            Word(w);
        }
        if (n) {
            uint64_t w = n; // (the tail's length, so "a" and "a\0" differ)
            std::memcpy(&w, b, n);
            // On a little-endian machine the copy overwrites the byte that held n, so the length
            // that counts is the one put in bits 59 to 61, above the at most seven bytes of tail.
            Word(w ^ (uint64_t{n} << 59));
        }
    }
    // Hashes the object's raw bytes, so T must have no padding and no pointers, or equal values
    // could differ. Strings and faces have their own overloads for this reason.
    template <class T>
    void Add(const T& v) {
        Bytes(&v, sizeof v);
    }
    void Add(const std::string& s) {
        Add(s.size());
        Bytes(s.data(), s.size());
    }
    // A field missing here would let two faces that differ only in it share a number, and
    // Textures::Face would then show one for the other.
    void Add(const BoxFace& f) {
        Add(f.color);
        Add(f.text);
        Add(f.note);
        Add(f.sign);
        Add(f.underline);
        Add(f.textColor);
        Add(f.pattern);
        Add(f.band);
        Add(f.paper);
        Add(f.mark);
        Add(f.round);
        Add(f.avatar);
        Add(f.index);
    }
    void Add(const CanvasRect& r) {
        Add(r.x);
        Add(r.y);
        Add(r.w);
        Add(r.h);
    }
};

} // namespace

uint64_t FaceDigest(const BoxFace& f) {
    Hash d;
    d.Add(f);
    return d.h;
}

uint64_t DigestBytes(uint64_t h, const void* p, size_t n) {
    Hash d;
    d.h = h;
    d.Bytes(p, n);
    return d.h;
}

uint64_t ItemDigest(const DrawnBox& b) {
    Hash d;
    d.Add(b.model);
    d.Add(b.extent);
    d.Add(b.sides);
    d.Add(b.top);
    d.Add(b.bottom);
    return d.h;
}

uint64_t ItemDigest(const DrawnSprite& s) {
    Hash d;
    d.Add(s.model);
    d.Add(s.size);
    d.Add(s.color);
    d.Add(s.round);
    return d.h;
}

uint64_t ItemDigest(const DrawnText& t) {
    Hash d;
    d.Add(t.world);
    d.Add(t.text);
    d.Add(t.color);
    d.Add(t.characterSize);
    return d.h;
}

uint64_t ItemDigest(const CanvasItem& c) {
    Hash d;
    d.Add(c.kind);
    d.Add(c.rect);
    d.Add(c.color);
    d.Add(c.rim);
    d.Add(c.radius);
    d.Add(c.rimWidth);
    d.Add(c.blur);
    d.Add(c.text);
    d.Add(c.fontSize);
    d.Add(c.bold);
    d.Add(c.left);
    d.Add(c.keepEnd);
    d.Add(c.caret);
    d.Add(static_cast<int64_t>(c.caretAt == std::string::npos ? -1 : static_cast<int64_t>(c.caretAt)));
    d.Add(c.selected);
    return d.h;
}

uint64_t FrameDigest(const DrawList& l) {
    Hash d;
    d.Add(l.screenW);
    d.Add(l.screenH);
    d.Add(l.camera);
    d.Add(l.viewport);
    d.Add(l.canvasRect);
    d.Add(l.shown);
    d.Add(l.canvasSize);
    d.Add(l.bars);
    d.Add(l.clear);
    d.Add(l.clearEdge);
    d.Add(l.glow);
    d.Add(l.view);
    d.Add(l.projection);
    d.Add(l.world);
    d.Add(l.ground);
    // The ground box counts as frame state, so moving it changes `frame` as well as its own entry
    // in `boxes`.
    d.Add(l.ground < 0 ? uint64_t{0} : ItemDigest(l.boxes[static_cast<size_t>(l.ground)]));
    return d.h;
}

void DigestList(const DrawList& l, ListDigest& out) {
    Hash d;
    out.frame = FrameDigest(l);
    d.Add(out.frame);
    d.Add(l.opaqueBoxes);
    d.Add(l.ground);
    auto items = [&d](const auto& from, std::vector<uint64_t>& to) {
        to.clear();
        for (const auto& item : from) {
            to.push_back(ItemDigest(item));
            d.Add(to.back());
        }
    };
    items(l.boxes, out.boxes);
    items(l.sprites, out.sprites);
    items(l.texts, out.texts);
    // Kind and index are enough, since the items themselves are hashed above; a mere change of
    // order still changes `all`.
    for (const DrawList::Blended& b : l.blended) {
        d.Add(b.kind);
        d.Add(b.index);
    }
    items(l.canvas, out.canvas);
    out.all = d.h;
}

uint64_t Digest(const DrawList& l) {
    ListDigest d;
    DigestList(l, d);
    return d.all;
}

uint64_t SceneDigest() { return Digest(CollectDrawList()); }

} // namespace eng
