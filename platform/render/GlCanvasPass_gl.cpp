// The interface on the list's canvas at its canvasRect: rectangles, texts and input fields in
// the list's order, blended, no depth, clipped to the canvas; backdrops reach over the whole
// screen.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "GlPasses.h"

namespace eng::gl {
namespace {

// The canvas's place in whole window pixels, as the camera's viewport is set.
glm::vec4 Whole(const glm::vec4& r) { return {std::round(r.x), std::round(r.y), std::round(r.z), std::round(r.w)}; }

struct CanvasPass {
    Frame& f;
    glm::vec4 at = Whole(f.list.canvasRect);
    glm::vec2 size = f.list.canvasSize;
    glm::vec2 scale{at.z / size.x, at.w / size.y}; // window pixels per canvas pixel
    // Canvas pixels to the whole window's (the GL viewport is the window).
    glm::mat4 proj = glm::scale(glm::translate(glm::ortho(0.0f, static_cast<float>(f.list.screenW),
                                                          static_cast<float>(f.list.screenH), 0.0f, -1.0f, 1.0f),
                                               glm::vec3(at.x, at.y, 0.0f)),
                                glm::vec3(scale, 1.0f));

    glm::mat4 Place(float x, float y, float w, float h) const {
        return glm::scale(glm::translate(proj, glm::vec3(x, y, 0.0f)), glm::vec3(w, h, 1.0f));
    }

    void Rect(const CanvasItem& it) {
        const CanvasRect& r = it.rect;
        if (it.radius <= 0 && it.rimWidth <= 0 && it.blur <= 0) {
            const Program* p = f.shaders.Use(Kind::Flat);
            if (!p) return;
            glUniformMatrix4fv(p->mvp, 1, GL_FALSE, glm::value_ptr(Place(r.x, r.y, r.w, r.h)));
            glUniform4fv(p->color, 1, glm::value_ptr(it.color));
        } else {
            // A soft shadow's quad grows by its blur on every side.
            const Program* p = f.shaders.Use(Kind::Shape);
            if (!p) return;
            const float b = std::max(it.blur, 0.0f);
            glUniformMatrix4fv(p->mvp, 1, GL_FALSE, glm::value_ptr(Place(r.x - b, r.y - b, r.w + 2 * b, r.h + 2 * b)));
            glUniform4fv(p->color, 1, glm::value_ptr(it.color));
            glUniform4fv(p->color2, 1, glm::value_ptr(it.rim));
            glUniform4f(p->shape, r.w + 2 * b, r.h + 2 * b, it.radius, b > 0 ? 0.0f : it.rimWidth);
            glUniform1f(p->soft, b);
            glUniform1f(p->pixel, 1.0f / std::max(f.canvasScale, 1e-3f)); // a window pixel in canvas pixels
        }
        f.shaders.Draw(f.shaders.canvasQuad, 0, 6);
    }

    // Rasterised at the size it shows in window pixels, so it stays sharp at any window size.
    const Texture* Picture(const CanvasItem& it) {
        const int px = std::max(6, static_cast<int>(std::lround(it.fontSize * f.canvasScale)));
        return f.Text(it.text, px, it.bold, false, it.left);
    }

    void Words(const Texture& t, const Color& c, float x, float y, float w, float h) {
        const Program* p = f.shaders.Use(Kind::Tint);
        if (!p) return;
        glUniformMatrix4fv(p->mvp, 1, GL_FALSE, glm::value_ptr(Place(x, y, w, h)));
        glUniform4fv(p->color, 1, glm::value_ptr(c));
        f.shaders.Bind(t.id);
        f.shaders.Draw(f.shaders.canvasQuad, 0, 6);
    }

    // Centred on the rect (or from its left edge), shrunk to fit its width.
    void Text(const CanvasItem& it) {
        const Texture* t = Picture(it);
        if (!t) return;
        float w = t->w / f.canvasScale, h = t->h / f.canvasScale;
        if (it.rect.w > 0 && w > it.rect.w) {
            h *= it.rect.w / w;
            w = it.rect.w;
        }
        const glm::vec2 c = it.rect.Center();
        Words(*t, it.color, it.left ? it.rect.x : c.x - w * 0.5f, c.y - h * 0.5f, w, h);
    }

    // Over all that shows, beside the canvas too.
    void Backdrop(CanvasItem it) {
        const glm::vec4& s = f.list.shown;
        it.rect = {(s.x - at.x) / scale.x, (s.y - at.y) / scale.y, s.z / scale.x, s.w / scale.y};
        ScissorWindow(s.x, s.y, s.x + s.z, s.y + s.w);
        Rect(it);
        Scissor({0, 0, size.x, size.y});
    }

    void Scissor(const CanvasRect& r) {
        const float x0 = at.x + r.x * scale.x, y0 = at.y + r.y * scale.y;
        ScissorWindow(x0, y0, x0 + r.w * scale.x, y0 + r.h * scale.y);
    }

    void ScissorWindow(float x0, float y0, float x1, float y1) { f.Scissor(x0, y0, x1, y1); }

    // Where an item shows, in window pixels (as Rect, Text and Field place it), a little larger.
    glm::vec4 Bounds(const CanvasItem& it) {
        CanvasRect r = it.rect;
        if (it.kind == CanvasItem::Kind::Rect && Canvas::CoversAll(r)) {
            const glm::vec4& s = f.list.shown;
            return {s.x - 1, s.y - 1, s.x + s.z + 1, s.y + s.w + 1};
        }
        if (it.kind == CanvasItem::Kind::Rect) {
            const float b = std::max(it.blur, 0.0f);
            r = {r.x - b, r.y - b, r.w + 2 * b, r.h + 2 * b};
        } else if (it.kind == CanvasItem::Kind::Text) {
            const Texture* t = Picture(it);
            if (!t) return glm::vec4(0.0f);
            float w = t->w / f.canvasScale, h = t->h / f.canvasScale;
            if (it.rect.w > 0 && w > it.rect.w) {
                h *= it.rect.w / w;
                w = it.rect.w;
            }
            const glm::vec2 c = it.rect.Center();
            r = {it.left ? it.rect.x : c.x - w * 0.5f, c.y - h * 0.5f, w, h}; // where Text puts it
        }
        return {at.x + r.x * scale.x - 2, at.y + r.y * scale.y - 2, at.x + (r.x + r.w) * scale.x + 2,
                at.y + (r.y + r.h) * scale.y + 2};
    }

    // The text starts at the left; a long one slides left so its end stays in view.
    void Field(const CanvasItem& it) {
        const CanvasRect& r = it.rect;
        const float pad = 10.0f;
        Scissor({r.x + pad * 0.5f, r.y, r.w - pad, r.h});
        const Texture* t = it.text.empty() ? nullptr : Picture(it);
        const float textW = t ? t->w / f.canvasScale : 0.0f;
        float x = r.x + pad;
        if (it.keepEnd && textW > r.w - 2 * pad) x = r.x + r.w - pad - textW;
        if (t && it.selected) {
            CanvasItem mark;
            mark.rect = {x - 2.0f, r.y + r.h * 0.15f, textW + 4.0f, r.h * 0.7f};
            mark.color = Color(0.62f, 0.78f, 1.0f, 1.0f);
            Rect(mark);
        }
        if (t) {
            const float h = t->h / f.canvasScale;
            Words(*t, it.color, x, r.y + r.h * 0.5f - h * 0.5f, textW, h);
        }
        if (it.caret && !it.selected) {
            float cx = it.keepEnd ? x + textW + 1.0f : r.x + pad;
            if (it.keepEnd && it.caretAt < it.text.size()) {
                // Inside the text: after the width of what comes before it.
                CanvasItem before = it;
                before.text = it.text.substr(0, it.caretAt);
                const Texture* b = before.text.empty() ? nullptr : Picture(before);
                cx = x + (b ? b->w / f.canvasScale : 0.0f) + 1.0f;
            }
            CanvasItem caret;
            caret.rect = {cx, r.y + r.h * 0.2f, 2.0f, r.h * 0.6f};
            caret.color = Color(0.1f, 0.1f, 0.12f, 1.0f);
            Rect(caret);
        }
        Scissor({0, 0, size.x, size.y}); // back to the canvas's clip
    }
};

} // namespace

void DrawCanvas(Frame& f) {
    f.shaders.Enable(GL_DEPTH_TEST, false);
    f.shaders.Enable(GL_CULL_FACE, false);
    f.shaders.Enable(GL_BLEND, true);
    CanvasPass pass{f};
    glViewport(0, 0, f.list.screenW, f.list.screenH);
    pass.Scissor({0, 0, pass.size.x, pass.size.y});
    for (size_t i = 0; i < f.list.canvas.size(); ++i) {
        const CanvasItem& it = f.list.canvas[i];
        if (!f.Shows(&ItemBounds::canvas, i)) continue;
        switch (it.kind) {
        case CanvasItem::Kind::Rect:
            if (Canvas::CoversAll(it.rect, pass.size)) pass.Backdrop(it);
            else pass.Rect(it);
            break;
        case CanvasItem::Kind::Text: pass.Text(it); break;
        case CanvasItem::Kind::Field: pass.Field(it); break;
        }
    }
}

void MeasureCanvas(Frame& f, ItemBounds& out, const ListDigest& now, const ListDigest* before) {
    CanvasPass pass{f};
    Remeasure(out.canvas, now.canvas, before ? &before->canvas : nullptr, f.list.canvas.size(),
              [&](size_t i) { return pass.Bounds(f.list.canvas[i]); });
}

void Frame::Scissor(float x0, float y0, float x1, float y1) const {
    x0 = std::max(x0, clip.x), y0 = std::max(y0, clip.y), x1 = std::min(x1, clip.z), y1 = std::min(y1, clip.w);
    const float gx = std::floor(x0), gy = std::floor(list.screenH - y1);
    glScissor(static_cast<GLint>(gx), static_cast<GLint>(gy), static_cast<GLsizei>(std::max(0.0f, std::ceil(x1 - x0))),
              static_cast<GLsizei>(std::max(0.0f, std::ceil(y1 - y0))));
}

} // namespace eng::gl
