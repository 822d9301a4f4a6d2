// The yardstick for the window benchmarks: a bare SDL2 window with an OpenGL ES 3.0 context,
// set up as the game's window is (double buffer, 24-bit depth, the same swap interval), that
// clears and swaps and does nothing else. Prints "first-frame" after its first swap, then the
// mean, median and 95th-percentile frame time and the peak resident memory.
//   bare_gles [--frames N] [--fill]
// With --fill it is the fill probe: the same, plus the four-player table's felt and its cards'
// rectangles drawn flat-coloured with the smallest shader there is, at about the size they
// show in the game's 1280 x 720 window. It is the floor a renderer of that table can approach.
#include <SDL.h>
#include <GLES3/gl3.h>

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

namespace {

// Window pixels (top-left origin) of the four-player table mid-round: the felt's trapezoid,
// then the cards and plates as rectangles x, y, w, h.
const float kFelt[4][2] = {{243, 96}, {1037, 96}, {1280, 720}, {0, 720}};
const float kRects[][4] = {
    {552, 150, 40, 38},  {598, 150, 40, 38},  {643, 150, 40, 38},  {688, 150, 40, 38},  // north
    {278, 262, 62, 34},  {265, 302, 66, 36},  {250, 343, 70, 38},  {236, 388, 74, 42},  // west
    {938, 262, 62, 34},  {948, 302, 66, 36},  {958, 343, 70, 38},  {970, 388, 74, 42},  // east
    {520, 522, 56, 70},  {582, 522, 56, 70},  {644, 522, 56, 70},  {706, 522, 56, 70},  // the human
    {520, 350, 50, 60},  {608, 338, 62, 68},  {700, 358, 62, 80},  {920, 576, 104, 56}, // deck, pass, drawn, scrow
};

struct FlatFill {
    GLuint program = 0, vao = 0, vbo = 0;
    GLint color = -1;
    int rects = 0;

    bool Build() {
        const char* vs = "#version 300 es\nlayout(location=0) in vec2 p;\nvoid main(){gl_Position=vec4(p,0.0,1.0);}\n";
        const char* fs = "#version 300 es\nprecision mediump float;\nuniform vec4 c;\nout vec4 o;\nvoid main(){o=c;}\n";
        GLuint v = glCreateShader(GL_VERTEX_SHADER), f = glCreateShader(GL_FRAGMENT_SHADER);
        glShaderSource(v, 1, &vs, nullptr);
        glShaderSource(f, 1, &fs, nullptr);
        glCompileShader(v);
        glCompileShader(f);
        program = glCreateProgram();
        glAttachShader(program, v);
        glAttachShader(program, f);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) return false;
        color = glGetUniformLocation(program, "c");
        auto ndc = [](float x, float y) { return std::vector<float>{x / 640.0f - 1.0f, 1.0f - y / 360.0f}; };
        std::vector<float> verts;
        auto add = [&](float x, float y) {
            auto p = ndc(x, y);
            verts.insert(verts.end(), p.begin(), p.end());
        };
        // The felt as two triangles, then two per rectangle.
        add(kFelt[0][0], kFelt[0][1]); add(kFelt[1][0], kFelt[1][1]); add(kFelt[2][0], kFelt[2][1]);
        add(kFelt[0][0], kFelt[0][1]); add(kFelt[2][0], kFelt[2][1]); add(kFelt[3][0], kFelt[3][1]);
        for (const auto& r : kRects) {
            add(r[0], r[1]); add(r[0] + r[2], r[1]); add(r[0] + r[2], r[1] + r[3]);
            add(r[0], r[1]); add(r[0] + r[2], r[1] + r[3]); add(r[0], r[1] + r[3]);
            ++rects;
        }
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        return true;
    }
    void Draw() const {
        glUseProgram(program);
        glBindVertexArray(vao);
        glUniform4f(color, 0.07f, 0.36f, 0.22f, 1.0f);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glUniform4f(color, 0.2f, 0.28f, 0.6f, 1.0f);
        glDrawArrays(GL_TRIANGLES, 6, 6 * rects);
    }
};

} // namespace

int main(int argc, char** argv) {
    int frames = 1200;
    bool fill = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(10, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--fill")) fill = true;
    }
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
    FlatFill flat;
    if (fill && !flat.Build()) {
        std::fprintf(stderr, "bare_gles: the fill probe's shader did not build\n");
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> us;
    for (int f = 0; f <= frames; ++f) {
        const auto t0 = Clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glClearColor(0.05f, 0.05f, 0.07f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (fill) flat.Draw();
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
