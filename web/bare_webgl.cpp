// The yardstick for the page's frame time: a bare SDL2 window with a WebGL 2 (OpenGL ES 3.0)
// context, set up as the game's window is, that clears and swaps from the browser's
// animation frame and does nothing else. Prints "first-frame" after its first frame.
// Open it as index.html?app=bare_webgl.
#include <SDL.h>
#include <GLES3/gl3.h>
#include <emscripten.h>

#include <cstdio>

namespace {
SDL_Window* g_window = nullptr;
int g_frames = 0;

void Frame() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
    }
    int w = 1, h = 1;
    SDL_GL_GetDrawableSize(g_window, &w, &h);
    glViewport(0, 0, w, h);
    const float shade = static_cast<float>(g_frames % 60) / 240.0f;
    glClearColor(0.1f + shade, 0.1f, 0.15f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(g_window);
    if (g_frames++ == 0) std::printf("first-frame\n");
}
} // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("bare_webgl: SDL could not start (%s)\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    g_window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!g_window || !SDL_GL_CreateContext(g_window)) {
        std::printf("bare_webgl: no WebGL 2 context (%s)\n", SDL_GetError());
        return 1;
    }
    emscripten_set_main_loop(Frame, 0, 1);
}
