#include "GlBackdrop.h"

#include <algorithm>

namespace eng::gl {

// The unit canvas quad over the viewport.
const char* const kBackdropVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
void main() {
    gl_Position = vec4(aPos.xy * 2.0 - 1.0, 0.0, 1.0);
}
)";

// uShape: the light's centre in window pixels (from the bottom left, as gl_FragCoord), and two
// over the viewport's width and height: the edge colour is reached a corner's distance from
// the light (and held beyond), so every corner is darker than the light, the farthest darkest.
// The fall-off is eased at both ends (bright and flat under the light, flat again at the
// edge); a step of dither, the same for a pixel every time it is drawn, keeps the dark
// gradient from banding.
const char* const kBackdropFragment = R"(#version 300 es
precision highp float;
uniform vec4 uColor;
uniform vec4 uColor2;
uniform vec4 uShape;
out vec4 fragColor;
void main() {
    vec2 p = (gl_FragCoord.xy - uShape.xy) * uShape.zw;
    float t = clamp(0.5 * dot(p, p), 0.0, 1.0);
    t = t * t * (3.0 - 2.0 * t);
    float n = fract(52.9829189 * fract(dot(floor(gl_FragCoord.xy), vec2(0.06711056, 0.00583715))));
    fragColor = vec4(mix(uColor.rgb, uColor2.rgb, t) + (n - 0.5) / 255.0, 1.0);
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
    const glm::vec4& vp = l.viewport; // window pixels from the top left
    const float cx = vp.x + l.glow.x * vp.z;
    const float cy = static_cast<float>(l.screenH) - (vp.y + l.glow.y * vp.w);
    f.shaders.Enable(GL_DEPTH_TEST, false);
    f.shaders.Enable(GL_BLEND, false);
    f.shaders.Enable(GL_CULL_FACE, false);
    glUniform4f(p->color, l.clear.x, l.clear.y, l.clear.z, 1.0f);
    glUniform4f(p->color2, l.clearEdge.x, l.clearEdge.y, l.clearEdge.z, 1.0f);
    glUniform4f(p->shape, cx, cy, 2.0f / std::max(vp.z, 1.0f), 2.0f / std::max(vp.w, 1.0f));
    f.shaders.Draw(f.shaders.canvasQuad, 0, 6);
}

} // namespace eng::gl
