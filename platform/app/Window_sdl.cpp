#include "Window.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif
#include <GLES3/gl3.h>

#include <csignal>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Mirror.h"
#include "platform/ui/UI.h"

namespace eng {
namespace {

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Renderers that draw on the CPU.
bool Software(const std::string& renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "swrast"})
        if (renderer.find(name) != std::string::npos) return true;
    return false;
}

#ifdef __EMSCRIPTEN__
// The page's back gesture (web/index.html: a history entry, popstate) is the back key.
extern "C" EMSCRIPTEN_KEEPALIVE void scrow_back() {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = SDLK_AC_BACK;
    ev.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&ev);
}

// The page's mirror of the interface (web/index.html): a control pressed there, a control that
// took the focus there, the scene in words on request; and, after each Pump, what the
// interface holds now, when it changed.
Uint32 PressEvent() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}
extern "C" EMSCRIPTEN_KEEPALIVE void scrow_press(double id) {
    SDL_Event ev{};
    ev.type = PressEvent();
    ev.user.data1 = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
    SDL_PushEvent(&ev);
}
extern "C" EMSCRIPTEN_KEEPALIVE void scrow_focus(double id) {
    if (UIElement* el = Mirror::Control(static_cast<uintptr_t>(id))) Focus::Set(el);
}
extern "C" EMSCRIPTEN_KEEPALIVE void scrow_describe() {
    const std::string words = Mirror::Describe();
    EM_ASM({ if (Module.mirrorWords) Module.mirrorWords(UTF8ToString($0)); }, words.c_str());
}
void MirrorToPage() {
    // Ten times a second is soon enough for a reader, and keeps the frames' cost down.
    static Uint32 due = 0;
    const Uint32 ticks = SDL_GetTicks();
    if (static_cast<int32_t>(ticks - due) < 0) return;
    due = ticks + 100;
    static std::string last;
    std::string now = Mirror::Json(Mirror::Now(), Screen::pixelRatio());
    if (now == last) return;
    last = std::move(now);
    EM_ASM({ if (Module.mirror) Module.mirror(UTF8ToString($0)); }, last.c_str());
}

// The page's hidden input (the soft keyboard's field) and the game's focused text field: the
// field's text goes to the input when it takes the focus; what is typed there comes back;
// when the keyboard closes (Enter, or the phone's own key) the field lets go, as on Esc.
void MirrorKeyboard(InputField* f, bool focusedNow) {
    if (focusedNow) {
        EM_ASM({ Module.keyboard.text = ""; }, 0);
        for (size_t i = 0; i < f->text.size(); ++i)
            EM_ASM({ Module.keyboard.text += String.fromCharCode($0); }, static_cast<unsigned char>(f->text[i]));
        // The bytes were UTF-8: read them back as text.
        EM_ASM({
            try { Module.keyboard.text = decodeURIComponent(escape(Module.keyboard.text)); } catch (e) {}
            Module.keyboard.wanted = true;
            Module.keyboard.typed = false;
            Module.keyboard.closed = false;
            // The tap that focused the field has ended already (its frame came after it): the
            // input takes the focus now, while the tap still counts as the player's gesture.
            const input = document.getElementById("keys");
            if (input && performance.now() - (Module.keyboard.touchedAt || -1e9) < 1000 && document.activeElement !== input) {
                input.value = Module.keyboard.text;
                input.focus();
            }
        });
        return;
    }
    if (!f) {
        EM_ASM({ Module.keyboard.wanted = false; if (document.activeElement && document.activeElement.id === "keys") document.activeElement.blur(); });
        return;
    }
    if (EM_ASM_INT({ const c = Module.keyboard.closed; Module.keyboard.closed = false; return c ? 1 : 0; }))
        f->focused = false; // (what was typed before it closed is read below)
    if (!EM_ASM_INT({ return Module.keyboard.typed ? 1 : 0; })) return;
    const int n = EM_ASM_INT({
        Module.keyboard.typed = false;
        Module.keyboard.bytes = unescape(encodeURIComponent(Module.keyboard.text.slice(0, 64)));
        return Module.keyboard.bytes.length;
    });
    std::string text;
    for (int i = 0; i < n; ++i) text += static_cast<char>(EM_ASM_INT({ return Module.keyboard.bytes.charCodeAt($0); }, i));
    f->text = text;
    f->allSelected = false;
    f->cursor = std::string::npos;
}
#endif

Uint32 WakeEvent() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

// Presses, releases, the back key and losing the focus between two frames, handed out one
// per frame so that two quick taps are two taps, each at the spot where it went down.
class SdlPointer : public InputSource {
public:
    enum class Kind { Down, Up, Back, Suspend, Key, Press };
    PointerState Poll() override {
        PointerState s;
        s.position = current_;
        s.tracked = true;
        if (!events_.empty()) {
            const Event e = events_.front();
            events_.pop_front();
            if (e.kind == Kind::Key) {
                // A key moves the focus, or taps what it names (handled now, on the frame's
                // own scene, so it is recorded as the tap it is).
                if (const auto at = Focus::Key(e.key)) {
                    s.downThisFrame = s.upThisFrame = s.byKey = true;
                    s.position = *at;
                }
                return s;
            }
            if (e.kind == Kind::Press) {
                // A control pressed from outside the picture (the page's mirror of it, for a
                // screen reader): a tap at its middle, if it is still there to press.
                if (UIElement* el = Mirror::Control(e.id)) {
                    Focus::Set(el);
                    s.downThisFrame = s.upThisFrame = s.byKey = true;
                    s.position = Canvas::CanvasToScreen(el->Placed().Center());
                }
                return s;
            }
            s.downThisFrame = e.kind == Kind::Down;
            s.upThisFrame = e.kind == Kind::Up;
            s.back = e.kind == Kind::Back;
            s.suspended = e.kind == Kind::Suspend;
            if (s.downThisFrame || s.upThisFrame) s.position = e.at;
        }
        return s;
    }
    void Add(Kind kind, const glm::vec2& p) {
        if (events_.size() < 16) events_.push_back({kind, p, {}});
        if (kind == Kind::Down || kind == Kind::Up) current_ = p;
    }
    void Key(const KeyPress& key) {
        if (events_.size() < 16) events_.push_back({Kind::Key, {}, key});
    }
    void Press(uintptr_t id) {
        if (events_.size() < 16) events_.push_back({Kind::Press, {}, {}, id});
    }
    // The keys waiting (a playback's own keys are not the game's).
    void DropKeys() {
        std::erase_if(events_, [](const Event& e) { return e.kind == Kind::Key || e.kind == Kind::Press; });
    }
    void Down(const glm::vec2& p) { Add(Kind::Down, p); }
    void Up(const glm::vec2& p) { Add(Kind::Up, p); }
    void Move(const glm::vec2& p) { current_ = p; }
    // A finger lifted leaves nothing under it: no button keeps the look of one under the pointer.
    void Lift(const glm::vec2& p) {
        Add(Kind::Up, p);
        current_ = {-1.0f, -1.0f};
    }

private:
    struct Event {
        Kind kind;
        glm::vec2 at;
        KeyPress key;
        uintptr_t id = 0;
    };
    std::deque<Event> events_;
    glm::vec2 current_{-1.0f, -1.0f};
};

// The keys the interface and the table know (no modifier but Shift).
std::optional<KeyPress> KeyOf(const SDL_Keysym& k) {
    if (k.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return std::nullopt;
    using N = KeyPress::Name;
    const bool shift = (k.mod & KMOD_SHIFT) != 0;
    switch (k.sym) {
    case SDLK_TAB: return KeyPress::Of(N::Tab, shift);
    case SDLK_UP: return KeyPress::Of(N::Up);
    case SDLK_DOWN: return KeyPress::Of(N::Down);
    case SDLK_LEFT: return KeyPress::Of(N::Left);
    case SDLK_RIGHT: return KeyPress::Of(N::Right);
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyPress::Of(N::Enter);
    case SDLK_SPACE: return KeyPress::Of(N::Space);
    default: break;
    }
    if (k.sym >= SDLK_a && k.sym <= SDLK_z) return KeyPress::Char(static_cast<char>('a' + (k.sym - SDLK_a)));
    if (k.sym >= SDLK_0 && k.sym <= SDLK_9) return KeyPress::Char(static_cast<char>('0' + (k.sym - SDLK_0)));
    if (k.sym >= SDLK_KP_1 && k.sym <= SDLK_KP_9) return KeyPress::Char(static_cast<char>('1' + (k.sym - SDLK_KP_1)));
    return std::nullopt;
}

InputField* FocusedField() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    Scene* scenes[2] = {e->activeScene(), &e->persistentScene()};
    for (Scene* s : scenes)
        if (s)
            for (InputField* f : s->ActiveComponents<InputField>())
                if (f->focused) return f;
    return nullptr;
}

} // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SdlPointer pointer;
    bool minimized = false;
    int events = 0; // handled by the last Pump
    bool exposed = false;
    bool textInput = false;
    std::function<void()> onSuspend;
    std::string keys;
    std::string renderer;
    int samples = 0;

    glm::vec2 WindowToDrawable(float x, float y) const {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        return {x * dw / static_cast<float>(ww > 0 ? ww : 1), y * dh / static_cast<float>(wh > 0 ? wh : 1)};
    }
    void SyncScreen() const {
        int dw = 1, dh = 1, ww = 1, wh = 1;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        SDL_GetWindowSize(window, &ww, &wh);
        Screen::SetSize(dw, dh);
#ifdef __EMSCRIPTEN__
        // The page sizes the canvas at the device's pixel ratio and says which edges the
        // phone's notch and bars cover (CSS pixels; web/index.html).
        const float ratio = static_cast<float>(emscripten_get_device_pixel_ratio());
        Screen::SetPixelRatio(ratio);
        Screen::SetSafeArea({static_cast<float>(EM_ASM_DOUBLE({ return Module.safeArea ? Module.safeArea[0] : 0; })) * ratio,
                             static_cast<float>(EM_ASM_DOUBLE({ return Module.safeArea ? Module.safeArea[1] : 0; })) * ratio,
                             static_cast<float>(EM_ASM_DOUBLE({ return Module.safeArea ? Module.safeArea[2] : 0; })) * ratio,
                             static_cast<float>(EM_ASM_DOUBLE({ return Module.safeArea ? Module.safeArea[3] : 0; })) * ratio});
#else
        Screen::SetPixelRatio(ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f);
        (void)wh;
#endif
    }
};

Window::Window() : impl_(std::make_unique<Impl>()) {}

Window::~Window() {
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string Window::NoDisplayReason() {
#if defined(__linux__) && !defined(__ANDROID__)
    if (EnvSet("SDL_VIDEODRIVER")) return {}; // a driver was chosen on purpose (offscreen, kmsdrm...)
    if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) return "DISPLAY and WAYLAND_DISPLAY are not set";
#endif
    return {};
}

namespace {
// A closed terminal (SIGHUP) ends the game as SIGTERM and SIGINT do (SDL turns those into a
// quit event): the frame loop stops and the match under way is kept as far as it went.
volatile std::sig_atomic_t g_hangUp = 0;
[[maybe_unused]] void OnHangUp(int) { g_hangUp = 1; }
} // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
#ifndef __EMSCRIPTEN__
    std::signal(SIGHUP, OnHangUp);
#endif
    // A finger is a tap of its own; the mouse events SDL makes up from it are ignored below,
    // and mouse clicks are not turned into fingers.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    const bool chosen = EnvSet("SDL_VIDEODRIVER");
#if defined(__linux__) && !defined(__ANDROID__)
    // Only the display the environment names is tried: a failed X11 server must not fall
    // through to Wayland's complaints or to SDL's invisible offscreen driver.
    if (!chosen && EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (!chosen && EnvSet("WAYLAND_DISPLAY") && !EnvSet("DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        if (const char* d = std::getenv("DISPLAY")) error += ", DISPLAY=" + Clip(d, kPathLength);
        return nullptr;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!chosen && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no X11 or Wayland display could be opened";
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    Impl& m = *w->impl_;

    // Opened hidden and single-sampled first, to learn which renderer draws; opened again
    // multisampled only when that is wanted (and offered).
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    auto open = [&](int samples) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        m.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    settings.width, settings.height, flags);
        if (m.window) {
            m.context = SDL_GL_CreateContext(m.window);
            if (m.context) {
                m.samples = samples;
                return true;
            }
            SDL_DestroyWindow(m.window);
            m.window = nullptr;
        }
        return false;
    };
    auto close = [&] {
        SDL_GL_DeleteContext(m.context);
        SDL_DestroyWindow(m.window);
        m.context = nullptr;
        m.window = nullptr;
    };
    if (!open(0)) {
        error = std::string("no OpenGL ES 3.0 window (") + SDL_GetError() + ")";
        return nullptr;
    }
    if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) m.renderer = name;
    const int want = settings.msaa >= 0 ? settings.msaa : (Software(m.renderer) ? 0 : 4);
    if (want > 0) {
        close();
        if (!open(want) && !open(0)) {
            error = std::string("no OpenGL ES 3.0 window (") + SDL_GetError() + ")";
            return nullptr;
        }
    }
    SDL_ShowWindow(m.window);
    WakeEvent(); // registered here, on the window's thread
    SDL_GL_MakeCurrent(m.window, m.context);
#ifndef __EMSCRIPTEN__
    // (In a browser the page's animation frame keeps the pace.)
    if (settings.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
#endif
    SDL_StopTextInput(); // on while an input field has the focus
    m.SyncScreen();
    return w;
}

void Window::KeepAnswering(const std::string& title) {
    Impl& m = *impl_;
    SDL_SetWindowTitle(m.window, title.c_str());
    SDL_Event ev;
    while (SDL_PollEvent(&ev))
        if (ev.type == SDL_QUIT || (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_CLOSE))
            Application::Quit();
    if (g_hangUp) Application::Quit();
}

bool Window::Pump(int waitMs) {
    Impl& m = *impl_;
    bool open = !g_hangUp;
#ifdef __EMSCRIPTEN__
    waitMs = 0; // the page never waits: the browser calls the next frame when it is due
#endif
    SDL_Event ev;
    bool have = waitMs > 0 ? SDL_WaitEventTimeout(&ev, waitMs) != 0 : SDL_PollEvent(&ev) != 0;
    m.events = 0;
    m.exposed = false;
    m.keys.clear();
    bool suspended = false;
    if (g_hangUp) open = false;
    while (have) {
        ++m.events;
        if (ev.type == SDL_WINDOWEVENT)
            m.exposed = m.exposed || ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                        ev.window.event == SDL_WINDOWEVENT_SHOWN || ev.window.event == SDL_WINDOWEVENT_RESTORED ||
                        ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_MAXIMIZED;
#ifdef __EMSCRIPTEN__
        if (ev.type == PressEvent()) m.pointer.Press(reinterpret_cast<uintptr_t>(ev.user.data1));
#endif
        switch (ev.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED || ev.window.event == SDL_WINDOWEVENT_HIDDEN)
                m.minimized = true;
            else if (ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_SHOWN ||
                     ev.window.event == SDL_WINDOWEVENT_MAXIMIZED || ev.window.event == SDL_WINDOWEVENT_EXPOSED)
                m.minimized = false;
            else if (ev.window.event == SDL_WINDOWEVENT_CLOSE)
                open = false;
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST || ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
                m.pointer.Add(SdlPointer::Kind::Suspend, {});
            // (A page hidden in a browser comes as the window hidden.)
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST || ev.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                ev.window.event == SDL_WINDOWEVENT_HIDDEN)
                suspended = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND: // a phone's app switcher, a call
            m.pointer.Add(SdlPointer::Kind::Suspend, {});
            suspended = true;
            break;
        case SDL_KEYDOWN: {
            const SDL_Keycode k = ev.key.keysym.sym;
            if (k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (ev.key.keysym.mod & KMOD_ALT))) {
                if (!ev.key.repeat) SetFullscreen(!fullscreen());
            } else if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
                // Esc first lets go of the text field; otherwise it is the back key.
                if (InputField* f = FocusedField()) f->focused = false;
                else if (!ev.key.repeat) m.pointer.Add(SdlPointer::Kind::Back, {});
            } else if (InputField* f = FocusedField()) {
                const bool ctrl = (ev.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
                // Tab and Enter let go of the field (Tab goes on to the next control).
                if (k == SDLK_TAB || k == SDLK_RETURN || k == SDLK_KP_ENTER) {
                    f->focused = false;
                    if (k == SDLK_TAB) m.pointer.Key(KeyPress::Of(KeyPress::Name::Tab, (ev.key.keysym.mod & KMOD_SHIFT) != 0));
                } else if (k == SDLK_BACKSPACE) f->Backspace();
                else if (k == SDLK_DELETE) f->Delete();
                else if (k == SDLK_HOME) f->Home();
                else if (k == SDLK_END) f->End();
                else if (k == SDLK_LEFT) f->Left();
                else if (k == SDLK_RIGHT) f->Right();
                else if (k == SDLK_a && ctrl) f->SelectAll();
            } else if (const auto key = KeyOf(ev.key.keysym)) {
                if (!ev.key.repeat && (k == SDLK_1 || k == SDLK_2 || k == SDLK_4 || k == SDLK_8 || k == SDLK_SPACE))
                    m.keys += k == SDLK_SPACE ? ' ' : static_cast<char>('0' + (k - SDLK_0));
                // A held arrow or Tab walks on; a held card key does not tap again.
                const bool walks = key->name != KeyPress::Name::Char && key->name != KeyPress::Name::Enter &&
                                   key->name != KeyPress::Name::Space;
                if (!ev.key.repeat || walks) m.pointer.Key(*key);
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (InputField* f = FocusedField()) f->Type(ev.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
                m.pointer.Down(m.WindowToDrawable(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
                m.pointer.Up(m.WindowToDrawable(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which != SDL_TOUCH_MOUSEID)
                m.pointer.Move(m.WindowToDrawable(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)));
            break;
        case SDL_FINGERDOWN: {
            // Finger positions come as fractions of the window.
            int dw = 1, dh = 1;
            SDL_GL_GetDrawableSize(m.window, &dw, &dh);
            m.pointer.Down({ev.tfinger.x * dw, ev.tfinger.y * dh});
            break;
        }
        case SDL_FINGERUP: {
            int dw = 1, dh = 1;
            SDL_GL_GetDrawableSize(m.window, &dw, &dh);
            m.pointer.Lift({ev.tfinger.x * dw, ev.tfinger.y * dh});
            break;
        }
        default:
            break;
        }
        have = SDL_PollEvent(&ev) != 0;
    }
    // Typing goes on only while a field has the focus (on a phone this brings up the keyboard).
    const bool wantText = FocusedField() != nullptr;
#ifdef __EMSCRIPTEN__
    MirrorKeyboard(FocusedField(), wantText && !m.textInput);
    MirrorToPage();
#endif
    if (wantText != m.textInput) {
        if (wantText) SDL_StartTextInput();
        else SDL_StopTextInput();
        m.textInput = wantText;
    }
    const Uint32 f = SDL_GetWindowFlags(m.window);
    if (f & SDL_WINDOW_MINIMIZED) m.minimized = true;
    m.SyncScreen();
    if (suspended && m.onSuspend) m.onSuspend();
    return open;
}

void Window::SetOnSuspend(std::function<void()> call) { impl_->onSuspend = std::move(call); }

const std::string& Window::playbackKeys() const { return impl_->keys; }

void Window::DropKeys() { impl_->pointer.DropKeys(); }

void Window::Present() { SDL_GL_SwapWindow(impl_->window); }

int Window::lastEvents() const { return impl_->events; }

bool Window::exposed() const { return impl_->exposed; }

void Window::Wake() {
    SDL_Event ev{};
    ev.type = WakeEvent();
    if (ev.type != static_cast<Uint32>(-1)) SDL_PushEvent(&ev);
}

const std::string& Window::rendererName() const { return impl_->renderer; }

int Window::samples() const { return impl_->samples; }

bool Window::minimized() const { return impl_->minimized; }

void Window::Resize(int w, int h) {
    if (fullscreen() || w <= 0 || h <= 0) return; // a full screen keeps the display's shape
    const float ratio = Screen::pixelRatio() > 0.0f ? Screen::pixelRatio() : 1.0f;
    SDL_SetWindowSize(impl_->window, static_cast<int>(static_cast<float>(w) / ratio + 0.5f),
                      static_cast<int>(static_cast<float>(h) / ratio + 0.5f));
    impl_->SyncScreen();
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::SetFullscreen(bool on) {
    SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    impl_->SyncScreen();
}

InputSource& Window::input() { return impl_->pointer; }

glm::ivec2 Window::drawableSize() const {
    int w = 1, h = 1;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {w, h};
}

glm::ivec2 Window::windowSize() const {
    int w = 1, h = 1;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return {w, h};
}

glm::vec2 Window::ToWindow(const glm::vec2& p) const {
    const glm::ivec2 d = drawableSize(), w = windowSize();
    return {p.x * w.x / static_cast<float>(d.x > 0 ? d.x : 1), p.y * w.y / static_cast<float>(d.y > 0 ? d.y : 1)};
}

} // namespace eng
