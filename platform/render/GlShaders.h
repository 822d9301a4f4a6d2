#pragma once
// The GLES renderer's programs and meshes, and the little GL state it keeps track of.
//
// One small program per kind of drawable, none branching on a uniform (a software renderer
// such as llvmpipe would run every branch for every pixel):
//   Lit    a box's sides or a flat-coloured face: colour times the light (the pool of light on
//          a face per pixel, the rest per vertex);
//   Ground the ground's top: its colour times the light worked out per vertex, on a mesh of
//          rings around the pool of light (see GroundTop);
//   Face   a face with its picture, lit per vertex the same way, its edge smoothed;
//   Fringe a lit strip a pixel wide fading out around a large face (the ground's), smoothing
//          its edge without a per-pixel distance;
//   Tint   a picture times a colour, unlit: text in the world and on the canvas;
//   Shape  a rounded rectangle with a rim and smooth (antialiased) edges, or soft ones: frames,
//          buttons, panels and their shadows;
//   Shadow soft-edged dark rectangles on the ground (their corners rounded by the blur), one under every piece, all in one
//          draw (see DrawShadows);
//   Flat   one colour, nothing else;
//   Copy   a picture over the whole viewport as it is (the table's layer to the window);
//   Backdrop the lit background over the viewport (GlBackdrop.h).
// Each program is compiled the first time it is used, so the menu's first frame builds only
// the menu's few.
#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng::gl {

enum class Kind { Lit, Ground, Face, Fringe, Tint, Shape, Shadow, Flat, Copy, Backdrop, Count };

struct Program {
    GLuint id = 0;
    bool tried = false;
    // Uniform locations (-1 where a program has none).
    GLint mvp = -1, viewProj = -1, model = -1, normalMat = -1, color = -1, color2 = -1, shape = -1, light = -1, spot = -1, pixel = -1, soft = -1, tex = -1;
    // The light's uniforms as last set (a program keeps them from frame to frame).
    mutable bool lightSet = false;
    mutable glm::vec4 spotSet{0.0f};
    mutable float pixelSet = 0.0f;
};

// A mesh in one vertex array: position, normal, texture coordinates.
struct Mesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
};

// A corner of a shadow's quad: where it is in the world, where in the quad (from its centre,
// in world units), and the quad's half width and depth, blur and darkness.
struct ShadowVertex {
    glm::vec3 pos;
    glm::vec2 local;
    glm::vec4 shape;
};

// The unit box's index ranges (in indices).
struct BoxRanges {
    int top = 0, topCount = 0, bottom = 0, bottomCount = 0, sides = 0, sidesCount = 0;
};

class Shaders {
public:
    Shaders() = default;
    ~Shaders(); // with the context current
    Shaders(const Shaders&) = delete;
    Shaders& operator=(const Shaders&) = delete;

    // Builds the meshes and checks that the first program compiles; false with error() set.
    bool Build();
    const std::string& error() const { return error_; }

    // Makes the program current (only when it is not already) and returns it; null when it
    // did not build (error() says why; the drawables of that kind are left out).
    const Program* Use(Kind k);
    // Binds the texture to unit 0 and the mesh, each only when it changes.
    void Bind(GLuint texture);
    void Draw(const Mesh& m, int first, int count);
    // Draws the quads of `shadowCorners` (four corners each, in order round the quad) with the
    // Shadow program, which must be in use, in one draw.
    void DrawShadows();
    std::vector<ShadowVertex> shadowCorners; // refilled every frame, kept to spare allocations
    // The switches of the fixed state, each only when it changes (in a browser every GL call
    // costs a trip through the page's glue and the browser's checks). Every change of these
    // in the renderer goes through here, or the record of them goes stale until the next Reset.
    // `cap`: GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST or GL_POLYGON_OFFSET_FILL are
    // kept track of; any other is switched every time.
    void Enable(GLenum cap, bool on);
    void DepthMask(bool on);
    void FrontFace(GLenum mode);
    // Forgets what is bound and switched (at the start of a frame: others may have touched the state).
    void Reset();
    // The context was lost: every program, mesh and buffer name is let go without being deleted
    // (they died with it); Build() makes them again in the new one.
    void Drop();
    // A texture was made (and unit 0 left with none bound).
    void Unbound() { texture_ = 0; }
    // The unit box's top face cut into rings around its centre, for the pool of light of
    // `radius` (world units) on a box whose top is `extent` wide and deep: the light carried
    // by the vertices changes only along the rings' spokes, so it shows no creases. Made again
    // only when the sizes change; `count` indices.
    const Mesh& GroundTop(glm::vec2 extent, float radius, int& count);

    Mesh box, flat, canvasQuad;
    // The canvas quad in cells, row by row from the bottom left, six indices a cell;
    // `canvasGridCount` indices.
    static constexpr int kCanvasGridCells = 24;
    Mesh canvasGrid;
    int canvasGridCount = 0;
    // The canvas grid's cells that `drawn` marks (kCanvasGridCells^2 of them, row by row from
    // the bottom left) as one mesh, in the grid's order: one draw however the cells lie. Made
    // again only when the marks change; `count` indices.
    const Mesh& GridCells(const std::vector<bool>& drawn, int& count);
    std::vector<bool> gridCellsWanted; // the backdrop's marks, kept to spare allocations
    Mesh fringe; // around the unit box's top face; `fringeCount` indices
    int fringeCount = 0;
    BoxRanges boxRanges;

private:
    std::array<Program, static_cast<size_t>(Kind::Count)> programs_{};
    std::string error_;
    GLuint current_ = 0, texture_ = 0, vao_ = 0;
    std::array<int8_t, 5> caps_{-1, -1, -1, -1, -1}; // -1 unknown, else off/on, in the order of Enable's caps
    int8_t depthMask_ = -1;
    GLenum frontFace_ = 0;
    Mesh groundTop_;
    Mesh gridCells_;
    std::vector<bool> gridCellsDrawn_;
    int gridCellsCount_ = 0;
    Mesh shadows_; // a vertex buffer refilled each frame, its indices for shadowQuads_ quads
    size_t shadowQuads_ = 0;
    int groundTopCount_ = 0;
    glm::vec3 groundTopSize_{0.0f};
    bool reset_ = true;
};

} // namespace eng::gl
