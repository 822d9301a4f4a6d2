#pragma once
// The window's renderer: draws the loaded scene and the kept objects with OpenGL ES 3.0 only
// (the same code runs on phones and on Mesa under Xvfb).
//
// What a frame shows, in drawing order:
//   - the whole window black (the bars), then the main camera's viewport in its background
//     colour;
//   - every active MeshRenderer as a lit box; faces with text, a note or the back pattern get
//     a picture made once with SDL2_ttf and kept;
//   - sprites (as a soft frame, so a highlight never hides what it marks) and 3D text labels,
//     far to near;
//   - the interface on the 1280 x 720 canvas fitted to the viewport, in creation order, the
//     loaded scene first, then the kept objects.
// Construct it with the GL context current; it must also be destroyed with it current.
#include <memory>
#include <string>

#include "platform/render/Renderer.h"

namespace eng {

class GlRenderer : public Renderer {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when the shaders could not be built; error() names why.
    bool ok() const;
    const std::string& error() const;
    // False when no font was found (text is then left out); fontError() is the one-line reason.
    bool hasFont() const;
    const std::string& fontError() const;

    void Render() override;

    // Pictures kept for text and faces (tests and the texture budget).
    size_t cachedTextures() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
