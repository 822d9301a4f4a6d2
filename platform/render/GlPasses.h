#pragma once
// Inside the GLES renderer: what its passes share for one frame. The world pass
// (GlWorldPass_gl.cpp) draws the boxes, the shadows, sprites and 3D text; the canvas pass
// (GlCanvasPass_gl.cpp) draws the interface. Both draw only from the DrawList.
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/DrawList.h"
#include "platform/render/GlShaders.h"
#include "platform/render/GlTextures.h"
#include "platform/render/SceneDigest.h"

namespace eng::gl {

// Where each item of the list shows, in window pixels (x0, y0, x1, y1, top-left origin), a
// little larger than what it covers (its smoothed edges, its shadow on the ground).
struct ItemBounds {
    std::vector<glm::vec4> boxes, sprites, texts, canvas;
};

// The smallest rectangle (x0, y0, x1, y1) holding both.
inline glm::vec4 Union(const glm::vec4& a, const glm::vec4& b) {
    return {glm::min(a.x, b.x), glm::min(a.y, b.y), glm::max(a.z, b.z), glm::max(a.w, b.w)};
}

struct Frame {
    Shaders& shaders;
    Textures& textures;
    Fonts& fonts;
    const DrawList& list;
    glm::mat4 viewProj{1.0f};
    glm::vec3 eye{0.0f};
    float canvasScale = 1.0f; // window pixels per canvas pixel
    // The part of the window this draw may touch (x0, y0, x1, y1, top-left origin): all of it,
    // or one damaged rectangle of the table's layer. Every scissor is cut to it, and with
    // `bounds` set the items that lie wholly outside it are passed over.
    glm::vec4 clip{0.0f, 0.0f, 1e9f, 1e9f};
    const ItemBounds* bounds = nullptr;

    static bool Meets(const glm::vec4& a, const glm::vec4& b) { return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w; }
    bool Shows(const std::vector<glm::vec4> ItemBounds::*kind, size_t i) const {
        return !bounds || i >= (bounds->*kind).size() || Meets((bounds->*kind)[i], clip);
    }
    // glScissor of the window rectangle (x0, y0, x1, y1, top-left origin) cut to the clip.
    void Scissor(float x0, float y0, float x1, float y1) const;


    const Texture* Text(const std::string& text, int px, bool bold, bool mipmaps, bool left = false) {
        const size_t before = textures.size();
        const Texture* t = textures.Text(text, px, bold, mipmaps, left);
        if (textures.size() != before) shaders.Unbound();
        return t;
    }
    const Texture* Face(const BoxFace& face, int w, int h) {
        const size_t before = textures.size();
        const Texture* t = textures.Face(face, w, h);
        if (textures.size() != before) shaders.Unbound();
        return t;
    }
};

void DrawWorld(Frame& f);
void DrawCanvas(Frame& f);

// Whether a box face carries a picture (text, a pattern, a face): drawn with its picture and
// its edge smoothed, rather than as a plain colour.
bool Pictured(const BoxFace& face);
// Whether the face of `b` whose outward local normal is (0, sign, 0) looks toward the eye.
bool FaceLooksAt(const DrawnBox& b, float sign, const glm::vec3& eye);
// The ground's top face's height, when the list has a ground.
float GroundTop(const DrawList& list);
// The shadow a box casts on the ground whose top is at groundTop: its four corners, in order
// round the quad; false when it casts none (below the ground, or edge-on).
bool ShadowOf(const DrawnBox& b, float groundTop, ShadowVertex out[4]);
// The opaque boxes but the ground, in the order they are drawn (far to near).
std::vector<size_t> PieceOrder(const DrawList& list);
// Where each item of the list shows (see ItemBounds), its digests `now`. With `before` (the
// digests `out` was measured for, in a frame of the same camera and screen) an item whose
// digest is the one before at its place keeps its bounds.
void MeasureWorld(Frame& f, ItemBounds& out, const ListDigest& now, const ListDigest* before);
void MeasureCanvas(Frame& f, ItemBounds& out, const ListDigest& now, const ListDigest* before);
// One kind's bounds `to` for its n items of digests `now`: made again by bounds(i) but where
// `was` (the digests `to` was measured for) holds the same digest at the same place.
template <class F>
void Remeasure(std::vector<glm::vec4>& to, const std::vector<uint64_t>& now, const std::vector<uint64_t>* was, size_t n,
               F&& bounds) {
    if (!was) to.clear();
    to.resize(n);
    for (size_t i = 0; i < n; ++i)
        if (!was || i >= was->size() || (*was)[i] != now[i]) to[i] = bounds(i);
}

} // namespace eng::gl
