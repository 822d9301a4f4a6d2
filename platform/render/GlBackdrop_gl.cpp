#include "GlBackdrop.h"

#include <array>
#include <cmath>

namespace eng::gl {

// The light's fall-off worked out at the corners of a grid of cells over the viewport and
// carried across each cell, so that a pixel costs only its colour (a software renderer fills
// the viewport at about the cost of a flat colour). uShape: the light's place in viewport
// fractions from the bottom left, and 2, 2: the edge colour is reached a corner's distance
// from the light (and held beyond), so every corner is darker than the light, the farthest
// darkest. The fall-off is eased at both ends: bright and flat under the light, flat again
// at the edge.
const char* const kBackdropVertex = R"(
uniform vec4 uColor;
uniform vec4 uColor2;
uniform vec4 uShape;
out vec3 vColor;
void main() {
    vec2 p = (aPos.xy - uShape.xy) * uShape.zw;
    float t = clamp(0.5 * dot(p, p), 0.0, 1.0);
    t = t * t * (3.0 - 2.0 * t);
    vColor = mix(uColor.rgb, uColor2.rgb, t);
    gl_Position = vec4(aPos.xy * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kBackdropFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

namespace {

// Where the ground's plain top shows, as its four edges in window pixels from the bottom left
// (a x + b y + c > 0 on the inside), moved `inset` pixels inward; false when there is no such
// top (a pictured or see-through one, one seen from below) or it is not wholly in front of the eye.
bool GroundTop(const DrawList& l, float inset, std::array<glm::vec3, 4>& edges) {
    if (!l.world || l.ground < 0) return false;
    const DrawnBox& g = l.boxes[static_cast<size_t>(l.ground)];
    if (Pictured(g.top) || !FaceLooksAt(g, 1.0f, glm::vec3(glm::inverse(l.view)[3]))) return false;
    const glm::mat4 m = l.projection * l.view * g.model;
    const glm::vec4& vp = l.viewport;
    const float bottom = static_cast<float>(l.screenH) - (vp.y + vp.w);
    const glm::vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    glm::vec2 c[4];
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 clip = m * glm::vec4(corners[i].x, 0.5f, corners[i].y, 1.0f);
        if (clip.w <= 1e-3f) return false;
        c[i] = {vp.x + (clip.x / clip.w * 0.5f + 0.5f) * vp.z, bottom + (clip.y / clip.w * 0.5f + 0.5f) * vp.w};
    }
    float area = 0.0f;
    for (int i = 0; i < 4; ++i) area += c[i].x * c[(i + 1) % 4].y - c[(i + 1) % 4].x * c[i].y;
    if (std::fabs(area) < 1.0f) return false;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 e = c[(i + 1) % 4] - c[i];
        const float len = glm::length(e);
        if (len < 1e-3f) return false;
        glm::vec2 n = glm::vec2(-e.y, e.x) / (area > 0.0f ? len : -len); // inward
        edges[static_cast<size_t>(i)] = {n.x, n.y, -glm::dot(n, c[i]) - inset};
    }
    return true;
}

} // namespace

bool HasBackdrop(const DrawList& list) {
    return list.clearEdge.w > 0.0f && glm::vec3(list.clearEdge) != glm::vec3(list.clear);
}

void DrawBackdrop(Frame& f) {
    const DrawList& l = f.list;
    if (!HasBackdrop(l)) return;
    const Program* p = f.shaders.Use(Kind::Backdrop);
    if (!p) return; // the flat clear stays
    f.shaders.Enable(GL_DEPTH_TEST, false);
    f.shaders.Enable(GL_BLEND, false);
    f.shaders.Enable(GL_CULL_FACE, false);
    glUniform4f(p->color, l.clear.x, l.clear.y, l.clear.z, 1.0f);
    glUniform4f(p->color2, l.clearEdge.x, l.clearEdge.y, l.clearEdge.z, 1.0f);
    glUniform4f(p->shape, l.glow.x, 1.0f - l.glow.y, 2.0f, 2.0f);
    // The cells the ground's plain top covers whole are left out: it is opaque and drawn
    // next. The rest go in one draw, in the grid's order.
    std::array<glm::vec3, 4> top{};
    if (!GroundTop(l, 3.0f, top)) {
        f.shaders.Draw(f.shaders.canvasGrid, 0, f.shaders.canvasGridCount);
        return;
    }
    const glm::vec4& vp = l.viewport;
    const float bottom = static_cast<float>(l.screenH) - (vp.y + vp.w);
    const int n = Shaders::kCanvasGridCells;
    // Which of the grid's corners lie inside the top, then the cells with a corner outside.
    std::array<bool, (Shaders::kCanvasGridCells + 1) * (Shaders::kCanvasGridCells + 1)> inside{};
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const glm::vec3 q{vp.x + vp.z * static_cast<float>(i) / n, bottom + vp.w * static_cast<float>(j) / n, 1.0f};
            bool in = true;
            for (const glm::vec3& e : top) in = in && glm::dot(e, q) > 0.0f;
            inside[static_cast<size_t>(j * (n + 1) + i)] = in;
        }
    std::vector<bool>& drawn = f.shaders.gridCellsWanted;
    drawn.assign(static_cast<size_t>(n * n), false);
    auto in = [&](int i, int j) { return inside[static_cast<size_t>(j * (n + 1) + i)]; };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            drawn[static_cast<size_t>(j * n + i)] = !(in(i, j) && in(i + 1, j) && in(i, j + 1) && in(i + 1, j + 1));
    int count = 0;
    const Mesh& cells = f.shaders.GridCells(drawn, count);
    if (count > 0) f.shaders.Draw(cells, 0, count);
}

} // namespace eng::gl
