#include "GlRenderer.h"

#include <cmath>
#include <array>
#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>

#include "GlPasses.h"
#include "GlShaders.h"
#include "GlText.h"
#include "GlTextures.h"
#include "GlLayer.h"
#include "GlBackdrop.h"
#include "platform/render/DrawList.h"
#include "platform/render/SceneDigest.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace eng {

struct GlRenderer::Impl {
    gl::Shaders shaders;
    gl::Fonts fonts;
    gl::Textures textures{fonts};
    gl::Layer layer;
    gl::ItemBounds bounds;
    // The digests the bounds were measured for: an item whose digest is what it was, in a frame
    // whose camera and screen are, keeps its bounds (measuring a text asks for its picture).
    ListDigest measured, own;
    bool measuredValid = false;
    std::string fontError;
    bool built = false;
    bool useLayer = true;
    bool layerBroken = false; // the driver could not make it: frames are drawn whole
    bool multisampled = false;
    bool offscreenOnly = false;
    FrameStats last;
    std::unique_ptr<gl::RedrawCheck> check;
    int64_t frames = 0;

    // Whether the window's back buffer keeps its picture across a swap (Mesa's software
    // renderers do; a browser's canvas and most phones do not). Then the damaged rectangles are drawn straight
    // into it and the layer's copy is spared: a software renderer spends most of a still
    // frame on that copy. Found out by probes: a few pixels read after a frame is drawn must
    // read the same before the next is, and not all alike (a uniform picture proves nothing).
    enum class Keeps { Unknown, Yes, No } keeps = Keeps::Unknown;
    // The context promises to keep it (a browser's canvas asked to preserve its drawing
    // buffer, web/pre.js): then it is not probed (a read back stalls a browser's frame).
    bool promised = false;
    static constexpr int kProbes = 8;
    std::array<uint32_t, kProbes> probes{};
    bool probed = false;
    int probeW = 0, probeH = 0;

    std::array<uint32_t, kProbes> ReadProbes(int w, int h) const {
        std::array<uint32_t, kProbes> out{};
        for (int i = 0; i < kProbes; ++i) {
            const int x = (w - 1) * (2 * i + 1) / (2 * kProbes), y = (h - 1) * ((i * 5) % kProbes) / kProbes;
            glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &out[static_cast<size_t>(i)]);
        }
        return out;
    }

    // One pass of the frame over the clip: the bars, the viewport's clear, the world, the interface.
    void Pass(gl::Frame& frame) {
        const DrawList& list = frame.list;
        const glm::vec4& vp = list.viewport;
        const GLint vx = static_cast<GLint>(std::lround(vp.x));
        const GLint vy = static_cast<GLint>(std::lround(list.screenH - vp.y - vp.w));
        const GLsizei vw = static_cast<GLsizei>(std::lround(vp.z));
        const GLsizei vh = static_cast<GLsizei>(std::lround(vp.w));
        const bool drawn = built && list.camera;
        const bool bars = !drawn || vx > 0 || vy > 0 || vw < list.screenW || vh < list.screenH;
        shaders.Enable(GL_SCISSOR_TEST, true);
        shaders.DepthMask(true); // (the clears below clear the depth only where it is written)
        glClearDepthf(1.0f);
        if (bars) {
            // The bars: the whole window black (one clear of the whole window when there are none).
            glViewport(0, 0, list.screenW, list.screenH);
            frame.Scissor(0.0f, 0.0f, static_cast<float>(list.screenW), static_cast<float>(list.screenH));
            glClearColor(list.bars.x, list.bars.y, list.bars.z, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        if (!drawn) return;
        glViewport(vx, vy, vw, vh);
        const float top = static_cast<float>(list.screenH - vy - vh);
        frame.Scissor(static_cast<float>(vx), top, static_cast<float>(vx + vw), top + static_cast<float>(vh));
        glClearColor(list.clear.x, list.clear.y, list.clear.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        gl::DrawBackdrop(frame);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        if (list.world && (!list.boxes.empty() || !list.sprites.empty() || !list.texts.empty())) gl::DrawWorld(frame);
        gl::DrawCanvas(frame);
        shaders.Enable(GL_SCISSOR_TEST, false);
        shaders.Enable(GL_BLEND, false);
    }

    // The frame just drawn from the layer (its picture in `partial`), drawn whole beside it.
    void CheckWhole(gl::Frame& frame, GLuint partial) {
        if (!check->Begin(partial, frame.list.screenW, frame.list.screenH)) return;
        frame.clip = {0.0f, 0.0f, 1e9f, 1e9f};
        frame.bounds = nullptr;
        Pass(frame);
        check->End(frames);
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
    impl_->built = impl_->shaders.Build();
    if (!impl_->built) return;
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    impl_->multisampled = samples > 0; // a single-sampled layer cannot be copied to it
    // Only Mesa's software renderers are trusted to copy the back buffer on a swap (and so to
    // keep it): a driver that flips buffers hands back the picture of the frame before last,
    // which a few probe pixels cannot tell from the last one.
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
    if (renderer.find("llvmpipe") == std::string::npos && renderer.find("softpipe") == std::string::npos)
        impl_->keeps = Impl::Keeps::No;
#ifdef __EMSCRIPTEN__
    EmscriptenWebGLContextAttributes attributes;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
    if (context && emscripten_webgl_get_context_attributes(context, &attributes) == EMSCRIPTEN_RESULT_SUCCESS &&
        attributes.preserveDrawingBuffer) {
        impl_->keeps = Impl::Keeps::Yes;
        impl_->promised = true;
    }
#endif
    if (!impl_->fonts.Load(impl_->fontError)) {
        // Said once; everything else is still drawn.
        std::fprintf(stderr, "%s\n", impl_->fontError.c_str());
    }
}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::ok() const { return impl_->built; }
const std::string& GlRenderer::error() const { return impl_->shaders.error(); }
bool GlRenderer::hasFont() const { return impl_->fonts.ok(); }
const std::string& GlRenderer::fontError() const { return impl_->fontError; }
size_t GlRenderer::cachedTextures() const { return impl_->textures.size(); }
void GlRenderer::SetLayer(bool on) { impl_->useLayer = on; }
void GlRenderer::Invalidate() {
    impl_->layer.Forget();
    impl_->measuredValid = false;
    impl_->probed = false;
}
bool GlRenderer::ContextLost() {
    Impl& m = *impl_;
    m.layer.Drop();
    m.textures.Drop();
    m.shaders.Drop();
    m.measuredValid = false;
    m.built = m.shaders.Build();
    m.layerBroken = false;
    m.probed = false;
    if (m.check) m.check->Drop();
    return m.built;
}
void GlRenderer::KeepInLayerOnly(bool on) {
    impl_->offscreenOnly = on;
    impl_->layer.Forget();
}
GlRenderer::FrameStats GlRenderer::lastFrame() const { return impl_->last; }
void GlRenderer::CheckRedraw(bool on) {
    impl_->check = on ? std::make_unique<gl::RedrawCheck>() : nullptr;
    // In the layer, whose depth the check's picture has: a window's own depth buffer may have
    // other bits, and the overlays' pull toward the eye is counted in them.
    KeepInLayerOnly(on);
}
const gl::RedrawCheck* GlRenderer::redrawCheck() const { return impl_->check.get(); }

void GlRenderer::Render() { Draw(CollectDrawList()); }

void GlRenderer::Draw(const DrawList& list, const ListDigest* digest) {
    Impl& m = *impl_;
    ++m.frames;
    gl::Frame frame{m.shaders, m.textures, m.fonts, list};
    frame.viewProj = list.projection * list.view;
    frame.eye = glm::vec3(glm::inverse(list.view)[3]);
    frame.canvasScale = list.canvasRect.w / list.canvasSize.y;
    const float W = static_cast<float>(list.screenW), H = static_cast<float>(list.screenH);
    m.last = {};
    m.last.share = 1.0f;
    m.shaders.Reset(); // the state is then kept track of across the frame's passes

    // The layer pays where there is a table: a canvas alone costs little to draw whole.
    const bool table = ok() && list.camera && list.world && !list.boxes.empty();
    if (!table || !m.useLayer || m.multisampled || m.layerBroken) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        m.Pass(frame);
        m.probed = false; // the window holds a picture the layer's record does not know
        m.textures.EndFrame();
        return;
    }
    const glm::vec4 all{0.0f, 0.0f, W, H};
    // Straight into the window while it keeps its picture (checked before every frame).
    bool direct = false, whole = false;
    if (!m.offscreenOnly && m.keeps != Impl::Keeps::No) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        const bool same = m.probed && m.probeW == list.screenW && m.probeH == list.screenH &&
                          (m.promised || m.ReadProbes(list.screenW, list.screenH) == m.probes);
        bool varied = m.promised;
        for (uint32_t p : m.probes) varied = varied || p != m.probes[0];
        if (same && varied) m.keeps = Impl::Keeps::Yes;
        else if (m.probed && !same && m.keeps == Impl::Keeps::Unknown) m.keeps = Impl::Keeps::No;
        direct = m.keeps != Impl::Keeps::No;
        whole = !same || m.keeps != Impl::Keeps::Yes;
    }
    if (!direct) {
        if (!m.layer.Fit(list.screenW, list.screenH)) {
            std::fprintf(stderr, "the renderer could not keep the table's picture offscreen; every frame is drawn whole\n");
            m.layerBroken = true;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            m.Pass(frame);
            m.textures.EndFrame();
            return;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, m.layer.framebuffer());
    }
    if (!digest) {
        DigestList(list, m.own);
        digest = &m.own;
    }
    const ListDigest* before = m.measuredValid && m.measured.frame == digest->frame ? &m.measured : nullptr;
    gl::MeasureWorld(frame, m.bounds, *digest, before);
    gl::MeasureCanvas(frame, m.bounds, *digest, before);
    m.measured.frame = digest->frame;
    m.measured.boxes = digest->boxes;
    m.measured.sprites = digest->sprites;
    m.measured.texts = digest->texts;
    m.measured.canvas = digest->canvas;
    m.measuredValid = true;
    std::vector<glm::vec4> damage = m.layer.Damage(list, *digest, m.bounds);
    if (whole) damage = {all};
    // Where every call costs a trip through the browser's checks (a canvas that keeps its
    // picture: a page), the rectangles are drawn as one, their union: the frame is set up and
    // the room, the felt and the shadows drawn once; the pixels are the GPU's to fill, apart
    // from the page's thread.
    if (m.promised && damage.size() > 1) {
        glm::vec4 one = damage[0];
        for (const glm::vec4& r : damage) one = gl::Union(one, r);
        damage.assign(1, one);
    }
    frame.bounds = &m.bounds;
    float area = 0.0f;
    for (const glm::vec4& r : damage) {
        frame.clip = r;
        m.Pass(frame);
        area += (r.z - r.x) * (r.w - r.y);
    }
    if (direct) {
        if (!m.promised) m.probes = m.ReadProbes(list.screenW, list.screenH);
        m.probed = true;
        m.probeW = list.screenW;
        m.probeH = list.screenH;
    } else {
        m.layer.Show(m.shaders);
    }
    if (m.check) m.CheckWhole(frame, direct ? 0 : m.layer.framebuffer());
    m.last.kind = damage.empty() ? FrameStats::Kind::Still : FrameStats::Kind::Partial;
    m.last.share = area / std::max(W * H, 1.0f);
    if (m.last.share >= 0.999f) m.last.kind = FrameStats::Kind::Whole;
    m.textures.EndFrame();
}

} // namespace eng
