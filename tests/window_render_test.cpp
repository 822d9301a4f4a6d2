// The GLES renderer, drawing into SDL's offscreen window (EGL, no display needed) and read
// back pixel by pixel: the bars and the viewport, box faces and their pictures the right way
// round on both faces, highlight colours, the interface on the viewport, a missing font.
#if GAME_HAS_WINDOW

#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <SDL.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/app/Window.h"
#include "platform/render/GlRenderer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/screen/Screen.h"
#include "platform/ui/UI.h"

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// One frame of a scene drawn into a 640 x 480 offscreen window, read back.
class Picture {
public:
    static constexpr int W = 640, H = 480;

    explicit Picture(std::function<void(eng::Scene&)> build) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        eng::WindowSettings ws;
        ws.width = W;
        ws.height = H;
        ws.vsync = false;
        std::string error;
        window = eng::Window::Open(ws, error);
        if (!window) {
            skipReason = "no offscreen GLES context here (" + error + ")";
            return;
        }
        renderer = std::make_unique<eng::GlRenderer>();
        engine = std::make_unique<eng::Engine>();
        engine->RegisterScene("Picture", std::move(build));
        engine->LoadSceneNow("Picture");
    }
    ~Picture() {
        engine.reset();
        renderer.reset();
        window.reset();
        unsetenv("SDL_VIDEODRIVER");
        eng::Screen::SetSize(1280, 720);
    }

    void Draw(eng::Renderer* with = nullptr) {
        engine->SetRenderer(with ? with : renderer.get());
        engine->Frame(1.0 / 60.0);
        pixels.assign(static_cast<size_t>(W) * H * 4, 0);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    // x, y in window pixels from the top-left corner.
    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(H - 1 - y) * W + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // Pixels in [x0, x1) x [y0, y1) for which pred holds.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& pred) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (pred(At(x, y))) ++n;
        return n;
    }
    // Where a world point shows, in window pixels.
    glm::vec2 Show(const glm::vec3& p) const {
        glm::vec3 s = eng::Camera::main()->WorldToScreenPoint(p);
        return {s.x, s.y};
    }

    std::string skipReason;
    std::unique_ptr<eng::Window> window;
    std::unique_ptr<eng::GlRenderer> renderer;
    std::unique_ptr<eng::Engine> engine;
    std::vector<unsigned char> pixels;
};

bool Dark(Rgb c) { return c.r < 90 && c.g < 90 && c.b < 90; }
bool Light(Rgb c) { return c.r > 190 && c.g > 190 && c.b > 190; }

const eng::Color kBackground{0.2f, 0.3f, 0.4f, 1.0f};

// A camera looking straight down at the table (screen up is world -Z). Its picture is a band
// of the 640 x 480 window from y = 48 to y = 384 (rect y counts from the bottom): a bar of
// 48 pixels above and one of 96 below, so a picture upside down in the window shows.
constexpr int kViewTop = 48, kViewBottom = 384;
void AddTopCamera(eng::Scene& s) {
    eng::GameObject* cam = s.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.localPosition = {0.0f, 10.0f, 0.0f};
    cam->transform.localEulerAngles = {-90.0f, 0.0f, 0.0f};
    auto* c = cam->AddComponent<eng::Camera>();
    c->fieldOfView = 40.0f;
    c->backgroundColor = kBackground;
    c->rect = {0.0f, 0.2f, 1.0f, 0.7f};
}

// The camera's background lit: `edge` at the corners, the camera's colour under the light at
// `glow` (viewport fractions from the top left).
void LightTheRoom(const eng::Color& edge, glm::vec2 glow) {
    auto* c = eng::GameObject::Find("Main Camera")->GetComponent<eng::Camera>();
    c->backgroundEdge = edge;
    c->backgroundGlow = glow;
}

// A plain ground under the pieces, its top at y = 0.
eng::GameObject* AddGround(eng::Scene& s, const glm::vec2& size, const eng::Color& color) {
    eng::GameObject* ground = s.CreateObject("Ground");
    ground->transform.localPosition = {0.0f, -0.1f, 0.0f};
    auto* m = ground->AddComponent<eng::MeshRenderer>();
    m->size = {size.x, 0.2f, size.y};
    m->color = m->top.color = m->bottom.color = color;
    return ground;
}

// A green button without a label, taking taps or greyed.
void AddButton(eng::Scene& s, const char* name, eng::CanvasRect r, bool interactable) {
    auto* b = s.CreateObject(name)->AddComponent<eng::Button>();
    b->rect = r;
    b->label = "";
    b->color = {0.1f, 0.7f, 0.2f, 1.0f};
    b->interactable = interactable;
}

// A card 1.6 wide and 2.2 deep whose face shows "7", either as its top face lying flat or as
// its bottom face on a card turned 180 degrees about Z (a face-down card flipped over).
eng::GameObject* AddCard(eng::Scene& s, const std::string& name, const glm::vec3& at, bool faceOnBottom) {
    eng::GameObject* o = s.CreateObject(name);
    o->transform.localPosition = at;
    if (faceOnBottom) o->transform.localEulerAngles = {0.0f, 0.0f, 180.0f};
    auto* m = o->AddComponent<eng::MeshRenderer>();
    m->size = {1.6f, 0.04f, 2.2f};
    eng::BoxFace face;
    face.color = {0.97f, 0.97f, 0.95f, 1.0f};
    face.text = "7";
    face.textColor = {0.05f, 0.05f, 0.08f, 1.0f};
    eng::BoxFace back;
    back.color = {0.15f, 0.22f, 0.6f, 1.0f};
    back.pattern = true;
    m->top = faceOnBottom ? back : face;
    m->bottom = faceOnBottom ? face : back;
    return o;
}

TEST(WindowRender, BarsViewportFacesAndHighlightsLandWhereTheCameraShowsThem) {
    Picture p([](eng::Scene& s) {
        AddTopCamera(s);
        AddCard(s, "TopFace", {-2.2f, 0.0f, 0.0f}, false);
        AddCard(s, "FlippedOver", {0.0f, 0.0f, 0.0f}, true);
        // A face-down card: its back up.
        eng::GameObject* down = AddCard(s, "FaceDown", {2.2f, 0.0f, 0.0f}, false);
        down->transform.localEulerAngles = {0.0f, 0.0f, 180.0f};
        // Highlights: white and red frames beside the cards.
        for (int i = 0; i < 2; ++i) {
            eng::GameObject* h = s.CreateObject(i ? "Red" : "White");
            h->transform.localPosition = {i ? 2.2f : -2.2f, 0.0f, 2.3f};
            auto* sp = h->AddComponent<eng::SpriteRenderer>();
            sp->size = {1.6f, 1.0f};
            sp->color = i ? eng::Colors::red : eng::Colors::white;
        }
    });
    if (!p.skipReason.empty()) GTEST_SKIP() << p.skipReason;
    ASSERT_TRUE(p.renderer->ok()) << p.renderer->error();
    ASSERT_TRUE(p.renderer->hasFont()) << p.renderer->fontError();
    p.Draw();

    // Bars black, the viewport in the camera's background colour.
    for (int y : {2, kViewTop - 2, kViewBottom + 2, 477}) {
        Rgb c = p.At(320, y);
        EXPECT_TRUE(c.r == 0 && c.g == 0 && c.b == 0) << "bar pixel at y " << y << ": " << c.r << "," << c.g << "," << c.b;
    }
    Rgb bg = p.At(20, kViewTop + 4);
    Rgb nearBottom = p.At(20, kViewBottom - 4);
    EXPECT_EQ(nearBottom.b, bg.b);
    EXPECT_NEAR(bg.r, 51, 2);
    EXPECT_NEAR(bg.g, 77, 2);
    EXPECT_NEAR(bg.b, 102, 2);

    // Each face-up card: light, with the big value in the middle and the small copy in the
    // top-left corner (and, turned, the bottom-right), never in the other two corners. A
    // mirrored or turned picture puts the corner values elsewhere.
    for (const char* name : {"TopFace", "FlippedOver"}) {
        SCOPED_TRACE(name);
        const glm::vec3 c = eng::GameObject::Find(name)->transform.position();
        const glm::vec2 tl = p.Show(c + glm::vec3(-0.8f, 0.02f, -1.1f)), br = p.Show(c + glm::vec3(0.8f, 0.02f, 1.1f));
        const int x0 = static_cast<int>(tl.x) + 3, y0 = static_cast<int>(tl.y) + 3;
        const int x1 = static_cast<int>(br.x) - 3, y1 = static_cast<int>(br.y) - 3;
        const int w = x1 - x0, h = y1 - y0;
        ASSERT_GT(w, 40);
        ASSERT_GT(h, 60);
        EXPECT_GT(p.Count(x0, y0, x1, y1, Light), w * h / 2) << "a light face";
        const int cw = w / 4, ch = h / 6;
        const int topLeft = p.Count(x0, y0, x0 + cw, y0 + ch, Dark);
        const int topRight = p.Count(x1 - cw, y0, x1, y0 + ch, Dark);
        const int bottomLeft = p.Count(x0, y1 - ch, x0 + cw, y1, Dark);
        const int bottomRight = p.Count(x1 - cw, y1 - ch, x1, y1, Dark);
        EXPECT_GT(topLeft, 10);
        EXPECT_GT(bottomRight, 10);
        EXPECT_LT(topRight, topLeft / 4);
        EXPECT_LT(bottomLeft, bottomRight / 4);
        EXPECT_GT(p.Count(x0 + w / 4, y0 + h / 4, x1 - w / 4, y1 - h / 4, Dark), 100) << "the big value";
    }

    // The face-down card shows its blue back.
    const glm::vec2 back = p.Show({2.2f, 0.02f, 0.0f});
    EXPECT_GT(p.Count(static_cast<int>(back.x) - 10, static_cast<int>(back.y) - 10, static_cast<int>(back.x) + 10,
                      static_cast<int>(back.y) + 10, [](Rgb c) { return c.b > c.r + 40; }),
              300);

    // Highlight frames: their rims in their own colour.
    const glm::vec2 white = p.Show({-2.2f, 0.0f, 2.3f - 0.48f}), red = p.Show({2.2f, 0.0f, 2.3f - 0.48f});
    Rgb w = p.At(static_cast<int>(white.x), static_cast<int>(white.y));
    Rgb r = p.At(static_cast<int>(red.x), static_cast<int>(red.y));
    EXPECT_TRUE(w.r > 200 && w.g > 200 && w.b > 200) << w.r << "," << w.g << "," << w.b;
    EXPECT_TRUE(r.r > 200 && r.g < 60 && r.b < 60) << r.r << "," << r.g << "," << r.b;
}

// A lit background: the camera's colour under its light (a quarter across the viewport, a
// third down), darkening toward every corner, all the way to the edge colour at the farthest;
// the bars stay black. (A light placed from the wrong end, or the fall-off measured in the
// wrong units, moves the bright spot or stops the fade short of the corner.)
TEST(WindowRender, ALitBackgroundIsBrightUnderItsLightAndDarkensToTheFarthestCorner) {
    const eng::Color edge{0.02f, 0.04f, 0.06f, 1.0f};
    Picture p([&](eng::Scene& s) {
        AddTopCamera(s);
        LightTheRoom(edge, {0.25f, 0.33f});
    });
    if (!p.skipReason.empty()) GTEST_SKIP() << p.skipReason;
    p.Draw();
    const int h = kViewBottom - kViewTop;
    const glm::ivec2 light{Picture::W / 4, kViewTop + h / 3}, corner{Picture::W - 1, kViewBottom - 1};
    const Rgb under = p.At(light.x, light.y), far = p.At(corner.x, corner.y);
    EXPECT_NEAR(under.r, 51, 2);
    EXPECT_NEAR(under.g, 77, 2);
    EXPECT_NEAR(under.b, 102, 2);
    EXPECT_NEAR(far.r, 5, 2);
    EXPECT_NEAR(far.g, 10, 2);
    EXPECT_NEAR(far.b, 15, 2);
    // Darker at every step from the light toward that corner, and darker too in the others.
    int last = under.b;
    for (int i = 2; i <= 5; ++i) { // (flat just round the light)
        const glm::ivec2 at = light + (corner - light) * i / 8;
        const int blue = p.At(at.x, at.y).b;
        EXPECT_LT(blue, last) << "step " << i;
        last = blue;
    }
    EXPECT_LT(p.At(0, kViewTop).b, under.b - 10);
    EXPECT_LT(p.At(0, kViewBottom - 1).b, under.b - 10);
    for (int y : {2, kViewTop - 1, kViewBottom, 477}) {
        const Rgb c = p.At(light.x, y);
        EXPECT_TRUE(c.r == 0 && c.g == 0 && c.b == 0) << "bar pixel at y " << y;
    }
}

// The lit background leaves out what the ground's plain top covers whole (drawn over it), and
// only that: round the ground's edge the lit background shows, never the bare clear colour,
// and the ground shows inside its edge.
TEST(WindowRender, TheLitBackgroundMeetsTheGroundsEdgeWithoutASeam) {
    Picture p([](eng::Scene& s) {
        AddTopCamera(s);
        LightTheRoom({0.02f, 0.04f, 0.06f, 1.0f}, {0.0f, 0.0f});
        AddGround(s, {6.0f, 3.0f}, {0.15f, 0.75f, 0.25f, 1.0f})->transform.localEulerAngles = {0.0f, 20.0f, 0.0f}; // its edges across the cells
        AddCard(s, "Card", {0.0f, 0.02f, 0.0f}, false)->transform.localScale = glm::vec3(0.5f); // (a ground is under pieces)
    });
    if (!p.skipReason.empty()) GTEST_SKIP() << p.skipReason;
    p.Draw();
    const eng::Transform& g = eng::GameObject::Find("Ground")->transform;
    // The lit background: not the bare clear colour (51, 77, 102, only at the viewport's
    // corner under the light), not the ground.
    const auto backdrop = [](Rgb c) { return c.g < 100 && !(std::abs(c.g - 77) <= 3 && std::abs(c.b - 102) <= 3); };
    const auto felt = [](Rgb c) { return c.g > 100; };
    // Points along the top's edges, pushed out (or in) by `d` world units.
    auto ring = [&](float d, const std::function<bool(Rgb)>& ok) {
        int bad = 0;
        for (int k = 0; k < 200; ++k) {
            const float u = 0.05f + 0.9f * static_cast<float>(k % 50) / 50.0f; // (clear of the corners)
            const glm::vec2 local = k < 50 ? glm::vec2(-3.0f + 6.0f * u, -1.5f - d)
                                  : k < 100 ? glm::vec2(3.0f + d, -1.5f + 3.0f * u)
                                  : k < 150 ? glm::vec2(3.0f - 6.0f * u, 1.5f + d)
                                            : glm::vec2(-3.0f - d, 1.5f - 3.0f * u);
            const glm::vec2 at = p.Show(glm::vec3(g.LocalToWorld() * glm::vec4(local.x, 0.1f, local.y, 1.0f)));
            bad += !ok(p.At(static_cast<int>(at.x), static_cast<int>(at.y)));
        }
        return bad;
    };
    for (float d : {0.06f, 0.1f, 0.2f}) EXPECT_EQ(ring(d, backdrop), 0) << d << " outside the ground's edge";
    for (float d : {-0.06f, -0.1f, -0.2f}) EXPECT_EQ(ring(d, felt), 0) << -d << " inside the ground's edge";
}

// Depth on a table: a piece casts a soft shadow on the ground (the box far wider than the
// rest), shifted away from the light (which comes from the right and from the viewer's side,
// so the shadow falls up and to the left in this top view), and its pictured face has rounded
// corners, so the ground shows at the very corner of its bounding box.
TEST(WindowRender, PiecesCastShadowsOnTheGroundAndHaveRoundedCorners) {
    Picture p([](eng::Scene& s) {
        AddTopCamera(s);
        // A lit background round the ground, which leaves it in sight at the sides.
        LightTheRoom({0.05f, 0.04f, 0.03f, 1.0f}, {0.4f, 0.3f});
        AddGround(s, {12.0f, 8.0f}, {0.15f, 0.55f, 0.25f, 1.0f});
        AddCard(s, "Lifted", {0.0f, 0.8f, 0.0f}, false);
        AddCard(s, "Lying", {3.0f, 0.02f, 0.0f}, false);
    });
    if (!p.skipReason.empty()) GTEST_SKIP() << p.skipReason;
    p.Draw();
    auto grey = [&](const glm::vec3& world) {
        const glm::vec2 at = p.Show(world);
        const Rgb c = p.At(static_cast<int>(at.x), static_cast<int>(at.y));
        return (c.r + c.g + c.b) / 3;
    };
    // The lifted card (under the camera) shows 10 / 9.18 times its size on the ground: the
    // ground just beside it to the left is darker than just beside it to the right, and just
    // above it darker than just below (lit alike but for the shadow).
    const float halfW = 0.8f * 10.0f / 9.18f + 0.06f, halfD = 1.1f * 10.0f / 9.18f + 0.06f;
    EXPECT_LT(grey({-halfW, 0.0f, 0.0f}), grey({halfW, 0.0f, 0.0f}) - 5) << "the shadow, away from the light";
    EXPECT_LT(grey({0.0f, 0.0f, -halfD}), grey({0.0f, 0.0f, halfD}) - 5) << "the shadow, away from the light";
    // Another table's ground (another size: its top's mesh is made again) still takes them.
    eng::GameObject::Find("Ground")->GetComponent<eng::MeshRenderer>()->size = {11.0f, 0.2f, 7.5f};
    p.Draw();
    EXPECT_LT(grey({-halfW, 0.0f, 0.0f}), grey({halfW, 0.0f, 0.0f}) - 5) << "the shadow on a ground of another size";

    // The lying card's top-left corner: the green ground, not the card (its face or its darker
    // edge), shows in the corner pixel; a little further in along the edges it is the card.
    const glm::vec2 corner = p.Show({3.0f - 0.8f, 0.04f, -1.1f});
    const int cx = static_cast<int>(std::ceil(corner.x)), cy = static_cast<int>(std::ceil(corner.y));
    const Rgb c = p.At(cx, cy);
    EXPECT_GT(c.g, c.r + 40) << "a rounded corner: " << c.r << "," << c.g << "," << c.b;
    EXPECT_TRUE(Light(p.At(cx + 12, cy + 3))) << "the card's face along its top edge";
    EXPECT_TRUE(Light(p.At(cx + 3, cy + 12))) << "the card's face along its left edge";
}

TEST(WindowRender, InterfaceFillsTheViewportAndGreysButtonsThatTakeNoTap) {
    Picture p([](eng::Scene& s) {
        AddTopCamera(s);
        // Canvas corners: the 1280 x 720 canvas maps onto the 640 x 336 viewport.
        AddButton(s, "On", {0, 0, 320, 180}, true);
        AddButton(s, "Off", {960, 540, 320, 180}, false);
        auto* l = s.CreateObject("Label")->AddComponent<eng::Label>();
        l->rect = {440, 300, 400, 120};
        l->text = "SCROW";
        l->fontSize = 90;
    });
    if (!p.skipReason.empty()) GTEST_SKIP() << p.skipReason;
    p.Draw();
    // The interactable button fills the viewport's top-left corner (below the top bar), in
    // its colour; the other one, bottom-right, greyed.
    Rgb on = p.At(80, kViewTop + 40), off = p.At(640 - 80, kViewBottom - 40), bar = p.At(80, kViewTop / 2);
    EXPECT_TRUE(bar.r == 0 && bar.g == 0 && bar.b == 0);
    EXPECT_GT(on.g, on.r + 80) << "green: " << on.r << "," << on.g << "," << on.b;
    const int spreadOff = std::max({off.r, off.g, off.b}) - std::min({off.r, off.g, off.b});
    EXPECT_LT(spreadOff, 40) << "greyed: " << off.r << "," << off.g << "," << off.b;
    // The label's text is drawn, centred on the canvas.
    const int mid = (kViewTop + kViewBottom) / 2;
    EXPECT_GT(p.Count(250, mid - 30, 390, mid + 30, Light), 300);
}

// A viewport that reaches past the top and bottom of the window (as on a screen wider than the
// picture): the canvas shrinks to the largest 16:9 shape in what shows (640 x 360 from y = 60),
// so its corner buttons are drawn whole; a backdrop still covers all of the window.
TEST(WindowRender, WhereTheWindowCutsTheViewportTheInterfaceStaysWhole) {
    Picture p([](eng::Scene& s) {
        AddTopCamera(s);
        eng::Camera::main()->rect = {0.0f, -0.25f, 1.0f, 1.5f}; // 640 x 720 from y = -120
        AddCard(s, "Card", {0.0f, 0.0f, 0.0f}, false); // a world under the backdrop, so it is drawn
        auto* dim = s.CreateObject("Dim")->AddComponent<eng::Panel>();
        dim->rect = {0, 0, 1280, 720};
        dim->color = {0.9f, 0.1f, 0.1f, 0.5f};
        AddButton(s, "On", {0, 0, 320, 180}, true);
        AddButton(s, "Off", {960, 540, 320, 180}, false);
    });
    if (!p.skipReason.empty()) GTEST_SKIP() << p.skipReason;
    p.Draw();
    // The canvas is the whole window (1280 x 960 canvas pixels); the buttons hold to its middle.
    EXPECT_EQ(eng::Canvas::ScreenRect(), glm::vec4(0, 0, 640, 480));
    const Rgb on = p.At(80, 100), off = p.At(560, 400), above = p.At(320, 30), below = p.At(320, 450);
    EXPECT_GT(on.g, on.r + 80) << "the top-left button, whole on the window: " << on.r << "," << on.g << "," << on.b;
    const int spreadOff = std::max({off.r, off.g, off.b}) - std::min({off.r, off.g, off.b});
    EXPECT_LT(spreadOff, 40) << "the bottom-right one, greyed: " << off.r << "," << off.g << "," << off.b;
    for (const Rgb& c : {above, below})
        EXPECT_GT(c.r, c.g + 60) << "the backdrop beside the canvas: " << c.r << "," << c.g << "," << c.b;
}

// The table's layer: a frame drawn from it (only what changed drawn again) is the frame drawn
// whole, within two steps of rounding, through a run of changes: nothing, a card gliding, a card
// lifted with its shadow over another, then off the ground over the lit background, a label
// (one centred, one drawn from its left edge, whose first words changed were left stale)
// and a button changing, the window resized, the layer's picture lost (an expose), the context
// lost and another one made (every GL name of the old one meaningless in it), the camera's
// viewport changed.
TEST(WindowRender, TheCachedTableIsTheTableDrawnWhole) {
    Picture p([](eng::Scene& s) {
        AddTopCamera(s);
        // A lit background round the ground, which leaves it in sight at the sides.
        LightTheRoom({0.05f, 0.04f, 0.03f, 1.0f}, {0.4f, 0.3f});
        AddGround(s, {12.0f, 8.0f}, {0.15f, 0.55f, 0.25f, 1.0f});
        AddCard(s, "Mover", {-3.0f, 0.02f, 0.0f}, false);
        AddCard(s, "Still", {1.0f, 0.02f, 0.0f}, true);
        AddCard(s, "Back", {3.0f, 0.02f, 1.0f}, false)->transform.localEulerAngles = {0.0f, 30.0f, 180.0f};
        eng::GameObject* glow = s.CreateObject("Glow");
        glow->transform.localPosition = {1.0f, 0.05f, 0.0f};
        auto* sp = glow->AddComponent<eng::SpriteRenderer>();
        sp->size = {1.8f, 2.4f};
        eng::GameObject* word = s.CreateObject("Word");
        word->transform.localPosition = {0.0f, 0.05f, 2.6f};
        auto* t = word->AddComponent<eng::TextMesh>();
        t->text = "You";
        AddButton(s, "Button", {40, 40, 300, 90}, true);
        auto* l = s.CreateObject("Label")->AddComponent<eng::Label>();
        l->rect = {440, 600, 400, 80};
        l->text = "Round 1";
        // A status line that starts at its rect's left edge, far narrower than the rect.
        auto* status = s.CreateObject("Status")->AddComponent<eng::Label>();
        status->rect = {20, 520, 900, 60};
        status->alignLeft = true;
        status->text = "40 cards in the deck";
    });
    if (!p.skipReason.empty()) GTEST_SKIP() << p.skipReason;
    using Kind = eng::GlRenderer::FrameStats::Kind;
    // The frame drawn whole, by a renderer of its own (its picture is the same, so the first
    // one's record of the window's picture still holds).
    auto whole = [] {
        auto r = std::make_unique<eng::GlRenderer>();
        r->SetLayer(false);
        return r;
    };
    std::unique_ptr<eng::GlRenderer> reference = whole();
    SDL_Window* const window = SDL_GL_GetCurrentWindow();
    const SDL_GLContext own = SDL_GL_GetCurrentContext();
    SDL_GLContext made = nullptr; // the last context made here (the window deletes its own)
    // The context lost: the renderer goes on in a new one (the reference is made anew there).
    auto loseContext = [&] {
        reference.reset();
        SDL_GLContext next = SDL_GL_CreateContext(window);
        ASSERT_NE(next, nullptr) << SDL_GetError();
        SDL_GL_MakeCurrent(window, next);
        if (made) SDL_GL_DeleteContext(made);
        made = next;
        EXPECT_TRUE(p.renderer->ContextLost()) << p.renderer->error();
        reference = whole();
    };
    auto find = [](const char* name) { return eng::GameObject::Find(name); };
    eng::GameObject* glow = find("Glow"); // (Find sees only active objects)
    struct Step {
        const char* what;
        std::function<void()> change;
        Kind kind; // what the cached frame must have drawn
    };
    const Step steps[] = {
        {"the first frame", [] {}, Kind::Whole},
        {"nothing changed", [] {}, Kind::Still},
        {"a card glides", [&] { find("Mover")->transform.localPosition += glm::vec3(0.35f, 0.0f, 0.1f); }, Kind::Partial},
        {"it glides on, lifted over the still card", [&] { find("Mover")->transform.localPosition = {0.6f, 0.9f, 0.3f}; },
         Kind::Partial},
        {"it glides off the ground, over the lit background",
         [&] { find("Mover")->transform.localPosition = {-6.3f, 0.02f, -1.5f}; }, Kind::Partial},
        {"a label and a button change",
         [&] {
             auto* label = find("Label")->GetComponent<eng::Label>();
             label->text = label->text == "Round 1" ? "Round 2" : "Round 1";
             auto* button = find("Button")->GetComponent<eng::Button>();
             button->interactable = !button->interactable;
         },
         Kind::Partial},
        {"a line drawn from the left changes its first words",
         [&] {
             auto* status = find("Status")->GetComponent<eng::Label>();
             status->text = status->text == "40 cards in the deck" ? "39 cards in the deck" : "40 cards in the deck";
         },
         Kind::Partial},
        {"the 3D text and the glow change",
         [&] {
             auto* word = find("Word")->GetComponent<eng::TextMesh>();
             word->text = word->text == "You" ? "Bot 1" : "You";
             glow->SetActive(!glow->activeSelf());
         },
         Kind::Partial},
        {"the window is resized", [] { eng::Screen::SetSize(600, 400); }, Kind::Whole},
        {"a card glides at the new size", [&] { find("Mover")->transform.localPosition += glm::vec3(-0.5f, 0.0f, 0.4f); },
         Kind::Partial},
        {"the layer's picture is stale", [&] { p.renderer->Invalidate(); }, Kind::Whole},
        {"the context was lost", loseContext, Kind::Whole},
        {"the screen's shape changes", [] { eng::Camera::main()->rect = {0.1f, 0.0f, 0.8f, 1.0f}; }, Kind::Whole},
        {"a card glides in the new shape", [&] { find("Back")->transform.localPosition += glm::vec3(0.3f, 0.0f, -0.2f); },
         Kind::Partial},
    };
    // Twice: drawn straight into the window (which keeps its picture here), and kept in the
    // offscreen layer and copied to the window, as where the window does not keep it.
    for (const bool layerOnly : {false, true})
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        SCOPED_TRACE(layerOnly ? "in the offscreen layer" : "in the window");
        if (layerOnly && &st == &steps[0]) {
            p.renderer->KeepInLayerOnly(true);
            eng::Screen::SetSize(Picture::W, Picture::H);
            eng::Camera::main()->rect = {0.0f, 0.2f, 1.0f, 0.7f};
        }
        st.change();
        p.Draw();
        EXPECT_EQ(p.renderer->lastFrame().kind, st.kind);
        if (st.kind == Kind::Partial) { EXPECT_LT(p.renderer->lastFrame().share, 0.6f); }
        const std::vector<unsigned char> cached = p.pixels;
        p.Draw(reference.get());
        int worst = 0, off = 0;
        for (size_t i = 0; i < cached.size(); ++i) {
            const int d = std::abs(int(cached[i]) - int(p.pixels[i]));
            if (i % 4 != 3) worst = std::max(worst, d), off += d > 1;
        }
        // (llvmpipe interpolates a few pixels at a damaged rectangle's edge a step apart.)
        EXPECT_LE(worst, 2) << off << " channel values differ by more than 1";
        EXPECT_LE(off, 16);
    }
    // The renderers go with the context they now hold; then the window's own is current again.
    reference.reset();
    p.renderer.reset();
    SDL_GL_MakeCurrent(window, own);
    if (made) SDL_GL_DeleteContext(made);
}

// A missing font and a damaged one (random bytes, a copy cut short) each give one line that
// names the file and what to do; everything else is still drawn.
TEST(WindowRender, WithoutAGoodFontItSaysSoOnceAndDrawsEverythingElse) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("scrow-fonts-" + std::to_string(::getpid()));
    const std::string good = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    auto folder = [&](const std::string& name, const std::string& bytes) {
        fs::create_directories(root / name);
        std::ofstream(root / name / "DejaVuSans.ttf", std::ios::binary) << bytes;
        return (root / name).string();
    };
    std::string noise(300000, '\0');
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    std::string cut;
    if (std::ifstream in{good, std::ios::binary}) cut.assign(std::istreambuf_iterator<char>(in), {});
    cut.resize(cut.size() / 2);
    struct Case {
        std::string dir;
        std::string says; // a part of the line
    };
    // A pipe in the font's place is refused before it is opened (opening it waited for ever).
    fs::create_directories(root / "pipe");
    ::mkfifo((root / "pipe" / "DejaVuSans.ttf").c_str(), 0600);
    const Case cases[] = {
        {"/nonexistent-font-dir", "Font DejaVuSans.ttf not found (looked in /nonexistent-font-dir); install fonts-dejavu-core"},
        {folder("noise", noise), "/noise/DejaVuSans.ttf cannot be used ("},
        {folder("cut", cut), "/cut/DejaVuSans.ttf cannot be used ("},
        {(root / "pipe").string(), "/pipe/DejaVuSans.ttf cannot be used (is a pipe, not a file); reinstall fonts-dejavu-core"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        setenv("GAME_FONT_DIR", c.dir.c_str(), 1);
        Picture p([](eng::Scene& s) {
            AddTopCamera(s);
            AddCard(s, "TopFace", {0.0f, 0.0f, 0.0f}, false);
        });
        unsetenv("GAME_FONT_DIR");
        if (!p.skipReason.empty()) GTEST_SKIP() << p.skipReason;
        EXPECT_FALSE(p.renderer->hasFont());
        EXPECT_NE(p.renderer->fontError().find(c.says), std::string::npos) << p.renderer->fontError();
        EXPECT_NE(p.renderer->fontError().find("fonts-dejavu-core"), std::string::npos);
        p.Draw();
        // The card is there, light, without its value.
        const glm::vec2 at = p.Show({0.0f, 0.02f, 0.0f});
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        EXPECT_GT(p.Count(x - 20, y - 30, x + 20, y + 30, Light), 2000);
        EXPECT_EQ(p.Count(x - 20, y - 30, x + 20, y + 30, Dark), 0);
    }
    fs::remove_all(root);

    // An empty GAME_FONT_DIR is no folder: the fonts are looked for where they always are.
    setenv("GAME_FONT_DIR", "", 1);
    Picture p([](eng::Scene& s) { AddTopCamera(s); });
    unsetenv("GAME_FONT_DIR");
    if (!p.skipReason.empty()) GTEST_SKIP() << p.skipReason;
    EXPECT_TRUE(p.renderer->hasFont()) << p.renderer->fontError();
}

} // namespace

#endif // GAME_HAS_WINDOW
