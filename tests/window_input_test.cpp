// The window's events turned into the engine's taps and typing, through SDL's offscreen
// window and its event queue: the left button and a finger tap (a finger at its fraction of
// the drawable size), the mouse events SDL makes up from a finger do not tap twice, other
// buttons do not tap, taps are not merged, and text goes to the focused field.
#if GAME_HAS_WINDOW

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/app/Engine.h"
#include "platform/app/Window.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/screen/Screen.h"
#include "platform/ui/UI.h"

namespace {

class WindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        eng::WindowSettings ws;
        ws.width = 640;
        ws.height = 360;
        ws.vsync = false;
        std::string error;
        window = eng::Window::Open(ws, error);
        if (!window) GTEST_SKIP() << "no offscreen window here (" << error << ")";
        window->Pump();
    }
    void TearDown() override {
        window.reset();
        unsetenv("SDL_VIDEODRIVER");
        eng::Screen::SetSize(1280, 720);
    }

    static void MouseDown(Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        e.button.state = SDL_PRESSED;
        e.button.clicks = 1;
        SDL_PushEvent(&e);
    }
    static void FingerDown(float x, float y) {
        SDL_Event e{};
        e.type = SDL_FINGERDOWN;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    // Pumps the events and takes one frame's pointer state.
    eng::PointerState Next() {
        window->Pump();
        return window->input().Poll();
    }

    std::unique_ptr<eng::Window> window;
};

TEST_F(WindowInput, MouseAndFingerTapAtTheirPointsAndNothingElseDoes) {
    ASSERT_EQ(eng::Screen::width(), window->drawableSize().x);
    ASSERT_EQ(eng::Screen::height(), window->drawableSize().y);
    const glm::vec2 scale = glm::vec2(window->drawableSize()) / glm::vec2(window->windowSize());

    MouseDown(SDL_BUTTON_LEFT, 100, 50);
    eng::PointerState s = Next();
    EXPECT_TRUE(s.downThisFrame);
    EXPECT_FLOAT_EQ(s.position.x, 100 * scale.x);
    EXPECT_FLOAT_EQ(s.position.y, 50 * scale.y);
    EXPECT_FALSE(Next().downThisFrame) << "one press is one tap";
    SDL_Event up{};
    up.type = SDL_MOUSEBUTTONUP;
    up.button.button = SDL_BUTTON_LEFT;
    up.button.x = 120;
    up.button.y = 50;
    SDL_PushEvent(&up);
    s = Next();
    EXPECT_TRUE(s.upThisFrame && !s.downThisFrame) << "the release comes in a frame of its own";
    EXPECT_FLOAT_EQ(s.position.x, 120 * scale.x);

    FingerDown(0.5f, 0.25f);
    MouseDown(SDL_BUTTON_LEFT, 320, 90, SDL_TOUCH_MOUSEID); // what SDL makes up from the finger
    s = Next();
    EXPECT_TRUE(s.downThisFrame);
    EXPECT_FLOAT_EQ(s.position.x, 0.5f * eng::Screen::width());
    EXPECT_FLOAT_EQ(s.position.y, 0.25f * eng::Screen::height());
    EXPECT_FALSE(Next().downThisFrame) << "the finger's made-up mouse press tapped again";

    MouseDown(SDL_BUTTON_RIGHT, 10, 10);
    MouseDown(SDL_BUTTON_MIDDLE, 10, 10);
    EXPECT_FALSE(Next().downThisFrame);

    // Two presses before a frame are two taps in two frames, each where it went down.
    MouseDown(SDL_BUTTON_LEFT, 10, 20);
    MouseDown(SDL_BUTTON_LEFT, 30, 40);
    s = Next();
    EXPECT_TRUE(s.downThisFrame);
    EXPECT_FLOAT_EQ(s.position.x, 10 * scale.x);
    s = Next();
    EXPECT_TRUE(s.downThisFrame);
    EXPECT_FLOAT_EQ(s.position.x, 30 * scale.x);
}

TEST_F(WindowInput, TypingGoesToTheFocusedFieldAndBackspaceTakesWholeCharacters) {
    eng::Engine engine;
    eng::InputField* field = nullptr;
    engine.RegisterScene("Form", [&field](eng::Scene& s) {
        eng::GameObject* cam = s.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<eng::Camera>();
        field = s.CreateObject("Name")->AddComponent<eng::InputField>();
        field->rect = {0, 0, 1280, 720};
    });
    engine.LoadSceneNow("Form");
    engine.SetInput(&window->input());

    auto text = [](const char* t) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, t, sizeof e.text.text);
        SDL_PushEvent(&e);
    };
    auto key = [](SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
    };
    auto frame = [&] {
        window->Pump();
        engine.Frame(1.0 / 60.0);
    };

    text("x"); // nobody has the focus: lost
    frame();
    EXPECT_EQ(field->text, "");

    MouseDown(SDL_BUTTON_LEFT, 200, 100); // the tap focuses the field
    frame();
    ASSERT_TRUE(field->focused);
    frame(); // typing starts once a field has the focus
    text("Ab");
    text("\xC3\xA9"); // é, two bytes
    frame();
    EXPECT_EQ(field->text, "Ab\xC3\xA9");
    key(SDLK_BACKSPACE);
    frame();
    EXPECT_EQ(field->text, "Ab");
    key(SDLK_HOME);
    key(SDLK_DELETE);
    frame();
    EXPECT_EQ(field->text, "b");
    key(SDLK_ESCAPE); // lets go of the field, and nothing more
    frame();
    EXPECT_FALSE(field->focused);
    EXPECT_FALSE(eng::Input::BackPressed());
    EXPECT_FALSE(eng::Application::quitRequested());
    text("z");
    frame();
    EXPECT_EQ(field->text, "b");
    // With no field to let go of, Esc and a phone's back button are the back key.
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        key(k);
        frame();
        EXPECT_TRUE(eng::Input::BackPressed()) << SDL_GetKeyName(k);
        frame();
        EXPECT_FALSE(eng::Input::BackPressed());
    }
}

} // namespace

#endif // GAME_HAS_WINDOW
