#pragma once
// The table's layer: the last picture of a frame with a world in it, kept offscreen with its
// depth (or, where the window keeps its picture across a swap, in the window itself: then
// only the record of what it shows is kept here). A frame compares its DrawList with the one drawn into the layer, item by item, and
// draws again only the rectangles where they differ (the moving pieces, where they were and
// where they are, their shadows, a label that changed), each clipped to its rectangle and
// with only the items that reach into it, in the same order as a whole frame; then the layer
// goes to the window in one copy. A frame where nothing moved is that copy alone. What is
// drawn in a rectangle is what a whole frame draws there, so the picture is the same.
#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/GlPasses.h"
#include "platform/render/SceneDigest.h"

namespace eng::gl {

class Layer {
public:
    Layer() = default;
    ~Layer(); // with the context current
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Makes the offscreen picture w x h (again, at a new size); false when the driver cannot.
    bool Fit(int w, int h);
    // The picture kept is no longer to be trusted (an expose, a restored context): the next
    // frame is drawn whole.
    void Forget() { valid_ = false; }
    // The GL names are gone with a lost context: let them go without deleting them.
    void Drop();

    // The rectangles (x0, y0, x1, y1, window pixels from the top left) where `list` differs
    // from the last list drawn into the layer, at most a few; all of the window when what is
    // not an item changed (the screen, the camera, the ground) or nothing is kept. Empty when
    // the picture is the same. Takes `list` as the one drawn; `digest` is its DigestList.
    std::vector<glm::vec4> Damage(const DrawList& list, const ListDigest& digest, const ItemBounds& bounds);

    GLuint framebuffer() const { return fbo_; }
    // Draws the picture over the whole window's framebuffer (left bound) as one quad.
    void Show(Shaders& shaders) const;

private:
    struct Entry {
        uint64_t hash;
        glm::vec4 at;
    };
    std::vector<Entry> last_, now_; // (now_: the room for the next frame's list)
    uint64_t lastFrame_ = 0;
    bool valid_ = false;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0; // color_: a texture, depth_: a renderbuffer
    int w_ = 0, h_ = 0;
};

} // namespace eng::gl
