#include "GlShaders.h"
#include "GlBackdrop.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

namespace eng::gl {
namespace {

// What the world's lit programs share: the vertex layout and the light. The boxes are lit per
// vertex: their faces are flat, so the light is the same over a face but for the pool of light
// on the table (uSpot), which over a small face (a card) changes little.
const char* kLighting = R"(
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform vec3 uLight;
uniform vec4 uSpot; // the pool of light: centre x and z, radius, how much darker at its rim
uniform float uPixel; // a pixel's size in world units at a distance of 1
float Shade(vec3 normal, vec2 worldXZ) {
    float diffuse = max(dot(normalize(uNormalMat * normal), uLight), 0.0);
    float fall = smoothstep(0.0, 1.0, length(worldXZ - uSpot.xy) / uSpot.z);
    return (0.58 + 0.42 * diffuse) * (1.06 - uSpot.w * fall);
}
)";

const char* kLitVertex = R"(
uniform mat4 uMVP;
out vec2 vUV;
out float vShade;
out float vPixel;
void main() {
    gl_Position = uMVP * vec4(aPos, 1.0);
    vPixel = uPixel * gl_Position.w;
    vShade = Shade(aNormal, (uModel * vec4(aPos, 1.0)).xz);
    vUV = aUV;
}
)";

// The plain boxes (the ground above all) take the pool of light per pixel: a grid of vertices
// to carry it would cut the ground into triangles smaller than the renderer's tiles, which a
// software renderer fills far more slowly than whole ones.
const char* kPlainLitVertex = R"(
uniform mat4 uMVP;
out float vDiffuse;
out vec2 vWorld;
void main() {
    gl_Position = uMVP * vec4(aPos, 1.0);
    vDiffuse = max(dot(normalize(uNormalMat * aNormal), uLight), 0.0);
    vWorld = (uModel * vec4(aPos, 1.0)).xz;
}
)";

// The ground's top: the whole light per vertex, on the rings of GroundTop.
const char* kGroundVertex = R"(
uniform mat4 uMVP;
out float vShade;
void main() {
    gl_Position = uMVP * vec4(aPos, 1.0);
    vShade = Shade(aNormal, (uModel * vec4(aPos, 1.0)).xz);
}
)";

const char* kGroundFragment = R"(
in float vShade;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(uColor.rgb * vShade, uColor.a);
}
)";

// The fringe: the top face's edge (aUV.x = 1) and, a pixel and a half further out, the same
// points pushed outward along aNormal (aUV.x = 0), lit as the top face is.
const char* kFringeVertex = R"(
uniform mat4 uViewProj;
out float vShade;
out float vAlpha;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vec3 out3 = mat3(uModel) * aNormal;
    float len = length(out3);
    w.xyz += out3 / max(len, 1e-6) * step(1e-6, len) * uPixel * (uViewProj * w).w * 1.5;
    gl_Position = uViewProj * w;
    vShade = Shade(vec3(0.0, 1.0, 0.0), w.xz);
    vAlpha = aUV.x;
}
)";

const char* kFringeFragment = R"(
in float vShade;
in float vAlpha;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(uColor.rgb * vShade, uColor.a * vAlpha);
}
)";

const char* kPlainVertex = R"(
uniform mat4 uMVP;
out vec2 vUV;
void main() {
    gl_Position = uMVP * vec4(aPos, 1.0);
    vUV = aUV;
}
)";

// The shape program's: a pixel's size in the quad's units from the distance (w), as the lit
// faces do, so the edge needs no fwidth().
const char* kShapeVertex = R"(
uniform mat4 uMVP;
uniform float uPixel; // a pixel's size in the quad's units at w = 1
out vec2 vUV;
out float vPixel;
void main() {
    gl_Position = uMVP * vec4(aPos, 1.0);
    vPixel = uPixel * gl_Position.w;
    vUV = aUV;
}
)";

// The signed distance from p to a rounded rectangle centred on the origin (< 0 inside), for
// the programs that smooth their edges (glShaderSource joins the pieces).
const char* kRoundedBox = R"(
float RoundedBox(vec2 p, vec2 halfSize, float radius) {
    float r = min(radius, min(halfSize.x, halfSize.y));
    vec2 q = abs(p) - (halfSize - vec2(r));
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
)";

const char* kLitFragment = R"(
in highp float vDiffuse;
in highp vec2 vWorld;
uniform vec4 uColor;
uniform highp vec4 uSpot;
out vec4 fragColor;
void main() {
    float fall = smoothstep(0.0, 1.0, length(vWorld - uSpot.xy) / uSpot.z);
    fragColor = vec4(uColor.rgb * (0.58 + 0.42 * vDiffuse) * (1.06 - uSpot.w * fall), uColor.a);
}
)";

// A face with its picture, its straight edges smoothed over about one pixel (uShape: the
// face's width and depth in its own units), its rounded corners in the picture's alpha (see
// Textures::Face): a rounded-box distance per pixel cost llvmpipe a few tenths of a
// millisecond a frame more. The pixel's size comes from the vertices' distance, not from
// fwidth(), which on a software renderer costs several times the rest.
const char* kFaceFragment = R"(
in vec2 vUV;
in float vShade;
in float vPixel;
uniform vec4 uColor;
uniform vec4 uShape;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec2 e = clamp(0.5 + (0.5 - abs(vUV - 0.5)) * uShape.xy / vPixel, 0.0, 1.0);
    vec4 picture = texture(uTex, vUV);
    fragColor = vec4(picture.rgb * vShade, uColor.a * picture.a * e.x * e.y);
}
)";

const char* kTintFragment = R"(
in vec2 vUV;
uniform vec4 uColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = uColor * texture(uTex, vUV);
}
)";

// uShape: width, height, corner radius, rim width, in the quad's own units. The edge is
// smoothed over one pixel, so no multisampling is needed;
// the interface's soft shadows are drawn with it too, so the menu needs one program fewer.
const char* kShapeFragment = R"(
in vec2 vUV;
in float vPixel;
uniform vec4 uColor;
uniform vec4 uColor2;
uniform vec4 uShape;
uniform float uSoft; // a soft shadow's blur: the shape is the quad less it on every side
out vec4 fragColor;
void main() {
    float d = RoundedBox(vUV * uShape.xy - uShape.xy * 0.5, uShape.xy * 0.5 - vec2(uSoft), uShape.z);
    float aa = max(vPixel, max(2.0 * uSoft, 1e-5));
    float inside = clamp(0.5 - d / aa, 0.0, 1.0);
    float rim = clamp(0.5 + (d + uShape.w) / aa, 0.0, 1.0) * step(1e-4, uShape.w);
    vec4 c = mix(uColor, uColor2, rim);
    fragColor = vec4(c.rgb, c.a * inside);
}
)";

// The shadows, many in one draw: each corner carries its quad's size, blur and darkness.
const char* kShadowVertex = R"(
layout(location = 1) in vec4 aShape;
uniform mat4 uMVP;
out vec2 vLocal;
flat out vec4 vShape;
void main() {
    gl_Position = uMVP * vec4(aPos, 1.0);
    vLocal = aUV; // the corner's place in its quad
    vShape = aShape;
}
)";

// vShape: the quad's half width and half depth, the blur, the darkness (alpha). A blurred
// rectangle is the product of its blurred edges, one along each axis, each fading out over
// twice the blur; the corners come out rounded by the blur itself. (A rounded-box distance
// per pixel cost llvmpipe about a millisecond a frame more for the same picture.)
const char* kShadowFragment = R"(
in vec2 vLocal;
flat in vec4 vShape;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    vec2 t = clamp((vShape.xy - abs(vLocal)) / (2.0 * vShape.z), 0.0, 1.0);
    t = t * t * (3.0 - 2.0 * t);
    fragColor = vec4(uColor.rgb, vShape.w * t.x * t.y);
}
)";

const char* kFlatFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = uColor;
}
)";

// The unit canvas quad spread over the viewport, its picture fetched texel for texel.
const char* kCopyVertex = R"(
out vec2 vUV;
void main() {
    gl_Position = vec4(aPos.xy * 2.0 - 1.0, 0.0, 1.0);
    vUV = aUV;
}
)";

// A plain fetch, so that a software renderer can take its fast path for a picture copied
// unchanged (llvmpipe's does about a memory copy's work).
const char* kCopyFragment = R"(
in vec2 vUV;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUV);
}
)";

// What every vertex shader begins with (the box's and the quads' vertex layout; a program
// adds its own attributes at location 1) and every fragment shader: glShaderSource joins
// them to the pieces below.
const char* kVertexHead = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUV;
)";
const char* kFragmentHead = R"(#version 300 es
precision mediump float;
)";

struct Source {
    const char* vertex;
    const char* fragment;
    const char* prelude = nullptr;       // put before the fragment shader
    const char* vertexPrelude = nullptr; // put before the vertex shader
};

Source SourceOf(Kind k) {
    switch (k) {
    case Kind::Lit: return {kPlainLitVertex, kLitFragment, nullptr, kLighting};
    case Kind::Ground: return {kGroundVertex, kGroundFragment, nullptr, kLighting};
    case Kind::Face: return {kLitVertex, kFaceFragment, nullptr, kLighting};
    case Kind::Tint: return {kPlainVertex, kTintFragment};
    case Kind::Shape: return {kShapeVertex, kShapeFragment, kRoundedBox};
    case Kind::Shadow: return {kShadowVertex, kShadowFragment};
    case Kind::Fringe: return {kFringeVertex, kFringeFragment, nullptr, kLighting};
    case Kind::Copy: return {kCopyVertex, kCopyFragment};
    case Kind::Backdrop: return {kBackdropVertex, kBackdropFragment};
    default: return {kPlainVertex, kFlatFragment};
    }
}

const char* NameOf(Kind k) {
    switch (k) {
    case Kind::Lit: return "lit";
    case Kind::Ground: return "ground";
    case Kind::Face: return "face";
    case Kind::Tint: return "tint";
    case Kind::Shape: return "shape";
    case Kind::Shadow: return "shadow";
    case Kind::Fringe: return "fringe";
    case Kind::Copy: return "copy";
    case Kind::Backdrop: return "backdrop";
    default: return "flat";
    }
}

GLuint Compile(GLenum kind, const char* src, std::string& error, const char* prelude = nullptr) {
    GLuint s = glCreateShader(kind);
    const char* parts[3] = {kind == GL_VERTEX_SHADER ? kVertexHead : kFragmentHead, prelude ? prelude : "", src};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader did not compile: ") + log;
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

bool Link(Kind k, Program& p, std::string& error) {
    const Source src = SourceOf(k);
    GLuint vs = Compile(GL_VERTEX_SHADER, src.vertex, error, src.vertexPrelude);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, src.fragment, error, src.prelude);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error = std::string("the ") + NameOf(k) + " shader program did not link: " + log;
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        glDeleteProgram(p.id);
        p.id = 0;
        return false;
    }
    p.mvp = glGetUniformLocation(p.id, "uMVP");
    p.model = glGetUniformLocation(p.id, "uModel");
    p.viewProj = glGetUniformLocation(p.id, "uViewProj");
    p.normalMat = glGetUniformLocation(p.id, "uNormalMat");
    p.color = glGetUniformLocation(p.id, "uColor");
    p.color2 = glGetUniformLocation(p.id, "uColor2");
    p.shape = glGetUniformLocation(p.id, "uShape");
    p.light = glGetUniformLocation(p.id, "uLight");
    p.spot = glGetUniformLocation(p.id, "uSpot");
    p.pixel = glGetUniformLocation(p.id, "uPixel");
    p.soft = glGetUniformLocation(p.id, "uSoft");
    p.tex = glGetUniformLocation(p.id, "uTex");
    glUseProgram(p.id);
    if (p.tex >= 0) glUniform1i(p.tex, 0);
    return true;
}

struct Vertex {
    float px, py, pz, nx, ny, nz, u, v;
};

struct Builder {
    std::vector<Vertex> v;
    std::vector<uint16_t> idx;

    // A quad p0..p3 (texture corners uv0..uv3) cut into n x n cells, its triangles wound
    // counter-clockwise seen from the side its normal points to (the front, which is kept
    // when back faces are culled).
    void Quad(const glm::vec3 (&p)[4], const glm::vec3& n, int cells = 1) {
        const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const auto base = static_cast<uint16_t>(v.size());
        for (int j = 0; j <= cells; ++j)
            for (int i = 0; i <= cells; ++i) {
                const float s = static_cast<float>(i) / cells, t = static_cast<float>(j) / cells;
                const glm::vec3 q = p[0] + s * (p[1] - p[0]) + t * (p[3] - p[0]);
                const glm::vec2 w = uv[0] + s * (uv[1] - uv[0]) + t * (uv[3] - uv[0]);
                v.push_back({q.x, q.y, q.z, n.x, n.y, n.z, w.x, w.y});
            }
        const bool ccw = glm::dot(glm::cross(p[1] - p[0], p[3] - p[0]), n) > 0.0f;
        auto at = [&](int i, int j) { return static_cast<uint16_t>(base + j * (cells + 1) + i); };
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i) {
                const uint16_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
                const uint16_t front[6] = {a, b, c, a, c, d}, back[6] = {a, c, b, a, d, c};
                for (uint16_t k : ccw ? front : back) idx.push_back(k);
            }
    }

    Mesh Upload() const {
        Mesh m;
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint16_t)), idx.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(6 * sizeof(float)));
        glBindVertexArray(0);
        return m;
    }
};

// A unit box. The top face's picture reads with its top edge toward local -Z and left toward
// -X; the bottom face's picture is laid so that it reads the same way once the box has turned
// 180 degrees about its Z axis (turned over).
Mesh MakeBox(BoxRanges& r) {
    Builder b;
    const float h = 0.5f;
    b.Quad({{-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}}, {0, 1, 0});
    r.top = 0;
    r.topCount = static_cast<int>(b.idx.size());
    b.Quad({{h, -h, -h}, {-h, -h, -h}, {-h, -h, h}, {h, -h, h}}, {0, -1, 0});
    r.bottom = r.topCount;
    r.bottomCount = static_cast<int>(b.idx.size()) - r.bottom;
    r.sides = static_cast<int>(b.idx.size());
    b.Quad({{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}}, {1, 0, 0});
    b.Quad({{-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}}, {-1, 0, 0});
    b.Quad({{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}, {0, 0, 1});
    b.Quad({{h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}}, {0, 0, -1});
    r.sidesCount = static_cast<int>(b.idx.size()) - r.sides;
    return b.Upload();
}

// A unit square in the XZ plane seen from +Y, picture top toward -Z (sprites, 3D text, shadows).
Mesh MakeFlatQuad() {
    Builder b;
    b.Quad({{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}}, {0, 1, 0});
    return b.Upload();
}

// A unit square from (0, 0) to (1, 1) in XY, for the canvas (y grows downward there).
Mesh MakeCanvasQuad() {
    Builder b;
    b.Quad({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0, 1});
    return b.Upload();
}

// The unit canvas quad cut into cells, for what is worked out per vertex over the viewport;
// with `drawn`, only the cells it marks (six indices each).
Mesh MakeCanvasGrid(int cells, int& count, const std::vector<bool>* drawn = nullptr) {
    Builder b;
    b.Quad({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0, 1}, cells);
    if (drawn) {
        std::vector<uint16_t> kept;
        for (size_t c = 0; c < drawn->size() && 6 * c + 6 <= b.idx.size(); ++c)
            if ((*drawn)[c]) kept.insert(kept.end(), b.idx.begin() + static_cast<std::ptrdiff_t>(6 * c),
                                         b.idx.begin() + static_cast<std::ptrdiff_t>(6 * c + 6));
        b.idx = std::move(kept);
    }
    count = static_cast<int>(b.idx.size());
    return b.Upload();
}

// Around the unit box's top face: for each edge a strip from the edge out, its outer corners
// pushed out along the edge too, so that the strips meet at the corners.
Mesh MakeFringe(int& count) {
    Builder b;
    const float h = 0.5f;
    const glm::vec3 c[4] = {{-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 a = c[i], e = c[(i + 1) % 4];
        const glm::vec3 along = glm::normalize(e - a);
        const glm::vec3 out = glm::normalize(glm::cross(along, glm::vec3(0, 1, 0)));
        const auto base = static_cast<uint16_t>(b.v.size());
        const glm::vec3 outA = out - along, outE = out + along;
        b.v.push_back({a.x, a.y, a.z, 0, 0, 0, 1, 0});
        b.v.push_back({e.x, e.y, e.z, 0, 0, 0, 1, 0});
        b.v.push_back({e.x, e.y, e.z, outE.x, outE.y, outE.z, 0, 0});
        b.v.push_back({a.x, a.y, a.z, outA.x, outA.y, outA.z, 0, 0});
        for (uint16_t k : {0, 1, 2, 0, 2, 3}) b.idx.push_back(static_cast<uint16_t>(base + k));
    }
    count = static_cast<int>(b.idx.size());
    return b.Upload();
}

// The unit box's top face (y = 0.5, x and z from -0.5 to 0.5) cut into rings around its centre:
// `rings` rings out to the pool of light's radius (in local units its semi-axes are `reach`),
// one more far enough out to take in the corners, each ring `spokes` straight pieces; every
// cell clipped to the face and cut into a fan of triangles.
Mesh MakeGroundTop(glm::vec2 reach, int rings, int spokes, int& count) {
    Builder b;
    const float pi = 3.14159265f;
    const float corner = glm::length(glm::vec2(0.5f) / reach); // the corners' distance, in pool radii
    auto radius = [&](int k) { return k <= rings ? float(k) / rings : std::max(corner / std::cos(pi / spokes) * 1.01f, 1.01f); };
    auto at = [&](int k, int s) {
        const float a = 2.0f * pi * float(s % spokes) / spokes;
        return radius(k) * glm::vec2(std::cos(a), std::sin(a)) * reach;
    };
    for (int k = 0; k <= rings; ++k)
        for (int s = 0; s < spokes; ++s) {
            std::vector<glm::vec2> cell;
            if (k == 0) cell = {glm::vec2(0.0f), at(1, s), at(1, s + 1)};
            else cell = {at(k, s), at(k + 1, s), at(k + 1, s + 1), at(k, s + 1)};
            // Clipped to |x| <= 0.5 and |z| <= 0.5, one side at a time.
            for (int side = 0; side < 4 && !cell.empty(); ++side) {
                const int axis = side / 2;
                const float sign = side % 2 ? -1.0f : 1.0f;
                auto inside = [&](const glm::vec2& p) { return sign * p[axis] <= 0.5f; };
                std::vector<glm::vec2> kept;
                for (size_t i = 0; i < cell.size(); ++i) {
                    const glm::vec2 p = cell[i], q = cell[(i + 1) % cell.size()];
                    if (inside(p)) kept.push_back(p);
                    if (inside(p) != inside(q)) {
                        const float t = (0.5f * sign - p[axis]) / (q[axis] - p[axis]);
                        kept.push_back(p + t * (q - p));
                    }
                }
                cell = std::move(kept);
            }
            if (cell.size() < 3) continue;
            const auto base = static_cast<uint16_t>(b.v.size());
            for (const glm::vec2& p : cell) b.v.push_back({p.x, 0.5f, p.y, 0, 1, 0, p.x + 0.5f, p.y + 0.5f});
            // Counter-clockwise seen from +Y: the cells go round from +X toward +Z, which seen
            // from above is clockwise, so the fan takes them the other way round.
            for (size_t i = 1; i + 1 < cell.size(); ++i)
                for (size_t j : {size_t(0), i + 1, i}) b.idx.push_back(static_cast<uint16_t>(base + j));
        }
    count = static_cast<int>(b.idx.size());
    return b.Upload();
}

void Free(Mesh& m) {
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    m = {};
}

} // namespace

Shaders::~Shaders() {
    Free(box);
    Free(flat);
    Free(canvasQuad);
    Free(canvasGrid);
    Free(fringe);
    Free(groundTop_);
    Free(gridCells_);
    Free(shadows_);
    for (Program& p : programs_)
        if (p.id) glDeleteProgram(p.id);
}

bool Shaders::Build() {
    box = MakeBox(boxRanges);
    flat = MakeFlatQuad();
    canvasQuad = MakeCanvasQuad();
    canvasGrid = MakeCanvasGrid(kCanvasGridCells, canvasGridCount);
    fringe = MakeFringe(fringeCount);
    return Use(Kind::Flat) != nullptr;
}

const Program* Shaders::Use(Kind k) {
    Program& p = programs_[static_cast<size_t>(k)];
    if (!p.tried) {
        p.tried = true;
        std::string why;
        if (!Link(k, p, why)) {
            // Said once; what this program draws is left out, the rest is drawn.
            std::fprintf(stderr, "%s; what it draws is left out\n", why.c_str());
            if (error_.empty()) error_ = why;
        }
        current_ = p.id;
    }
    if (!p.id) return nullptr;
    if (reset_ || current_ != p.id) {
        glUseProgram(p.id);
        current_ = p.id;
    }
    reset_ = false;
    return &p;
}

void Shaders::Bind(GLuint texture) {
    if (texture != texture_) {
        glBindTexture(GL_TEXTURE_2D, texture);
        texture_ = texture;
    }
}

void Shaders::Draw(const Mesh& m, int first, int count) {
    if (m.vao != vao_) {
        glBindVertexArray(m.vao);
        vao_ = m.vao;
    }
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, reinterpret_cast<void*>(first * sizeof(uint16_t)));
}

const Mesh& Shaders::GroundTop(glm::vec2 extent, float radius, int& count) {
    const glm::vec3 size(extent, radius);
    if (!groundTop_.vao || size != groundTopSize_) {
        Free(groundTop_);
        vao_ = 0;
        // Six rings: the light between two of them is a straight line, within half a step of
        // 8-bit colour of the pool's curve; 24 spokes keep the rings round to well under that.
        groundTop_ = MakeGroundTop(glm::vec2(radius) / glm::max(extent, glm::vec2(1e-4f)), 6, 24, groundTopCount_);
        groundTopSize_ = size;
    }
    count = groundTopCount_;
    return groundTop_;
}

const Mesh& Shaders::GridCells(const std::vector<bool>& drawn, int& count) {
    if (!gridCells_.vao || drawn != gridCellsDrawn_) {
        Free(gridCells_);
        vao_ = 0;
        gridCells_ = MakeCanvasGrid(kCanvasGridCells, gridCellsCount_, &drawn);
        gridCellsDrawn_ = drawn;
    }
    count = gridCellsCount_;
    return gridCells_;
}

void Shaders::DrawShadows() {
    const std::vector<ShadowVertex>& corners = shadowCorners;
    const size_t quads = std::min<size_t>(corners.size() / 4, 16383); // 16-bit indices
    if (!quads) return;
    if (!shadows_.vao) {
        glGenVertexArrays(1, &shadows_.vao);
        glBindVertexArray(shadows_.vao);
        glGenBuffers(1, &shadows_.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, shadows_.vbo);
        glGenBuffers(1, &shadows_.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shadows_.ibo);
        const auto stride = static_cast<GLsizei>(sizeof(ShadowVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ShadowVertex, pos)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ShadowVertex, shape)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ShadowVertex, local)));
    } else if (vao_ != shadows_.vao) {
        glBindVertexArray(shadows_.vao);
        glBindBuffer(GL_ARRAY_BUFFER, shadows_.vbo);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, shadows_.vbo);
    }
    vao_ = shadows_.vao;
    if (quads > shadowQuads_) {
        shadowQuads_ = std::max<size_t>(quads, 2 * shadowQuads_);
        shadowQuads_ = std::min<size_t>(shadowQuads_, 16383);
        std::vector<uint16_t> idx;
        for (size_t q = 0; q < shadowQuads_; ++q)
            for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(static_cast<uint16_t>(4 * q + k));
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint16_t)), idx.data(), GL_STATIC_DRAW);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(4 * quads * sizeof(ShadowVertex)), corners.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(6 * quads), GL_UNSIGNED_SHORT, nullptr);
}

void Shaders::Reset() {
    reset_ = true;
    texture_ = 0;
    vao_ = 0;
    caps_.fill(-1);
    depthMask_ = -1;
    frontFace_ = 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
}

void Shaders::Enable(GLenum cap, bool on) {
    size_t i = 0;
    switch (cap) {
    case GL_BLEND: i = 0; break;
    case GL_DEPTH_TEST: i = 1; break;
    case GL_CULL_FACE: i = 2; break;
    case GL_SCISSOR_TEST: i = 3; break;
    case GL_POLYGON_OFFSET_FILL: i = 4; break;
    default: // not kept track of: switched every time
        if (on) glEnable(cap);
        else glDisable(cap);
        return;
    }
    if (caps_[i] == static_cast<int8_t>(on)) return;
    caps_[i] = static_cast<int8_t>(on);
    if (on) glEnable(cap);
    else glDisable(cap);
}

void Shaders::DepthMask(bool on) {
    if (depthMask_ == static_cast<int8_t>(on)) return;
    depthMask_ = static_cast<int8_t>(on);
    glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void Shaders::FrontFace(GLenum mode) {
    if (frontFace_ == mode) return;
    frontFace_ = mode;
    glFrontFace(mode);
}

void Shaders::Drop() {
    box = flat = canvasQuad = canvasGrid = fringe = groundTop_ = gridCells_ = shadows_ = Mesh{};
    gridCellsDrawn_.clear();
    shadowQuads_ = 0;
    groundTopSize_ = glm::vec3(0.0f);
    programs_ = {};
    error_.clear();
    current_ = texture_ = vao_ = 0;
    reset_ = true;
}

} // namespace eng::gl
