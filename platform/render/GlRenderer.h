#pragma once
// The window's renderer: draws the DrawList (DrawList.h says what a frame shows and in which
// order) with OpenGL ES 3.0 only, so the same code runs on phones, in a browser (WebGL 2) and on
// Mesa under Xvfb. Its parts: GlShaders (programs and meshes), GlTextures (the pictures kept),
// the world pass and the canvas pass (GlPasses.h).
// Construct it with the GL context current; it must also be destroyed with it current.
#include <memory>
#include <string>

#include "platform/render/GlRedrawCheck.h"
#include "platform/render/Renderer.h"

namespace eng {

struct DrawList;
struct ListDigest;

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

    // Collects the engine's DrawList and draws it.
    void Render() override;
    // `digest`: the list's DigestList when the caller made it already (else it is made here).
    void Draw(const DrawList& list, const ListDigest* digest = nullptr);

    // Pictures kept for text and faces (tests and the texture budget).
    size_t cachedTextures() const;

    // The table's layer (GlLayer.h): on by default; off, every frame is drawn whole (the
    // benchmarks' frame with nothing cached, the tests' picture to compare with).
    void SetLayer(bool on);
    // Tests: keep the picture in the offscreen layer and copy it to the window every frame even
    // where the window keeps its own picture (as phones and browsers do not).
    void KeepInLayerOnly(bool on);
    // The picture kept in the layer is stale (the window was exposed): the next frame is drawn whole.
    void Invalidate();
    // The GL context was lost and given back (a browser's WebGL context, a phone's after a
    // pause): every texture, program, buffer and the layer died with it. They are let go
    // without being deleted and made again in the context now current; the next frame is
    // drawn whole. False when the programs could not be built again (error() says why).
    bool ContextLost();
    // What the last frame drew: all of the window, some rectangles of the layer, or nothing
    // but the layer's copy; and how much of the window it drew (0 to 1).
    struct FrameStats {
        enum class Kind { Whole, Partial, Still } kind = Kind::Whole;
        float share = 1.0f;
    };
    FrameStats lastFrame() const;
    // Tests (--check-redraw): every frame drawn from the table's layer is drawn whole as well,
    // into a picture of its own, and compared with it (GlRedrawCheck.h); null while off. The
    // picture is then kept in the offscreen layer (KeepInLayerOnly).
    void CheckRedraw(bool on);
    const gl::RedrawCheck* redrawCheck() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
