// The world, in three steps:
//   - the ground (a box far wider than any other), with no blending, its top first and without
//     the depth test (see Ground);
//   - the other boxes far to near, the edges of their pictured faces smoothed and rounded (so
//     they blend; they are a few small pieces, so the order costs little), back faces culled
//     and faces turned away from the eye left out;
//   - not writing depth: the soft shadows on the ground (after the pieces, so that the part
//     under a piece fails the depth test before it is shaded), then the sprites, 3D text and
//     see-through boxes far to near.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "GlPasses.h"

namespace eng::gl {
namespace {

// Light from above, a little from the right and from the viewer's side.
const glm::vec3 kLight = glm::normalize(glm::vec3(0.25f, 0.9f, 0.36f));

// 3D text's picture and the unit quad's place for it.
const Texture* TextPicture(Frame& f, const DrawnText& t, glm::mat4& model) {
    const int px = 64;
    const Texture* tex = f.Text(t.text, px, true, true);
    if (!tex) return nullptr;
    // The picture is whole lines of the font's line height; characterSize is one line.
    TTF_Font* font = f.fonts.Get(px, true);
    const float skip = font ? static_cast<float>(TTF_FontLineSkip(font)) : static_cast<float>(px);
    const float unit = t.characterSize / skip;
    model = glm::scale(t.world, glm::vec3(tex->w * unit, 1.0f, tex->h * unit));
    return tex;
}

} // namespace

bool Pictured(const BoxFace& face) {
    return face.pattern || face.avatar > 0 || !face.text.empty() || !face.note.empty() || !face.sign.empty();
}

bool FaceLooksAt(const DrawnBox& b, float sign, const glm::vec3& eye) {
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(b.model)));
    const glm::vec3 n = nm * glm::vec3(0.0f, sign, 0.0f);
    const glm::vec3 centre = b.model * glm::vec4(0.0f, 0.5f * sign, 0.0f, 1.0f);
    return glm::dot(n, eye - centre) > 0.0f;
}

namespace {

struct WorldPass {
    Frame& f;
    glm::vec4 spot{0.0f, 0.0f, 1.0f, 0.0f};

    // The pool of light is centred on the ground and reaches a little past its middle.
    void FindSpot() {
        if (f.list.ground < 0) return;
        const DrawnBox& g = f.list.boxes[static_cast<size_t>(f.list.ground)];
        const glm::vec3 c = g.model[3];
        spot = {c.x, c.z, 0.62f * std::max(g.extent.x, g.extent.z), 0.30f};
    }

    // A pixel's size in world units at distance 1: the view's height there over the viewport's.
    float PixelAtOne() const { return 2.0f / (f.list.projection[1][1] * std::max(f.list.viewport.w, 1.0f)); }

    // The light's uniforms are sent again only when they change (a program keeps them).
    const Program* UseLit(Kind k) {
        const Program* p = f.shaders.Use(k);
        if (!p) return p;
        if (!p->lightSet) glUniform3fv(p->light, 1, glm::value_ptr(kLight));
        if (!p->lightSet || p->spotSet != spot) glUniform4fv(p->spot, 1, glm::value_ptr(spot));
        const float pixel = PixelAtOne();
        if (!p->lightSet || p->pixelSet != pixel) glUniform1f(p->pixel, pixel);
        p->lightSet = true;
        p->spotSet = spot;
        p->pixelSet = pixel;
        return p;
    }

    void Matrices(const Program& p, const glm::mat4& model) {
        glUniformMatrix4fv(p.mvp, 1, GL_FALSE, glm::value_ptr(f.viewProj * model));
        if (p.model >= 0) glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
        if (p.normalMat >= 0) {
            const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
            glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, glm::value_ptr(nm));
        }
    }

    bool FacesEye(const DrawnBox& b, float sign) const { return FaceLooksAt(b, sign, f.eye); }


    // The face's picture at about the size it shows: its long side the power of two at or
    // above its long side on the screen (64 to 512 pixels), the other side in proportion.
    const Texture* Picture(const DrawnBox& b, const BoxFace& face, float sign) {
        const float uSize = b.extent.x, vSize = b.extent.z;
        if (uSize <= 0 || vSize <= 0) return nullptr;
        const glm::vec4& vp = f.list.viewport;
        auto screen = [&](float x, float z, bool& behind) {
            const glm::vec4 c = f.viewProj * b.model * glm::vec4(x, 0.5f * sign, z, 1.0f);
            if (c.w <= 1e-4f) behind = true;
            return glm::vec2(c.x / c.w * vp.z * 0.5f, c.y / c.w * vp.w * 0.5f);
        };
        bool behind = false;
        const glm::vec2 a = screen(-0.5f, -0.5f, behind), bu = screen(0.5f, -0.5f, behind), bv = screen(-0.5f, 0.5f, behind);
        const float shown = behind ? 256.0f : std::max(glm::length(bu - a), glm::length(bv - a));
        int longSide = 64;
        while (longSide < shown && longSide < 512) longSide *= 2;
        int w, h;
        if (uSize >= vSize) {
            w = longSide;
            h = std::max(16, static_cast<int>(std::lround(longSide * vSize / uSize)));
        } else {
            h = longSide;
            w = std::max(16, static_cast<int>(std::lround(longSide * uSize / vSize)));
        }
        return f.Face(face, w, h);
    }

    void Winding(const DrawnBox& b) { f.shaders.FrontFace(glm::determinant(glm::mat3(b.model)) < 0.0f ? GL_CW : GL_CCW); }

    // A pictured face's size for its smoothed edge (uShape); its rounded corners are in its
    // picture (Textures::Face).
    static void Edge(const Program& p, const DrawnBox& b) {
        glUniform4f(p.shape, b.extent.x, b.extent.z, 0.0f, 0.0f);
    }

    // Sides, and the faces without a picture (but the top when `top` is false).
    void Plain(const DrawnBox& b, bool top = true) {
        // A thin box (a card, a plate) shows only its faces: its sides would be a sliver of
        // a pixel beside the faces' smoothed edges.
        const bool sides = b.extent.y >= 0.1f * std::min(b.extent.x, b.extent.z);
        bool faces[2];
        for (int i = 0; i < 2; ++i) {
            const float sign = i == 0 ? 1.0f : -1.0f;
            // (pictured faces wait for their program)
            faces[i] = !Pictured(i == 0 ? b.top : b.bottom) && (i == 1 || top) && FacesEye(b, sign);
        }
        if (!sides && !faces[0] && !faces[1]) return; // (a card's both faces pictured: nothing to set up)
        const Program* p = UseLit(Kind::Lit);
        if (!p) return;
        const BoxRanges& r = f.shaders.boxRanges;
        Winding(b);
        Matrices(*p, b.model);
        if (sides) {
            glUniform4fv(p->color, 1, glm::value_ptr(b.sides));
            f.shaders.Draw(f.shaders.box, r.sides, r.sidesCount);
        }
        for (int i = 0; i < 2; ++i) {
            if (!faces[i]) continue;
            glUniform4fv(p->color, 1, glm::value_ptr(i == 0 ? b.top.color : b.bottom.color));
            f.shaders.Draw(f.shaders.box, i == 0 ? r.top : r.bottom, i == 0 ? r.topCount : r.bottomCount);
        }
    }

    // The faces with a picture, their corners rounded (a face whose picture failed is drawn
    // in its colour).
    void Pictures(const DrawnBox& b) {
        const BoxRanges& r = f.shaders.boxRanges;
        for (float sign : {1.0f, -1.0f}) {
            const BoxFace& face = sign > 0 ? b.top : b.bottom;
            if (!Pictured(face) || !FacesEye(b, sign)) continue;
            const int first = sign > 0 ? r.top : r.bottom, count = sign > 0 ? r.topCount : r.bottomCount;
            const Texture* t = Picture(b, face, sign);
            const Program* p = UseLit(t ? Kind::Face : Kind::Lit);
            if (!p) continue;
            Winding(b);
            Matrices(*p, b.model);
            glUniform4fv(p->color, 1, glm::value_ptr(face.color));
            if (t) Edge(*p, b);
            if (t) f.shaders.Bind(t->id);
            f.shaders.Draw(f.shaders.box, first, count);
        }
    }

    // The ground's plain top, seen from above: drawn first, so it needs no depth test, and it
    // writes no depth, which spares the renderer the depth work on the largest face of the
    // frame. Nothing is meant to lie under the ground; a piece that dips below its top while
    // it turns shows whole instead of cut by it. Its light is carried by the vertices of a
    // mesh of rings around the pool of light, so a pixel costs only its colour.
    bool Top(const DrawnBox& g) {
        if (Pictured(g.top) || !FacesEye(g, 1.0f)) return false;
        const Program* p = UseLit(Kind::Ground);
        if (!p) return false;
        int count = 0;
        const Mesh& mesh = f.shaders.GroundTop(glm::vec2(g.extent.x, g.extent.z), spot.z, count);
        Winding(g);
        Matrices(*p, g.model);
        glUniform4fv(p->color, 1, glm::value_ptr(g.top.color));
        f.shaders.Enable(GL_DEPTH_TEST, false);
        f.shaders.Draw(mesh, 0, count);
        f.shaders.Enable(GL_DEPTH_TEST, true);
        return true;
    }

    void Ground() {
        if (f.list.ground < 0) return;
        f.shaders.Enable(GL_BLEND, false);
        const DrawnBox& g = f.list.boxes[static_cast<size_t>(f.list.ground)];
        const bool top = Top(g);
        Plain(g, !top);
        Pictures(g);
        // Its top's edge smoothed: a fringe fading out over a pixel, blended, not writing depth
        // (culling off: the strips' winding is not kept).
        if (!FacesEye(g, 1.0f) || Pictured(g.top)) return;
        const Program* p = UseLit(Kind::Fringe);
        if (!p) return;
        f.shaders.Enable(GL_BLEND, true);
        f.shaders.DepthMask(false);
        f.shaders.Enable(GL_CULL_FACE, false);
        glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
        Matrices(*p, g.model);
        glUniform4fv(p->color, 1, glm::value_ptr(g.top.color));
        f.shaders.Draw(f.shaders.fringe, 0, f.shaders.fringeCount);
        f.shaders.DepthMask(true);
        f.shaders.Enable(GL_CULL_FACE, true);
    }

    void Pieces() {
        f.shaders.Enable(GL_BLEND, true);
        for (size_t i : PieceOrder(f.list)) {
            if (!f.Shows(&ItemBounds::boxes, i)) continue;
            Plain(f.list.boxes[i]);
            Pictures(f.list.boxes[i]);
        }
    }

    // A soft dark patch on the ground's top under every other box, all in one draw (ShadowOf).
    void Shadows() {
        if (f.list.ground < 0) return;
        const float groundTop = GroundTop(f.list);
        const Program* p = f.shaders.Use(Kind::Shadow);
        if (!p) return;
        std::vector<ShadowVertex>& shadows = f.shaders.shadowCorners;
        shadows.clear();
        for (size_t i = 0; i < f.list.boxes.size(); ++i) {
            if (static_cast<int>(i) == f.list.ground || !f.Shows(&ItemBounds::boxes, i)) continue;
            ShadowVertex q[4];
            if (ShadowOf(f.list.boxes[i], groundTop, q)) shadows.insert(shadows.end(), q, q + 4);
        }
        glUniformMatrix4fv(p->mvp, 1, GL_FALSE, glm::value_ptr(f.viewProj));
        glUniform4f(p->color, 0.0f, 0.02f, 0.01f, 1.0f);
        f.shaders.DrawShadows();
    }

    void Sprite(const DrawnSprite& s) {
        const Program* p = f.shaders.Use(Kind::Shape);
        if (!p) return;
        // Only the rim: the middle stays clear, so a highlight never dims what it marks.
        const float w = std::fabs(s.size.x), h = std::fabs(s.size.y);
        const float rim = 0.14f * std::min(w, h);
        glUniformMatrix4fv(p->mvp, 1, GL_FALSE, glm::value_ptr(f.viewProj * s.model));
        glUniform4f(p->color, s.color.x, s.color.y, s.color.z, 0.0f);
        glUniform4fv(p->color2, 1, glm::value_ptr(s.color));
        glUniform4f(p->shape, w, h, s.round ? 0.5f * std::min(w, h) : rim * 0.8f, rim);
        glUniform1f(p->soft, 0.0f);
        glUniform1f(p->pixel, PixelAtOne());
        f.shaders.Draw(f.shaders.flat, 0, 6);
    }

    void Text(const DrawnText& t) {
        glm::mat4 model;
        const Texture* tex = TextPicture(f, t, model);
        if (!tex) return;
        const Program* p = f.shaders.Use(Kind::Tint);
        if (!p) return;
        glUniformMatrix4fv(p->mvp, 1, GL_FALSE, glm::value_ptr(f.viewProj * model));
        glUniform4fv(p->color, 1, glm::value_ptr(t.color));
        f.shaders.Bind(tex->id);
        f.shaders.Draw(f.shaders.flat, 0, 6);
    }

    // Not writing depth, pulled a little toward the eye so that one lying on a face does not
    // flicker with it.
    void Overlays(bool on) {
        f.shaders.DepthMask(!on);
        if (on) {
            f.shaders.Enable(GL_BLEND, true);
            f.shaders.Enable(GL_CULL_FACE, false);
            f.shaders.Enable(GL_POLYGON_OFFSET_FILL, true);
            glPolygonOffset(-1.0f, -4.0f);
        } else {
            f.shaders.Enable(GL_POLYGON_OFFSET_FILL, false);
            f.shaders.Enable(GL_CULL_FACE, true);
        }
    }

    void Blended() {
        for (const DrawList::Blended& it : f.list.blended) {
            const auto kind = it.kind == DrawList::Blended::Kind::Box      ? &ItemBounds::boxes
                              : it.kind == DrawList::Blended::Kind::Sprite ? &ItemBounds::sprites
                                                                           : &ItemBounds::texts;
            if (!f.Shows(kind, it.index)) continue;
            switch (it.kind) {
            case DrawList::Blended::Kind::Box: {
                f.shaders.Enable(GL_CULL_FACE, true);
                const DrawnBox& b = f.list.boxes[it.index];
                Plain(b);
                Pictures(b);
                f.shaders.Enable(GL_CULL_FACE, false);
                break;
            }
            case DrawList::Blended::Kind::Sprite: Sprite(f.list.sprites[it.index]); break;
            case DrawList::Blended::Kind::Text: Text(f.list.texts[it.index]); break;
            }
        }
    }
};

// The window rectangle that the points of `model`'s unit shape cover, grown by `pad` pixels;
// all of the window when one of them is behind the eye.
glm::vec4 Cover(const Frame& f, const glm::mat4& model, const glm::vec3* corners, int n, float pad) {
    const glm::vec4& vp = f.list.viewport;
    glm::vec4 r{1e9f, 1e9f, -1e9f, -1e9f};
    for (int i = 0; i < n; ++i) {
        const glm::vec4 c = f.viewProj * model * glm::vec4(corners[i], 1.0f);
        if (c.w <= 1e-4f) return {-1e9f, -1e9f, 1e9f, 1e9f};
        const float x = vp.x + (c.x / c.w * 0.5f + 0.5f) * vp.z, y = vp.y + (0.5f - c.y / c.w * 0.5f) * vp.w;
        r = {std::min(r.x, x), std::min(r.y, y), std::max(r.z, x), std::max(r.w, y)};
    }
    return {r.x - pad, r.y - pad, r.z + pad, r.w + pad};
}


} // namespace

std::vector<size_t> PieceOrder(const DrawList& list) {
    std::vector<size_t> order;
    for (size_t i = 0; i < list.opaqueBoxes; ++i)
        if (static_cast<int>(i) != list.ground) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return list.boxes[a].depth < list.boxes[b].depth; });
    return order;
}

float GroundTop(const DrawList& list) {
    if (list.ground < 0) return 0.0f;
    return (list.boxes[static_cast<size_t>(list.ground)].model * glm::vec4(0.0f, 0.5f, 0.0f, 1.0f)).y;
}

// As large as the box's footprint plus its blur, shifted away from the light, softer and
// fainter the higher the box is.
bool ShadowOf(const DrawnBox& b, float groundTop, ShadowVertex out[4]) {
    const glm::vec3 c = b.model[3];
    const float height = c.y - groundTop;
    if (height < -0.01f) return false;
    glm::vec3 ax(b.model[0].x, 0.0f, b.model[0].z), az(b.model[2].x, 0.0f, b.model[2].z);
    float lx = glm::length(ax), lz = glm::length(az);
    if (lx < 1e-3f && lz < 1e-3f) return false;
    if (lx < 1e-3f) ax = glm::normalize(glm::cross(az, glm::vec3(0, 1, 0))), lx = 0.0f;
    if (lz < 1e-3f) az = glm::normalize(glm::cross(glm::vec3(0, 1, 0), ax)), lz = 0.0f;
    // A round piece's shadow is soft right to its middle, so that it reads as a round blot
    // rather than a square one.
    const float blur = b.top.round ? std::max(0.06f, 0.3f * std::min(lx, lz)) : 0.06f + 0.10f * std::max(height, 0.0f);
    const float alpha = 0.55f * std::clamp(1.0f - height / 2.5f, 0.3f, 1.0f) * std::min(b.sides.w, 1.0f);
    const glm::vec2 shift = -glm::vec2(kLight.x, kLight.z) / kLight.y * (0.04f + 0.35f * std::max(height, 0.0f));
    const float w = lx + 2.0f * blur, d = lz + 2.0f * blur;
    const glm::vec3 u = glm::normalize(ax) * w, v = glm::normalize(az) * d;
    const glm::vec3 centre(c.x + shift.x, groundTop + 0.004f, c.z + shift.y);
    const glm::vec4 shape(0.5f * w, 0.5f * d, blur, alpha);
    int k = 0;
    for (const glm::vec2 q : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(0.5f, 0.5f), glm::vec2(-0.5f, 0.5f)})
        out[k++] = {centre + q.x * u + q.y * v, glm::vec2(q.x * w, q.y * d), shape};
    return true;
}

void MeasureWorld(Frame& f, ItemBounds& out, const ListDigest& now, const ListDigest* before) {
    const DrawList& l = f.list;
    static const glm::vec3 cube[8] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
                                      {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.5f}};
    static const glm::vec3 quad[4] = {{-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, {-0.5f, 0.0f, 0.5f}};
    const float groundTop = GroundTop(l);
    Remeasure(out.boxes, now.boxes, before ? &before->boxes : nullptr, l.boxes.size(), [&](size_t i) {
        const DrawnBox& b = l.boxes[i];
        glm::vec4 r = Cover(f, b.model, cube, 8, 3.0f);
        ShadowVertex q[4];
        if (l.ground >= 0 && static_cast<int>(i) != l.ground && ShadowOf(b, groundTop, q)) {
            const glm::vec3 p[4] = {q[0].pos, q[1].pos, q[2].pos, q[3].pos};
            r = Union(r, Cover(f, glm::mat4(1.0f), p, 4, 3.0f));
        }
        return r;
    });
    Remeasure(out.sprites, now.sprites, before ? &before->sprites : nullptr, l.sprites.size(),
            [&](size_t i) { return Cover(f, l.sprites[i].model, quad, 4, 3.0f); });
    Remeasure(out.texts, now.texts, before ? &before->texts : nullptr, l.texts.size(), [&](size_t i) {
        glm::mat4 model;
        return TextPicture(f, l.texts[i], model) ? Cover(f, model, quad, 4, 3.0f) : glm::vec4(0.0f);
    });
}

void DrawWorld(Frame& f) {
    f.shaders.Enable(GL_DEPTH_TEST, true);
    glDepthFunc(GL_LEQUAL);
    f.shaders.DepthMask(true);
    f.shaders.Enable(GL_BLEND, false);
    f.shaders.Enable(GL_CULL_FACE, true);
    glCullFace(GL_BACK);
    f.shaders.FrontFace(GL_CCW);
    WorldPass pass{f};
    pass.FindSpot();
    pass.Ground();
    pass.Pieces();
    pass.Overlays(true);
    pass.Shadows();
    pass.Blended();
    pass.Overlays(false);
    f.shaders.FrontFace(GL_CCW);
    f.shaders.Enable(GL_CULL_FACE, false);
    f.shaders.Enable(GL_DEPTH_TEST, false);
}

} // namespace eng::gl
