#pragma once
// The check of the table's layer (GlLayer.h), for tests: after a frame drawn from the layer
// (only the damaged rectangles drawn again), the same frame is drawn whole into a picture of
// its own and the two are compared pixel by pixel. A pixel differs when one of its colour
// channels is more than kTolerance steps apart (the software renderer interpolates a pixel at
// a rectangle's edge a step or two off); any such pixel is a fault of the partial redraw (an
// item whose bounds miss what it draws, a change the comparison of the lists did not see).
#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng::gl {

class RedrawCheck {
public:
    static constexpr int kTolerance = 2;

    struct Report {
        int64_t frames = 0;    // partial or still frames compared
        int64_t faulty = 0;    // of them, frames with a differing pixel
        int64_t pixels = 0;    // differing pixels over all frames
        int lastPixels = 0;    // in the last frame compared
        glm::vec4 lastBox{0};  // their bounding box in that frame (x0, y0, x1, y1, top-left origin)
        std::string first;     // the first faulty frame, in words
    };

    RedrawCheck() = default;
    ~RedrawCheck(); // with the context current
    RedrawCheck(const RedrawCheck&) = delete;
    RedrawCheck& operator=(const RedrawCheck&) = delete;

    // Reads the picture the partial redraw left in `framebuffer` (w x h), then binds the
    // check's own framebuffer for the whole frame to be drawn into; false when the driver
    // cannot make it (nothing is compared then).
    bool Begin(GLuint framebuffer, int w, int h);
    // After the whole frame was drawn into it: compares, binds framebuffer 0 again.
    void End(int64_t frame);
    // The GL names died with a lost context.
    void Drop();

    const Report& report() const { return report_; }
    // The two pictures of the first faulty frame, as stem-partial.ppm and stem-whole.ppm
    // (to look at); false when there was none or a file could not be written.
    bool SaveFirst(const std::string& stem) const;

private:
    std::vector<unsigned char> partial_, whole_, firstPartial_, firstWhole_;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int w_ = 0, h_ = 0, firstW_ = 0, firstH_ = 0;
    Report report_;
};

} // namespace eng::gl
