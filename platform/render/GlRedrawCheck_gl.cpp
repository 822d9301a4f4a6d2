/*
 * Compares two pictures of the same frame and keeps the first pair that differs. Begin reads the
 * partial picture into partial_ and leaves fbo_ bound, the caller draws the frame whole, and End
 * reads that into whole_ and adds the outcome to report_. End must follow a Begin that returned
 * true, since it takes its sizes from partial_, w_ and h_. SaveFirst can be called at any later
 * time, as it uses only the copies End set aside.
 */
#include "GlRedrawCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace eng::gl {

RedrawCheck::~RedrawCheck() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

// Only the GL side is forgotten; the report and the first faulty pair live in ordinary memory and
// stay.
void RedrawCheck::Drop() {
    fbo_ = color_ = depth_ = 0;
    w_ = h_ = 0;
}

bool RedrawCheck::Begin(GLuint framebuffer, int w, int h) {
    // Read before the check's own framebuffer is bound below, as glReadPixels takes whichever one
    // is bound.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    partial_.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, partial_.data());
    if (!fbo_ || w != w_ || h != h_) {
        if (!fbo_) {
            glGenFramebuffers(1, &fbo_);
            glGenRenderbuffers(1, &color_);
            glGenRenderbuffers(1, &depth_);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        w_ = w;
        h_ = h;
    }
    // Needed also when the storage is reused, since the read above left the other framebuffer
    // bound.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    return true;
}

void RedrawCheck::End(int64_t frame) {
    whole_.resize(partial_.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, whole_.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    int count = 0;
    // Starts inside out, so the first differing pixel sets all four sides.
    glm::vec4 box{1e9f, 1e9f, -1e9f, -1e9f};
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4;
            int worst = 0;
            // The channel furthest apart decides, and alpha is left out: 100,50,50 against
            // 102,47,50 gives 3, which is over the tolerance.
            for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(partial_[i + c]) - int(whole_[i + c])));
            if (worst <= kTolerance) continue;
            ++count;
            // With a height of 100, row 0 of the read is the window's row 99, and the box then
            // reaches down to 100.
            const float top = static_cast<float>(h_ - 1 - y); // read back from the bottom row up
            box = {std::min(box.x, float(x)), std::min(box.y, top), std::max(box.z, float(x + 1)), std::max(box.w, top + 1)};
        }
    ++report_.frames;
    report_.lastPixels = count;
    report_.lastBox = count ? box : glm::vec4(0.0f);
    if (count == 0) return;
    ++report_.faulty;
    report_.pixels += count;
    // The text doubles as the mark that a faulty pair is already kept, so later faults only add to
    // the counts.
    if (!report_.first.empty()) return;
    firstPartial_ = partial_;
    firstWhole_ = whole_;
    // Kept apart from w_ and h_, which a later Begin may change or Drop may zero.
    firstW_ = w_;
    firstH_ = h_;
    report_.first = "frame " + std::to_string(frame) + ": " + std::to_string(count) + " pixels differ in " +
                        std::to_string(int(box.x)) + "," + std::to_string(int(box.y)) + " to " + std::to_string(int(box.z)) +
                        "," + std::to_string(int(box.w));
}

bool RedrawCheck::SaveFirst(const std::string& stem) const {
    if (firstPartial_.empty()) return false;
    bool ok = true;
    for (const auto& [picture, name] : {std::pair{&firstPartial_, "-partial.ppm"}, std::pair{&firstWhole_, "-whole.ppm"}}) {
        std::FILE* f = std::fopen((stem + name).c_str(), "wb");
        if (!f) {
            // One file that cannot be opened does not stop the other from being written.
            ok = false;
            continue;
        }
        std::fprintf(f, "P6\n%d %d\n255\n", firstW_, firstH_);
        // Each pixel holds four bytes, but P6 takes three, so the alpha is skipped.
        for (int y = firstH_ - 1; y >= 0; --y) // the rows were read bottom up
            for (int x = 0; x < firstW_; ++x)
                std::fwrite(&(*picture)[(static_cast<size_t>(y) * static_cast<size_t>(firstW_) + static_cast<size_t>(x)) * 4], 1, 3, f);
        // fclose stands first so that the file is closed even when ok is already false.
        ok = std::fclose(f) == 0 && ok;
    }
    return ok;
}

} // namespace eng::gl
