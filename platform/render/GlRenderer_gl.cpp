#include "GlRenderer.h"

#include <cmath>
#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>

#include "GlPasses.h"
#include "GlShaders.h"
#include "GlText.h"
#include "GlTextures.h"
#include "GlLayer.h"
#include "platform/render/DrawList.h"

namespace eng {

struct GlRenderer::Impl {
    gl::Shaders shaders;
    gl::Fonts fonts;
    gl::Textures textures{fonts};
    gl::Layer layer;
    gl::ItemBounds bounds;
    std::string fontError;
    bool built = false;
    bool useLayer = true;
    bool layerBroken = false; // the driver could not make it: frames are drawn whole
    bool multisampled = false;
    FrameStats last;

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
        glEnable(GL_SCISSOR_TEST);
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

        shaders.Reset();
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        if (list.world && (!list.boxes.empty() || !list.sprites.empty() || !list.texts.empty())) gl::DrawWorld(frame);
        gl::DrawCanvas(frame);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
    impl_->built = impl_->shaders.Build();
    if (!impl_->built) return;
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    impl_->multisampled = samples > 0; // a single-sampled layer cannot be copied to it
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
void GlRenderer::Invalidate() { impl_->layer.Forget(); }
void GlRenderer::ContextLost() { impl_->layer.Drop(); }
GlRenderer::FrameStats GlRenderer::lastFrame() const { return impl_->last; }

void GlRenderer::Render() { Draw(CollectDrawList()); }

void GlRenderer::Draw(const DrawList& list) {
    Impl& m = *impl_;
    gl::Frame frame{m.shaders, m.textures, m.fonts, list};
    frame.viewProj = list.projection * list.view;
    frame.eye = glm::vec3(glm::inverse(list.view)[3]);
    frame.canvasScale = list.canvasRect.w / list.canvasSize.y;
    const float W = static_cast<float>(list.screenW), H = static_cast<float>(list.screenH);
    m.last = {};
    m.last.share = 1.0f;

    // The layer pays where there is a table: a canvas alone costs little to draw whole.
    const bool table = ok() && list.camera && list.world && !list.boxes.empty();
    if (table && m.useLayer && !m.multisampled && !m.layerBroken && !m.layer.Fit(list.screenW, list.screenH)) {
        std::fprintf(stderr, "the renderer could not keep the table's picture offscreen; every frame is drawn whole\n");
        m.layerBroken = true;
    }
    if (!table || !m.useLayer || m.multisampled || m.layerBroken) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        m.Pass(frame);
        m.textures.EndFrame();
        return;
    }
    gl::MeasureWorld(frame, m.bounds);
    gl::MeasureCanvas(frame, m.bounds);
    const std::vector<glm::vec4> damage = m.layer.Damage(list, m.bounds);
    glBindFramebuffer(GL_FRAMEBUFFER, m.layer.framebuffer());
    frame.bounds = &m.bounds;
    float area = 0.0f;
    for (const glm::vec4& r : damage) {
        frame.clip = r;
        m.Pass(frame);
        area += (r.z - r.x) * (r.w - r.y);
    }
    m.layer.Show();
    m.last.kind = damage.empty() ? FrameStats::Kind::Still : FrameStats::Kind::Partial;
    m.last.share = area / std::max(W * H, 1.0f);
    if (m.last.share >= 0.999f) m.last.kind = FrameStats::Kind::Whole;
    m.textures.EndFrame();
}

} // namespace eng
