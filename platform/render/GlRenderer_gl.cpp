#include "GlRenderer.h"

#include <cmath>
#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>

#include "GlPasses.h"
#include "GlShaders.h"
#include "GlText.h"
#include "GlTextures.h"
#include "platform/render/DrawList.h"

namespace eng {

struct GlRenderer::Impl {
    gl::Shaders shaders;
    gl::Fonts fonts;
    gl::Textures textures{fonts};
    std::string fontError;
    bool built = false;
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
    impl_->built = impl_->shaders.Build();
    if (!impl_->built) return;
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

void GlRenderer::Render() { Draw(CollectDrawList()); }

void GlRenderer::Draw(const DrawList& list) {
    Impl& m = *impl_;
    const glm::vec4& vp = list.viewport;
    const GLint vx = static_cast<GLint>(std::lround(vp.x));
    const GLint vy = static_cast<GLint>(std::lround(list.screenH - vp.y - vp.w));
    const GLsizei vw = static_cast<GLsizei>(std::lround(vp.z));
    const GLsizei vh = static_cast<GLsizei>(std::lround(vp.w));
    const bool drawn = ok() && list.camera;
    const bool bars = !drawn || vx > 0 || vy > 0 || vw < list.screenW || vh < list.screenH;
    glDisable(GL_SCISSOR_TEST);
    glClearDepthf(1.0f);
    if (bars) {
        // The bars: the whole window black (one clear of the whole window when there are none).
        glViewport(0, 0, list.screenW, list.screenH);
        glClearColor(list.bars.x, list.bars.y, list.bars.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (!drawn) {
        m.textures.EndFrame();
        return;
    }
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glClearColor(list.clear.x, list.clear.y, list.clear.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    m.shaders.Reset();
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::Frame frame{m.shaders, m.textures, m.fonts, list};
    frame.viewProj = list.projection * list.view;
    frame.eye = glm::vec3(glm::inverse(list.view)[3]);
    frame.canvasScale = list.canvasRect.w / list.canvasSize.y;

    if (list.world && (!list.boxes.empty() || !list.sprites.empty() || !list.texts.empty())) gl::DrawWorld(frame);
    gl::DrawCanvas(frame);

    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    m.textures.EndFrame();
}

} // namespace eng
