#include "GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "GlText.h"
#include "platform/app/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/screen/Screen.h"
#include "platform/time/Time.h"
#include "platform/ui/UI.h"

namespace eng {
namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uMVP;
uniform mat3 uNormalMat;
out vec3 vNormal;
out vec2 vUV;
void main() {
    gl_Position = uMVP * vec4(aPos, 1.0);
    vNormal = uNormalMat * aNormal;
    vUV = aUV;
}
)";

// Modes: 0 flat colour, 1 picture tinted by the colour, 2 rounded rectangle with a rim
// (uShape = width, height, corner radius, rim width, in the quad's own units).
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec2 vUV;
uniform int uMode;
uniform vec4 uColor;
uniform vec4 uColor2;
uniform vec4 uShape;
uniform float uLit;
uniform vec3 uLightDir;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 c = uColor;
    if (uMode == 1) {
        c *= texture(uTex, vUV);
    } else if (uMode == 2) {
        vec2 halfSize = uShape.xy * 0.5;
        vec2 p = vUV * uShape.xy - halfSize;
        float r = min(uShape.z, min(halfSize.x, halfSize.y));
        vec2 q = abs(p) - (halfSize - vec2(r));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r; // < 0 inside
        float aa = max(fwidth(d), 1e-5);
        float inside = clamp(0.5 - d / aa, 0.0, 1.0);
        float rim = clamp(0.5 + (d + uShape.w) / aa, 0.0, 1.0);
        c = mix(uColor, uColor2, uShape.w > 0.0 ? rim : 0.0);
        c.w *= inside;
    }
    if (uLit > 0.5) {
        float diffuse = max(dot(normalize(vNormal), uLightDir), 0.0);
        c.rgb *= 0.58 + 0.42 * diffuse;
    }
    if (c.w <= 0.002) discard;
    fragColor = c;
}
)";

struct Vertex {
    float px, py, pz, nx, ny, nz, u, v;
};

struct MeshBuffers {
    GLuint vao = 0, vbo = 0, ibo = 0;
};

struct Texture {
    GLuint id = 0;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
};

GLuint Compile(GLenum kind, const char* src, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader did not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

MeshBuffers Upload(const std::vector<Vertex>& verts, const std::vector<uint16_t>& idx) {
    MeshBuffers m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint16_t)), idx.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    return m;
}

void AddQuad(std::vector<Vertex>& v, std::vector<uint16_t>& idx, const glm::vec3 (&p)[4], const glm::vec3& n,
             const glm::vec2 (&uv)[4]) {
    const auto base = static_cast<uint16_t>(v.size());
    for (int i = 0; i < 4; ++i) v.push_back({p[i].x, p[i].y, p[i].z, n.x, n.y, n.z, uv[i].x, uv[i].y});
    for (uint16_t k : {0, 1, 2, 0, 2, 3}) idx.push_back(static_cast<uint16_t>(base + k));
}

// A unit box. Index ranges: top face 0..5, bottom face 6..11, the four sides 12..35.
// The top face's picture reads with its top edge toward local -Z and left toward -X; the
// bottom face's picture is laid so that it reads the same way once the box has turned
// 180 degrees about its Z axis (turned over).
MeshBuffers MakeCube() {
    std::vector<Vertex> v;
    std::vector<uint16_t> idx;
    const float h = 0.5f;
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    AddQuad(v, idx, {{-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}}, {0, 1, 0}, uv);
    AddQuad(v, idx, {{h, -h, -h}, {-h, -h, -h}, {-h, -h, h}, {h, -h, h}}, {0, -1, 0}, uv);
    AddQuad(v, idx, {{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}}, {1, 0, 0}, uv);
    AddQuad(v, idx, {{-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}}, {-1, 0, 0}, uv);
    AddQuad(v, idx, {{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}, {0, 0, 1}, uv);
    AddQuad(v, idx, {{h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}}, {0, 0, -1}, uv);
    return Upload(v, idx);
}

// A unit square in the XZ plane seen from +Y, picture top toward -Z (sprites, 3D text).
MeshBuffers MakeFlatQuad() {
    std::vector<Vertex> v;
    std::vector<uint16_t> idx;
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    AddQuad(v, idx, {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}}, {0, 1, 0}, uv);
    return Upload(v, idx);
}

// A unit square from (0, 0) to (1, 1) in XY, for the canvas (y grows downward there).
MeshBuffers MakeCanvasQuad() {
    std::vector<Vertex> v;
    std::vector<uint16_t> idx;
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    AddQuad(v, idx, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0, 1}, uv);
    return Upload(v, idx);
}

void FreeMesh(MeshBuffers& m) {
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    m = {};
}

Color Lighter(const Color& c, float t) { return Color(glm::vec3(c) + (glm::vec3(1.0f) - glm::vec3(c)) * t, c.w); }

Color Greyed(const Color& c) {
    const float g = 0.30f * c.x + 0.59f * c.y + 0.11f * c.z;
    return Color(glm::mix(glm::vec3(c), glm::vec3(g * 0.7f + 0.15f), 0.8f), c.w * 0.7f);
}

} // namespace

struct GlRenderer::Impl {
    GLuint program = 0;
    GLint uMVP = -1, uNormalMat = -1, uMode = -1, uColor = -1, uColor2 = -1, uShape = -1, uLit = -1,
          uLightDir = -1, uTex = -1;
    MeshBuffers cube, flat, canvasQuad;
    gl::Fonts fonts;
    std::string error, fontError;
    std::unordered_map<std::string, Texture> textures;
    uint64_t frame = 0;

    // Per frame.
    int screenW = 1, screenH = 1;
    glm::vec4 viewport{0, 0, 1, 1}; // window pixels, top-left origin
    glm::mat4 viewProj{1.0f}, view{1.0f}, canvasProj{1.0f};
    float canvasScale = 1.0f; // window pixels per canvas pixel

    bool Build();
    void Uniforms(const glm::mat4& mvp, const glm::mat3& normal, int mode, const Color& c, bool lit);
    void DrawRange(const MeshBuffers& m, int first, int count);
    const Texture* TextTexture(const std::string& text, int px, bool bold);
    const Texture* FaceTexture(const BoxFace& face, int w, int h);
    const Texture* Upload(const std::string& key, SDL_Surface* s);
    void Evict();

    void DrawWorld(Scene* active, Scene& kept);
    void DrawBox(const MeshRenderer& m);
    void DrawFace(const BoxFace& face, const glm::mat4& model, const glm::mat3& nm, int first, float uSize, float vSize);
    void DrawSprite(const SpriteRenderer& s);
    void DrawTextMesh(const TextMesh& t);

    void DrawCanvas(Scene* active, Scene& kept);
    void CanvasRect(const CanvasRect& r, const Color& fill, const Color& rim, float radius, float rimWidth);
    // Text centred at a canvas point, shrunk to fit maxW canvas pixels; returns its width.
    float CanvasText(const std::string& text, float fontSize, bool bold, const Color& c, glm::vec2 at, float maxW,
                     bool leftAligned = false);
    void ScissorCanvas(const struct CanvasRect& r);
};

bool GlRenderer::Impl::Build() {
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertex, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader program did not link: ") + log;
        return false;
    }
    uMVP = glGetUniformLocation(program, "uMVP");
    uNormalMat = glGetUniformLocation(program, "uNormalMat");
    uMode = glGetUniformLocation(program, "uMode");
    uColor = glGetUniformLocation(program, "uColor");
    uColor2 = glGetUniformLocation(program, "uColor2");
    uShape = glGetUniformLocation(program, "uShape");
    uLit = glGetUniformLocation(program, "uLit");
    uLightDir = glGetUniformLocation(program, "uLightDir");
    uTex = glGetUniformLocation(program, "uTex");
    cube = MakeCube();
    flat = MakeFlatQuad();
    canvasQuad = MakeCanvasQuad();
    return true;
}

void GlRenderer::Impl::Uniforms(const glm::mat4& mvp, const glm::mat3& normal, int mode, const Color& c, bool lit) {
    glUniformMatrix4fv(uMVP, 1, GL_FALSE, glm::value_ptr(mvp));
    glUniformMatrix3fv(uNormalMat, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform1i(uMode, mode);
    glUniform4fv(uColor, 1, glm::value_ptr(c));
    glUniform1f(uLit, lit ? 1.0f : 0.0f);
}

void GlRenderer::Impl::DrawRange(const MeshBuffers& m, int first, int count) {
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, reinterpret_cast<void*>(first * sizeof(uint16_t)));
}

const Texture* GlRenderer::Impl::Upload(const std::string& key, SDL_Surface* s) {
    if (!s) return nullptr;
    SDL_Surface* rgba = s->format->format == SDL_PIXELFORMAT_RGBA32 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    Texture t;
    t.w = rgba->w;
    t.h = rgba->h;
    t.lastUsed = frame;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    SDL_LockSurface(rgba);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.w, t.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    SDL_UnlockSurface(rgba);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (rgba != s) SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    return &(textures[key] = t);
}

const Texture* GlRenderer::Impl::TextTexture(const std::string& text, int px, bool bold) {
    if (text.empty() || !fonts.ok()) return nullptr;
    std::string key = "t|" + std::to_string(px) + (bold ? "b|" : "r|") + text;
    auto it = textures.find(key);
    if (it != textures.end()) {
        it->second.lastUsed = frame;
        return it->second.id ? &it->second : nullptr;
    }
    const Texture* t = Upload(key, gl::RenderText(fonts, text, px, bold));
    if (!t) textures[key] = Texture{0, 0, 0, frame}; // remember the failure
    return t;
}

const Texture* GlRenderer::Impl::FaceTexture(const BoxFace& face, int w, int h) {
    std::string key = "f|" + gl::FaceKey(face, w, h);
    auto it = textures.find(key);
    if (it != textures.end()) {
        it->second.lastUsed = frame;
        return it->second.id ? &it->second : nullptr;
    }
    const Texture* t = Upload(key, gl::RenderFace(fonts, face, w, h));
    if (!t) textures[key] = Texture{0, 0, 0, frame};
    return t;
}

// Pictures not drawn for a few seconds go once the cache grows (texts change every round,
// and every window size makes new interface text).
void GlRenderer::Impl::Evict() {
    if (textures.size() < 400) return;
    for (auto it = textures.begin(); it != textures.end();) {
        if (frame - it->second.lastUsed > 180) {
            if (it->second.id) glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::Impl::DrawFace(const BoxFace& face, const glm::mat4& model, const glm::mat3& nm, int first,
                                float uSize, float vSize) {
    const glm::mat4 mvp = viewProj * model;
    const bool picture = face.pattern || !face.text.empty() || !face.note.empty();
    const Texture* t = nullptr;
    if (picture && uSize > 0 && vSize > 0) {
        // Long side 256 pixels, the other in proportion.
        const float longSide = 256.0f;
        int w, h;
        if (uSize >= vSize) {
            w = static_cast<int>(longSide);
            h = std::max(16, static_cast<int>(std::lround(longSide * vSize / uSize)));
        } else {
            h = static_cast<int>(longSide);
            w = std::max(16, static_cast<int>(std::lround(longSide * uSize / vSize)));
        }
        t = FaceTexture(face, w, h);
    }
    if (t) {
        glBindTexture(GL_TEXTURE_2D, t->id);
        Uniforms(mvp, nm, 1, Color(1, 1, 1, face.color.w), true);
    } else {
        Uniforms(mvp, nm, 0, face.color, true);
    }
    DrawRange(cube, first, 6);
}

void GlRenderer::Impl::DrawBox(const MeshRenderer& m) {
    const glm::mat4 model = glm::scale(m.transform().LocalToWorld(), m.size);
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
    Uniforms(viewProj * model, nm, 0, m.color, true);
    DrawRange(cube, 12, 24);
    const glm::vec3 s = m.transform().localScale * m.size;
    DrawFace(m.top, model, nm, 0, std::fabs(s.x), std::fabs(s.z));
    DrawFace(m.bottom, model, nm, 6, std::fabs(s.x), std::fabs(s.z));
}

void GlRenderer::Impl::DrawSprite(const SpriteRenderer& s) {
    const glm::mat4 model = glm::scale(s.transform().LocalToWorld(), glm::vec3(s.size.x, 1.0f, s.size.y));
    // Only the rim: the middle stays clear, so a highlight never dims what it marks.
    Uniforms(viewProj * model, glm::mat3(1.0f), 2, Color(glm::vec3(s.color), 0.0f), false);
    const float w = std::fabs(s.size.x), h = std::fabs(s.size.y);
    const float rim = 0.14f * std::min(w, h);
    glUniform4f(uColor2, s.color.x, s.color.y, s.color.z, s.color.w);
    glUniform4f(uShape, w, h, rim * 0.8f, rim);
    DrawRange(flat, 0, 6);
}

void GlRenderer::Impl::DrawTextMesh(const TextMesh& tm) {
    const int px = 64;
    const Texture* t = TextTexture(tm.text, px, true);
    if (!t) return;
    // The picture is whole lines of the font's line height; characterSize is one line.
    TTF_Font* f = fonts.Get(px, true);
    const float skip = f ? static_cast<float>(TTF_FontLineSkip(f)) : static_cast<float>(px);
    const float unit = tm.characterSize / skip;
    const glm::mat4 model = glm::scale(tm.transform().LocalToWorld(), glm::vec3(t->w * unit, 1.0f, t->h * unit));
    glBindTexture(GL_TEXTURE_2D, t->id);
    Uniforms(viewProj * model, glm::mat3(1.0f), 1, tm.color, false);
    DrawRange(flat, 0, 6);
}

void GlRenderer::Impl::DrawWorld(Scene* active, Scene& kept) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Light from above, a little from the right and from the viewer's side.
    const glm::vec3 light = glm::normalize(glm::vec3(0.25f, 0.9f, 0.36f));
    glUniform3f(uLightDir, light.x, light.y, light.z);
    // Opaque boxes first, in creation order. See-through ones (the pass plate) wait for the
    // blended pass, so that what lies under them still shows.
    struct Item {
        float depth;
        const MeshRenderer* mesh;
        const SpriteRenderer* sprite;
        const TextMesh* text;
    };
    std::vector<Item> items;
    auto depthOf = [this](const Component* c) { return (view * glm::vec4(c->transform().position(), 1.0f)).z; };
    Scene* scenes[2] = {active, &kept};
    for (Scene* s : scenes) {
        if (!s) continue;
        for (MeshRenderer* m : s->ActiveComponents<MeshRenderer>()) {
            if (!m->enabled) continue;
            if (m->color.w < 1.0f || m->top.color.w < 1.0f || m->bottom.color.w < 1.0f)
                items.push_back({depthOf(m), m, nullptr, nullptr});
            else
                DrawBox(*m);
        }
    }

    // Sprites, labels and see-through boxes blend over what is behind them: far to near, not
    // writing depth, pulled a little toward the eye so one lying on a face does not flicker
    // with it.
    for (Scene* s : scenes) {
        if (!s) continue;
        for (SpriteRenderer* sp : s->ActiveComponents<SpriteRenderer>())
            if (sp->enabled) items.push_back({depthOf(sp), nullptr, sp, nullptr});
        for (TextMesh* t : s->ActiveComponents<TextMesh>())
            if (t->enabled && !t->text.empty()) items.push_back({depthOf(t), nullptr, nullptr, t});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    for (const Item& it : items) {
        if (it.mesh) DrawBox(*it.mesh);
        else if (it.sprite) DrawSprite(*it.sprite);
        else DrawTextMesh(*it.text);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

void GlRenderer::Impl::CanvasRect(const struct CanvasRect& r, const Color& fill, const Color& rim, float radius,
                                  float rimWidth) {
    glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(r.x, r.y, 0.0f));
    model = glm::scale(model, glm::vec3(r.w, r.h, 1.0f));
    Uniforms(canvasProj * model, glm::mat3(1.0f), 2, fill, false);
    glUniform4f(uColor2, rim.x, rim.y, rim.z, rim.w);
    glUniform4f(uShape, r.w, r.h, radius, rimWidth);
    DrawRange(canvasQuad, 0, 6);
}

float GlRenderer::Impl::CanvasText(const std::string& text, float fontSize, bool bold, const Color& c, glm::vec2 at,
                                   float maxW, bool leftAligned) {
    // Rasterised at the size it shows in window pixels, so it stays sharp at any window size.
    const int px = std::max(6, static_cast<int>(std::lround(fontSize * canvasScale)));
    const Texture* t = TextTexture(text, px, bold);
    if (!t) return 0.0f;
    float w = t->w / canvasScale, h = t->h / canvasScale;
    if (maxW > 0 && w > maxW && !leftAligned) {
        h *= maxW / w;
        w = maxW;
    }
    const float x = leftAligned ? at.x : at.x - w * 0.5f;
    glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(x, at.y - h * 0.5f, 0.0f));
    model = glm::scale(model, glm::vec3(w, h, 1.0f));
    glBindTexture(GL_TEXTURE_2D, t->id);
    Uniforms(canvasProj * model, glm::mat3(1.0f), 1, c, false);
    DrawRange(canvasQuad, 0, 6);
    return w;
}

void GlRenderer::Impl::ScissorCanvas(const struct CanvasRect& r) {
    const float sx = viewport.z / Canvas::Width, sy = viewport.w / Canvas::Height;
    const float x0 = viewport.x + r.x * sx, y0 = viewport.y + r.y * sy;
    const float x1 = x0 + r.w * sx, y1 = y0 + r.h * sy;
    glScissor(static_cast<GLint>(std::floor(x0)), static_cast<GLint>(std::floor(screenH - y1)),
              static_cast<GLsizei>(std::ceil(x1 - x0)), static_cast<GLsizei>(std::ceil(y1 - y0)));
}

void GlRenderer::Impl::DrawCanvas(Scene* active, Scene& kept) {
    canvasProj = glm::ortho(0.0f, Canvas::Width, Canvas::Height, 0.0f, -1.0f, 1.0f);
    const glm::vec2 pointer = Canvas::ScreenToCanvas(Input::mousePosition());
    const bool caretOn = (static_cast<int64_t>(Time::time() * 2.0) % 2) == 0;
    Scene* scenes[2] = {active, &kept};
    for (Scene* s : scenes) {
        if (!s) continue;
        for (UIElement* el : s->ActiveComponents<UIElement>()) {
            if (!el->enabled) continue;
            const struct CanvasRect& r = el->rect;
            if (auto* p = dynamic_cast<Panel*>(el)) {
                // A panel over the whole canvas is a backdrop: square, no rim.
                const bool backdrop = r.x <= 0 && r.y <= 0 && r.w >= Canvas::Width && r.h >= Canvas::Height;
                CanvasRect(r, p->color, Lighter(p->color, 0.12f), backdrop ? 0.0f : 10.0f, backdrop ? 0.0f : 1.5f);
            } else if (auto* l = dynamic_cast<Label*>(el)) {
                CanvasText(l->text, l->fontSize, false, l->color, r.Center(), r.w);
            } else if (auto* b = dynamic_cast<Button*>(el)) {
                const bool hover = b->interactable && r.Contains(pointer);
                Color fill = b->interactable ? (hover ? Lighter(b->color, 0.15f) : b->color) : Greyed(b->color);
                Color rim = b->interactable ? Lighter(b->color, 0.45f) : Greyed(Lighter(b->color, 0.3f));
                struct CanvasRect shadow = r;
                shadow.y += 3.0f;
                CanvasRect(shadow, Color(0, 0, 0, 0.35f * fill.w), Color(0, 0, 0, 0), 9.0f, 0.0f);
                CanvasRect(r, fill, rim, 9.0f, 2.0f);
                const Color ink = b->interactable ? Colors::white : Color(0.72f, 0.72f, 0.72f, 0.85f);
                CanvasText(b->label, b->fontSize, true, ink, r.Center(), r.w - 12.0f);
            } else if (auto* f = dynamic_cast<InputField*>(el)) {
                const Color rim = f->focused ? Color(0.25f, 0.55f, 1.0f, 1.0f) : Color(0.55f, 0.57f, 0.6f, 1.0f);
                CanvasRect(r, Color(0.96f, 0.96f, 0.96f, 1.0f), rim, 5.0f, f->focused ? 3.0f : 2.0f);
                // The text starts at the left; a long one slides left so its end stays in view.
                const float pad = 10.0f;
                struct CanvasRect inner{r.x + pad * 0.5f, r.y, r.w - pad, r.h};
                glEnable(GL_SCISSOR_TEST);
                ScissorCanvas(inner);
                const bool empty = f->text.empty();
                const std::string& shown = empty ? f->placeholder : f->text;
                const Color ink = empty ? Color(0.5f, 0.5f, 0.52f, 1.0f) : Color(0.08f, 0.08f, 0.1f, 1.0f);
                const int px = std::max(6, static_cast<int>(std::lround(f->fontSize * canvasScale)));
                const Texture* t = shown.empty() ? nullptr : TextTexture(shown, px, false);
                const float textW = t ? t->w / canvasScale : 0.0f;
                float x = r.x + pad;
                if (!empty && textW > r.w - 2 * pad) x = r.x + r.w - pad - textW;
                if (t) CanvasText(shown, f->fontSize, false, ink, {x, r.y + r.h * 0.5f}, 0.0f, true);
                if (f->focused && caretOn) {
                    const float cx = empty ? r.x + pad : x + textW + 1.0f;
                    struct CanvasRect caret{cx, r.y + r.h * 0.2f, 2.0f, r.h * 0.6f};
                    CanvasRect(caret, Color(0.1f, 0.1f, 0.12f, 1.0f), Color(0, 0, 0, 0), 0.0f, 0.0f);
                }
                // Back to the viewport's clip.
                struct CanvasRect whole{0, 0, Canvas::Width, Canvas::Height};
                ScissorCanvas(whole);
            }
        }
    }
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
    if (!impl_->Build()) return;
    if (!impl_->fonts.Load(impl_->fontError)) {
        // Said once; everything else is still drawn.
        std::fprintf(stderr, "%s\n", impl_->fontError.c_str());
    }
}

GlRenderer::~GlRenderer() {
    for (auto& [key, t] : impl_->textures)
        if (t.id) glDeleteTextures(1, &t.id);
    FreeMesh(impl_->cube);
    FreeMesh(impl_->flat);
    FreeMesh(impl_->canvasQuad);
    if (impl_->program) glDeleteProgram(impl_->program);
}

bool GlRenderer::ok() const { return impl_->error.empty() && impl_->program != 0; }
const std::string& GlRenderer::error() const { return impl_->error; }
bool GlRenderer::hasFont() const { return impl_->fonts.ok(); }
const std::string& GlRenderer::fontError() const { return impl_->fontError; }
size_t GlRenderer::cachedTextures() const { return impl_->textures.size(); }

void GlRenderer::Render() {
    Impl& m = *impl_;
    ++m.frame;
    m.screenW = Screen::width();
    m.screenH = Screen::height();

    // The bars: the whole window black.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, m.screenW, m.screenH);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!ok()) return;

    Engine* e = Engine::Current();
    Camera* cam = Camera::main();
    if (!e || !cam) return;

    m.viewport = cam->PixelRect();
    if (m.viewport.z < 1.0f || m.viewport.w < 1.0f) return;
    const GLint vx = static_cast<GLint>(std::lround(m.viewport.x));
    const GLint vy = static_cast<GLint>(std::lround(m.screenH - m.viewport.y - m.viewport.w));
    const GLsizei vw = static_cast<GLsizei>(std::lround(m.viewport.z));
    const GLsizei vh = static_cast<GLsizei>(std::lround(m.viewport.w));
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    const Color& bg = cam->backgroundColor;
    glClearColor(bg.x, bg.y, bg.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glUseProgram(m.program);
    glUniform1i(m.uTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);

    m.view = cam->ViewMatrix();
    m.viewProj = cam->ProjectionMatrix() * m.view;
    m.canvasScale = m.viewport.w / Canvas::Height;

    m.DrawWorld(e->activeScene(), e->persistentScene());
    m.DrawCanvas(e->activeScene(), e->persistentScene());

    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    m.Evict();
}

} // namespace eng
