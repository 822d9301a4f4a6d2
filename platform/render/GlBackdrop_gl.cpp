#include "GlBackdrop.h"

namespace eng::gl {

// The light's fall-off worked out at the corners of a grid of cells over the viewport and
// carried across each cell, so that a pixel costs only its colour (a software renderer fills
// the viewport at about the cost of a flat colour). uShape: the light's place in viewport
// fractions from the bottom left, and 2, 2: the edge colour is reached a corner's distance
// from the light (and held beyond), so every corner is darker than the light, the farthest
// darkest. The fall-off is eased at both ends: bright and flat under the light, flat again
// at the edge.
const char* const kBackdropVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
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

const char* const kBackdropFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

bool HasBackdrop(const DrawList& list) {
    return list.clearEdge.w > 0.0f && glm::vec3(list.clearEdge) != glm::vec3(list.clear);
}

void DrawBackdrop(Frame& f) {
    const DrawList& l = f.list;
    if (!HasBackdrop(l)) return;
    const Program* p = f.shaders.Use(Kind::Backdrop);
    if (!p) return; // the flat clear stays
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUniform4f(p->color, l.clear.x, l.clear.y, l.clear.z, 1.0f);
    glUniform4f(p->color2, l.clearEdge.x, l.clearEdge.y, l.clearEdge.z, 1.0f);
    glUniform4f(p->shape, l.glow.x, 1.0f - l.glow.y, 2.0f, 2.0f);
    f.shaders.Draw(f.shaders.canvasGrid, 0, f.shaders.canvasGridCount);
}

} // namespace eng::gl
