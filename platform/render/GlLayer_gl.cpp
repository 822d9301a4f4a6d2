/*
 * Works out which parts of the window must be drawn again and owns the offscreen picture they can
 * be drawn into. Damage turns a list into entries of hash and bounds, compares them with those of
 * its previous call and passes the bounds that differ to Merge. When drawing offscreen, the caller
 * runs Fit before Damage, because a new size clears valid_ and so makes Damage ask for the whole
 * window; Show comes after the rectangles are drawn. Damage records the list before any of it is
 * drawn, so a caller that skips the drawing must call Forget.
 */
#include "GlLayer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/render/SceneDigest.h"

namespace eng::gl {
namespace {

// A rectangle turned inside out counts as zero; without the clamps two negative sides would
// multiply to a positive area.
float Area(const glm::vec4& r) { return std::max(0.0f, r.z - r.x) * std::max(0.0f, r.w - r.y); }

// The rectangles cut to the window in whole pixels, those that meet joined, then the pairs
// whose union grows least joined until there are at most four; all of the window when they
// would cover most of it anyway.
std::vector<glm::vec4> Merge(std::vector<glm::vec4> rects, const glm::vec4& all) {
    std::vector<glm::vec4> out;
    for (glm::vec4 r : rects) {
        // Rounded outward so that partly covered pixels are drawn too: 10.4 to 20.2 becomes 10 to
        // 21. An item wholly off the window ends up empty or inside out here and is dropped.
        r = {std::max(std::floor(r.x), all.x), std::max(std::floor(r.y), all.y), std::min(std::ceil(r.z), all.z),
             std::min(std::ceil(r.w), all.w)};
        if (r.z > r.x && r.w > r.y) out.push_back(r);
    }
    // Starts over after each join, since the grown rectangle may now meet one already passed.
    // Rectangles that only share an edge do not meet.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < out.size() && !joined; ++i)
            for (size_t j = i + 1; j < out.size() && !joined; ++j)
                if (Frame::Meets(out[i], out[j])) {
                    out[i] = Union(out[i], out[j]);
                    out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                }
    }
    while (out.size() > 4) {
        size_t bi = 0, bj = 1;
        float best = 1e30f;
        for (size_t i = 0; i < out.size(); ++i)
            for (size_t j = i + 1; j < out.size(); ++j) {
                // The pixels drawn needlessly if the two were one: two 10 x 10 squares side by
                // side with a gap of 10 give 300 - 200 = 100.
                const float grow = Area(Union(out[i], out[j])) - Area(out[i]) - Area(out[j]);
                if (grow < best) best = grow, bi = i, bj = j;
            }
        out[bi] = Union(out[bi], out[bj]);
        // bj is always above bi, so erasing it leaves the union just stored at its place.
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(bj));
    }
    float covered = 0.0f;
    for (const glm::vec4& r : out) covered += Area(r);
    // In a 1000 x 500 window, more than 300000 pixels of damage becomes one whole redraw. No
    // damage gives 0, which is not above the limit, so the empty answer gets through.
    if (covered > 0.6f * Area(all)) return {all};
    return out;
}

} // namespace

Layer::~Layer() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

// Zeroed names make the destructor skip its deletes and the next Fit generate new ones.
void Layer::Drop() {
    fbo_ = color_ = depth_ = 0;
    w_ = h_ = 0;
    valid_ = false;
}

bool Layer::Fit(int w, int h) {
    // Leaves valid_ alone at an unchanged size, which is what lets the picture carry over from
    // frame to frame.
    if (fbo_ && w == w_ && h == h_) return true;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenTextures(1, &color_);
        glGenRenderbuffers(1, &depth_);
    }
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter needs mipmaps; with level 0 alone the texture would be
    // incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    w_ = w;
    h_ = h;
    // The new storage holds no picture yet, so nothing recorded in last_ is true of it.
    valid_ = false;
    return complete;
}

std::vector<glm::vec4> Layer::Damage(const DrawList& list, const ListDigest& digest, const ItemBounds& bounds) {
    const glm::vec4 all{0.0f, 0.0f, static_cast<float>(list.screenW), static_cast<float>(list.screenH)};
    // The items in the order a whole frame draws them: the pieces far to near, the
    // see-through things far to near, the interface.
    std::vector<Entry>& now = now_;
    now.clear();
    // Mixed into each hash so that items of different kinds with the same digest do not pass for
    // one another.
    const uint64_t box = 0x9e3779b97f4a7c15ULL, sprite = 0xc2b2ae3d27d4eb4fULL, text = 0x165667b19e3779f9ULL,
                   canvas = 0x27d4eb2f165667c5ULL;
    for (size_t i : PieceOrder(list)) now.push_back({digest.boxes[i] ^ box, bounds.boxes[i]});
    for (const DrawList::Blended& b : list.blended) {
        switch (b.kind) {
        case DrawList::Blended::Kind::Box: now.push_back({digest.boxes[b.index] ^ box, bounds.boxes[b.index]}); break;
        case DrawList::Blended::Kind::Sprite: now.push_back({digest.sprites[b.index] ^ sprite, bounds.sprites[b.index]}); break;
        case DrawList::Blended::Kind::Text: now.push_back({digest.texts[b.index] ^ text, bounds.texts[b.index]}); break;
        }
    }
    for (size_t i = 0; i < list.canvas.size(); ++i) now.push_back({digest.canvas[i] ^ canvas, bounds.canvas[i]});

    const uint64_t frame = digest.frame;
    std::vector<glm::vec4> damage;
    if (!valid_ || frame != lastFrame_) {
        damage = {all};
    } else {
        // An item in both lists stays where it was; one in only one of them is damage where
        // it is (or was). The items kept must keep their order, or all is drawn again.
        auto kept = [](const std::vector<Entry>& from, const std::vector<Entry>& against, std::vector<glm::vec4>& lost) {
            // Counted, not just looked up, because equal items may repeat: with three now and two
            // before, two are kept and the third is damage.
            std::unordered_map<uint64_t, int> count;
            for (const Entry& e : against) ++count[e.hash];
            std::vector<uint64_t> order;
            for (const Entry& e : from) {
                auto it = count.find(e.hash);
                if (it != count.end() && it->second > 0) {
                    --it->second;
                    order.push_back(e.hash);
                } else {
                    lost.push_back(e.at);
                }
            }
            return order;
        };
        // Run both ways, so a moved item gives its new place from one call and its old place from
        // the other. From A B C to A C D, both orders are A C and the damage is D and B; from A C
        // to C A nothing is lost, but the orders differ, and overlapping items could then cover
        // each other differently.
        if (kept(now, last_, damage) != kept(last_, now, damage)) damage = {all};
    }
    // The swap reuses the room of both vectors; from here on `now` refers to the older list.
    std::swap(last_, now_);
    lastFrame_ = frame;
    valid_ = true;
    return Merge(std::move(damage), all);
}

void Layer::Show(Shaders& shaders) const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The last pass may have left a scissor or blending that would cut or mix the copy. The
    // switches go through Shaders, which keeps track of the GL state.
    shaders.Enable(GL_SCISSOR_TEST, false);
    shaders.Enable(GL_BLEND, false);
    shaders.Enable(GL_DEPTH_TEST, false);
    shaders.Enable(GL_CULL_FACE, false);
    glViewport(0, 0, w_, h_);
    const Program* p = shaders.Use(Kind::Copy);
    if (!p) return;
    shaders.Bind(color_);
    shaders.Draw(shaders.canvasQuad, 0, 6);
}

} // namespace eng::gl
