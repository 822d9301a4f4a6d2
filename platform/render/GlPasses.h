#pragma once
// Inside the GLES renderer: what its passes share for one frame. The world pass
// (GlWorldPass_gl.cpp) draws the boxes, the shadows, sprites and 3D text; the canvas pass
// (GlCanvasPass_gl.cpp) draws the interface. Both draw only from the DrawList.
#include <glm/glm.hpp>

#include "platform/render/DrawList.h"
#include "platform/render/GlShaders.h"
#include "platform/render/GlTextures.h"

namespace eng::gl {

struct Frame {
    Shaders& shaders;
    Textures& textures;
    Fonts& fonts;
    const DrawList& list;
    glm::mat4 viewProj{1.0f};
    glm::vec3 eye{0.0f};
    float canvasScale = 1.0f; // window pixels per canvas pixel

    const Texture* Text(const std::string& text, int px, bool bold, bool mipmaps, bool left = false) {
        const size_t before = textures.size();
        const Texture* t = textures.Text(text, px, bold, mipmaps, left);
        if (textures.size() != before) shaders.Unbound();
        return t;
    }
    const Texture* Face(const BoxFace& face, int w, int h) {
        const size_t before = textures.size();
        const Texture* t = textures.Face(face, w, h);
        if (textures.size() != before) shaders.Unbound();
        return t;
    }
};

void DrawWorld(Frame& f);
void DrawCanvas(Frame& f);

} // namespace eng::gl
