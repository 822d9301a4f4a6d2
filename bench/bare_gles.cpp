// The yardstick for the window benchmarks: a bare SDL2 window with an OpenGL ES 3.0 context,
// set up as the game's window is (double buffer, 24-bit depth, the same swap interval), that
// clears and swaps and does nothing else. Prints "first-frame" after its first swap, then the
// mean, median and 95th-percentile frame time and the peak resident memory.
//   bare_gles [--frames N]
#include <SDL.h>
#include <SDL_opengles2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

static long PeakKb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

int main(int argc, char** argv) {
    int frames = 1200;
    for (int i = 1; i + 1 < argc; i += 2)
        if (!std::strcmp(argv[i], "--frames")) frames = std::max(10, std::atoi(argv[i + 1]));
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_gles: no display (%s)\n", SDL_GetError());
        return 3;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!w) {
        std::fprintf(stderr, "bare_gles: no window (%s)\n", SDL_GetError());
        return 3;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        std::fprintf(stderr, "bare_gles: no GLES 3.0 context (%s)\n", SDL_GetError());
        return 3;
    }
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    using Clock = std::chrono::steady_clock;
    std::vector<double> us;
    for (int f = 0; f <= frames; ++f) {
        const auto t0 = Clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glClearColor(0.07f, 0.36f, 0.22f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(w);
        if (f == 0) {
            std::printf("first-frame\n");
            std::fflush(stdout);
        } else {
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
    }
    std::vector<double> sorted = us;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double v : us) sum += v;
    std::printf("bare_gles: %zu frames: mean %.0f us, median %.0f us, p95 %.0f us; peak memory %ld kB\n", us.size(),
                sum / us.size(), sorted[sorted.size() / 2], sorted[sorted.size() * 95 / 100], PeakKb());
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
