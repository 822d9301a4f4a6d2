#include "GlText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/stat.h>

#include "platform/app/UserFolders.h"
#include "platform/log/Log.h"
#include "platform/ui/UI.h"

namespace eng::gl {
namespace {

// Whether anything is there by that name (not opened: a pipe would wait for ever).
bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Where the DejaVu fonts may be: GAME_FONT_DIR first (packaging and tests), then beside the
// executable, then where Debian's fonts-dejavu-core puts them.
std::vector<std::string> FontDirs() {
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("GAME_FONT_DIR"); env && *env) {
        dirs.push_back(env);
        return dirs; // an explicit choice is the only place looked at
    }
    if (char* base = SDL_GetBasePath()) {
        dirs.push_back(std::string(base) + "fonts");
        SDL_free(base);
    }
    dirs.push_back("/usr/share/fonts/truetype/dejavu");
    return dirs;
}

// "" when the font file opens and draws the letters the game uses, else what is wrong.
std::string Unusable(const std::string& path) {
    if (std::string what = UserFolders::NotAFile(path); !what.empty()) return what;
    TTF_Font* f = TTF_OpenFont(path.c_str(), 32);
    if (!f) return TTF_GetError();
    std::string what;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, "Scrow 0123456789 Next round, You, Bot", SDL_Color{255, 255, 255, 255});
    if (!s) what = std::string("it draws no text: ") + TTF_GetError();
    SDL_FreeSurface(s);
    TTF_CloseFont(f);
    return what;
}

// Rounded half away from zero as std::lround does, without its call (per pixel in a picture).
Uint8 Byte(float v) {
    const float x = std::clamp(v, 0.0f, 1.0f) * 255.0f, whole = std::trunc(x);
    return static_cast<Uint8>(whole + (x - whole >= 0.5f ? 1.0f : 0.0f));
}

SDL_Color ToSdl(const Color& c) { return SDL_Color{Byte(c.x), Byte(c.y), Byte(c.z), Byte(c.w)}; }

SDL_Surface* NewRgba(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_RGBA32);
}

void PutPixel(SDL_Surface* s, int x, int y, Uint8 r, Uint8 g, Uint8 b) {
    auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = 255;
}

// The patterned back: a light frame inset from the edge and a diamond lattice inside it.
void DrawBackPattern(SDL_Surface* s, const Color& base) {
    const int w = s->w, h = s->h;
    const float m = std::min(w, h);
    const int inset = std::max(2, static_cast<int>(m * 0.07f));
    const int frame = std::max(1, static_cast<int>(m * 0.025f));
    const int period = std::max(6, static_cast<int>(m * 0.11f));
    const int line = std::max(1, period / 6);
    const Color light = base + (Colors::white - base) * 0.35f;
    const Color frameColor = base + (Colors::white - base) * 0.8f;
    SDL_LockSurface(s);
    for (int y = inset; y < h - inset; ++y)
        for (int x = inset; x < w - inset; ++x) {
            const bool onFrame = x < inset + frame || x >= w - inset - frame || y < inset + frame ||
                                 y >= h - inset - frame;
            const Color* c = nullptr;
            if (onFrame) {
                c = &frameColor;
            } else if (x > inset + 2 * frame && x < w - inset - 2 * frame && y > inset + 2 * frame &&
                       y < h - inset - 2 * frame) {
                const int a = (x + y) % period, b = ((x - y) % period + period) % period;
                if (a < line || b < line) c = &light;
            }
            if (c) PutPixel(s, x, y, Byte(c->x), Byte(c->y), Byte(c->z));
        }
    SDL_UnlockSurface(s);
}

// A thin darker edge, so that a light face stands out from a light table.
void DrawEdge(SDL_Surface* s, const Color& base) {
    const Color dark = base * 0.55f;
    const int t = std::max(1, std::min(s->w, s->h) / 80);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (x < t || y < t || x >= s->w - t || y >= s->h - t) PutPixel(s, x, y, Byte(dark.x), Byte(dark.y), Byte(dark.z));
    SDL_UnlockSurface(s);
}

SDL_Surface* FittedText(Fonts& fonts, const std::string& text, int px, bool bold, SDL_Color color, int maxW);
void BlitAt(SDL_Surface* src, SDL_Surface* dst, int x, int y);

// A small integer hash, for the paper's grain (the same on every machine).
uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

Uint8* At(SDL_Surface* s, int x, int y) { return static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4; }

// Paper: a fine grain of a step or two of colour, long faint fibres across it, and the edges a
// touch darker, as card stock under a lamp.
void DrawPaper(SDL_Surface* s) {
    const int w = s->w, h = s->h;
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float grain = static_cast<float>(Mix(static_cast<uint32_t>(x * 73856093) ^ static_cast<uint32_t>(y * 19349663)) & 255) / 255.0f - 0.5f;
            const float fibre = std::sin(x * 0.21f + std::sin(y * 0.05f) * 3.0f) * std::sin(y * 0.9f + x * 0.03f);
            const float u = 2.0f * x / w - 1.0f, v = 2.0f * y / h - 1.0f;
            const float edge = std::max(std::fabs(u), std::fabs(v));
            const float d = grain * 5.0f + fibre * 1.5f - std::max(0.0f, edge - 0.7f) * 14.0f;
            Uint8* p = At(s, x, y);
            for (int c = 0; c < 3; ++c) p[c] = static_cast<Uint8>(std::clamp(p[c] + d, 0.0f, 255.0f));
        }
    SDL_UnlockSurface(s);
}

void FillBox(SDL_Surface* s, int x0, int y0, int x1, int y1, const Color& c) {
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, Byte(c.x), Byte(c.y), Byte(c.z), 255));
}

// The value's colour in a stripe across each end, and a thin frame of it inside the edge.
// `share`: each stripe's height as a share of the face's.
void DrawBands(SDL_Surface* s, const Color& band, const Color& base, float share) {
    const int w = s->w, h = s->h;
    const int m = std::min(w, h);
    const int stripe = std::max(3, static_cast<int>(h * share));
    FillBox(s, 0, 0, w, stripe, band);
    FillBox(s, 0, h - stripe, w, h, band);
    const Color frame = base + (band - base) * 0.55f;
    const int in = std::max(2, static_cast<int>(m * 0.06f)), t = std::max(1, m / 70);
    FillBox(s, in, stripe + in / 2, in + t, h - stripe - in / 2, frame);
    FillBox(s, w - in - t, stripe + in / 2, w - in, h - stripe - in / 2, frame);
}

// A medallion in the middle: a darker disc in a light ring, the mark on it.
void DrawMedallion(Fonts& fonts, SDL_Surface* s, const Color& base, const std::string& mark) {
    const int w = s->w, h = s->h;
    const float r = 0.3f * std::min(w, h), ring = std::max(1.5f, r * 0.12f);
    const Color light = base + (Colors::white - base) * 0.8f, dark = base * 0.7f;
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = std::hypot(x + 0.5f - 0.5f * w, y + 0.5f - 0.5f * h);
            if (d > r + 1.0f) continue;
            const float inRing = std::clamp(r - d + 0.5f, 0.0f, 1.0f) * std::clamp(d - (r - ring) + 0.5f, 0.0f, 1.0f);
            const float inside = std::clamp(r - ring - d + 0.5f, 0.0f, 1.0f);
            Uint8* p = At(s, x, y);
            const float c3[3] = {light.x * inRing + dark.x * inside, light.y * inRing + dark.y * inside, light.z * inRing + dark.z * inside};
            const float keep = 1.0f - inRing - inside;
            for (int c = 0; c < 3; ++c) p[c] = static_cast<Uint8>(std::clamp(p[c] * keep + c3[c] * 255.0f, 0.0f, 255.0f));
        }
    SDL_UnlockSurface(s);
    if (mark.empty() || !fonts.ok()) return;
    const int px = std::max(8, static_cast<int>(r * 1.25f));
    if (SDL_Surface* t = FittedText(fonts, mark, px, true, ToSdl(light), static_cast<int>(r * 1.5f))) {
        BlitAt(t, s, (w - t->w) / 2, (h - t->h) / 2);
        SDL_FreeSurface(t);
    }
}

// Signed distances (negative inside) for the avatar's shapes, in the face's own units.
float DiscDistance(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }
float EllipseDistance(glm::vec2 p, glm::vec2 c, glm::vec2 r) {
    const glm::vec2 q = (p - c) / r;
    return (glm::length(q) - 1.0f) * std::min(r.x, r.y);
}
// A stroke `width` wide along the arc of the circle (c, r) between angles a0 and a1 (radians,
// measured from +x toward +y: y grows downward, so the lower half runs from 0 to pi).
float ArcDistance(glm::vec2 p, glm::vec2 c, float r, float a0, float a1, float width) {
    const glm::vec2 d = p - c;
    // Both the stroke's and its ends' distances are at least this: well off the circle it is
    // distance enough, without the angle's atan2 (on a picture 10 pixels across or more, a
    // pixel 0.1 off takes none of the stroke, alone or as the nearer of two).
    const float least = std::fabs(glm::length(d) - r) - 0.5f * width;
    if (least > 0.1f) return least;
    float a = std::atan2(d.y, d.x);
    if (a < a0 - 1.0f) a += 6.2831853f;
    if (a >= a0 && a <= a1) return std::fabs(glm::length(d) - r) - 0.5f * width;
    const glm::vec2 e0 = c + r * glm::vec2(std::cos(a0), std::sin(a0)), e1 = c + r * glm::vec2(std::cos(a1), std::sin(a1));
    return std::min(glm::length(p - e0), glm::length(p - e1)) - 0.5f * width;
}

// A face on the disc: the face's colour stays round it as a hood of hair, a light face inside
// with eyes and a smile in the ink colour. The four looks differ in the hair's line, the eyes
// (dots, tall ovals, glasses, closed happy arcs) and the mouth (a smile, a small one, a grin),
// so that seats read apart by more than their colour. Drawn with smoothed edges at any size.
void DrawAvatar(SDL_Surface* s, const Color& base, const Color& ink, int look) {
    const int w = s->w, h = s->h;
    const float half = 0.5f * std::min(w, h), px = 1.0f / half; // one pixel in face units
    const glm::vec3 skin = glm::mix(glm::vec3(base), glm::vec3(0.99f, 0.87f, 0.74f), 0.9f);
    const glm::vec3 hair = glm::vec3(base) * 0.62f, inkC = glm::vec3(ink);
    const glm::vec3 cheek = glm::mix(skin, glm::vec3(0.95f, 0.45f, 0.45f), 0.35f);
    look = (look - 1) % 4 + 1;
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // (-1, -1) top left to (1, 1) bottom right, a circle on a square picture.
            const glm::vec2 p{(x + 0.5f - 0.5f * w) / half, (y + 0.5f - 0.5f * h) / half};
            Uint8* q = At(s, x, y);
            glm::vec3 c{q[0] / 255.0f, q[1] / 255.0f, q[2] / 255.0f};
            auto paint = [&](float dist, const glm::vec3& col) {
                const float cover = std::clamp(0.5f - dist / px, 0.0f, 1.0f);
                c = glm::mix(c, col, cover);
            };
            const float face = EllipseDistance(p, {0.0f, 0.1f}, {0.7f, 0.76f});
            paint(face, skin);
            // The hair's line across the brow, inside the face.
            float line = 0.0f;
            switch (look) {
            case 1: line = -0.28f - 0.22f * p.x; break;                      // swept to one side
            case 2: line = -0.36f; break;                                    // straight bangs
            case 3: line = -0.48f + 0.18f * std::fabs(p.x); break;           // a widow's peak
            default: line = -0.34f + 0.06f * std::cos(p.x * 15.0f); break;   // curls
            }
            paint(std::max(face, p.y - line), hair);
            const glm::vec2 le{-0.28f, 0.04f}, re{0.28f, 0.04f};
            switch (look) {
            case 1:
                paint(std::min(DiscDistance(p, le, 0.1f), DiscDistance(p, re, 0.1f)), inkC);
                break;
            case 2:
                paint(std::min(EllipseDistance(p, le, {0.07f, 0.13f}), EllipseDistance(p, re, {0.07f, 0.13f})), inkC);
                paint(std::min(ArcDistance(p, le + glm::vec2(0, 0.12f), 0.16f, 3.6f, 5.8f, 0.05f),
                               ArcDistance(p, re + glm::vec2(0, 0.12f), 0.16f, 3.6f, 5.8f, 0.05f)),
                      inkC);
                break;
            case 3: {
                const float rim = std::min(std::fabs(DiscDistance(p, le, 0.17f)), std::fabs(DiscDistance(p, re, 0.17f))) - 0.03f;
                const float bridge = std::max(std::fabs(p.y - 0.02f) - 0.025f, std::fabs(p.x) - 0.12f);
                paint(std::min(rim, bridge), inkC);
                paint(std::min(DiscDistance(p, le, 0.065f), DiscDistance(p, re, 0.065f)), inkC);
                break;
            }
            default:
                paint(std::min(ArcDistance(p, le + glm::vec2(0, 0.06f), 0.11f, 3.5f, 5.9f, 0.06f),
                               ArcDistance(p, re + glm::vec2(0, 0.06f), 0.11f, 3.5f, 5.9f, 0.06f)),
                      inkC);
                break;
            }
            // Rosy cheeks under the eyes, then the mouth.
            paint(std::min(DiscDistance(p, {-0.42f, 0.3f}, 0.1f), DiscDistance(p, {0.42f, 0.3f}, 0.1f)), cheek);
            switch (look) {
            case 1: paint(ArcDistance(p, {0.0f, 0.2f}, 0.3f, 0.45f, 2.69f, 0.07f), inkC); break;
            case 2: paint(ArcDistance(p, {0.0f, 0.3f}, 0.17f, 0.6f, 2.54f, 0.06f), inkC); break;
            case 3: paint(ArcDistance(p, {0.0f, 0.24f}, 0.24f, 0.3f, 2.84f, 0.06f), inkC); break;
            default: // an open grin: the lower half of a disc
                paint(std::max(DiscDistance(p, {0.0f, 0.3f}, 0.25f), 0.3f - p.y), inkC);
                break;
            }
            for (int k = 0; k < 3; ++k) q[k] = Byte(c[k]);
        }
    SDL_UnlockSurface(s);
}

SDL_Surface* Rotated180(SDL_Surface* src) {
    SDL_Surface* in = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    if (!in) return nullptr;
    SDL_Surface* out = NewRgba(in->w, in->h);
    if (out) {
        SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_BLEND);
        for (int y = 0; y < in->h; ++y) {
            auto* srow = static_cast<Uint32*>(in->pixels) + y * (in->pitch / 4);
            auto* drow = static_cast<Uint32*>(out->pixels) + (in->h - 1 - y) * (out->pitch / 4);
            for (int x = 0; x < in->w; ++x) drow[in->w - 1 - x] = srow[x];
        }
    }
    SDL_FreeSurface(in);
    return out;
}

// Coloured text fitted into maxW pixels (the size shrinks until it fits).
SDL_Surface* FittedText(Fonts& fonts, const std::string& text, int px, bool bold, SDL_Color color, int maxW) {
    for (int size = px; size >= 6; size = size * 9 / 10) {
        TTF_Font* f = fonts.Get(size, bold);
        if (!f) return nullptr;
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return nullptr;
        if (w <= maxW || size * 9 / 10 < 6) return TTF_RenderUTF8_Blended(f, text.c_str(), color);
    }
    return nullptr;
}

void BlitAt(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
    SDL_Rect r{x, y, src->w, src->h};
    SDL_BlitSurface(src, nullptr, dst, &r);
}

// A bar under a line of text of the font's height (the picture's lower part is the
// descent, where the bar goes), drawn into that text's own picture.
void Underline(SDL_Surface* text, SDL_Color ink) {
    const int thick = std::max(1, text->h / 14);
    SDL_Rect bar{text->w / 6, text->h * 17 / 20 - thick / 2, std::max(1, text->w * 2 / 3), thick};
    SDL_FillRect(text, &bar, SDL_MapRGBA(text->format, ink.r, ink.g, ink.b, 255));
}

} // namespace

Fonts::~Fonts() {
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

bool Fonts::Load(std::string& error) {
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            error = std::string("SDL_ttf could not start (") + TTF_GetError() + "); text is not drawn.";
            return false;
        }
        ttfStarted_ = true;
    }
    std::string looked;
    for (const std::string& dir : FontDirs()) {
        const std::string reg = dir + "/DejaVuSans.ttf", bold = dir + "/DejaVuSans-Bold.ttf";
        if (FileExists(reg)) {
            // A file that is there but damaged (random bytes, cut short) is found out now,
            // in one line, rather than by every text vanishing.
            for (const std::string& file : {reg, FileExists(bold) ? bold : reg}) {
                const std::string damage = Unusable(file);
                if (damage.empty()) continue;
                error = "Font " + Clip(file, kPathLength) + " cannot be used (" + damage +
                        "); reinstall fonts-dejavu-core (scripts/deps) or set GAME_FONT_DIR to a folder with good "
                        "copies. Text is not drawn.";
                return false;
            }
            regular_ = reg;
            bold_ = FileExists(bold) ? bold : reg;
            return true;
        }
        looked += (looked.empty() ? "" : ", ") + Clip(dir, kPathLength);
    }
    error = "Font DejaVuSans.ttf not found (looked in " + looked +
            "); install fonts-dejavu-core (scripts/deps). Text is not drawn.";
    return false;
}

TTF_Font* Fonts::Get(int px, bool bold) {
    if (!ok()) return nullptr;
    px = std::clamp(px, 4, 512);
    auto key = std::make_pair(px, bold);
    auto it = open_.find(key);
    if (it != open_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((bold ? bold_ : regular_).c_str(), px);
    if (f) TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    open_[key] = f; // a failure is remembered too, so it is not retried every frame
    return f;
}

SDL_Surface* RenderText(Fonts& fonts, const std::string& text, int px, bool bold, bool left) {
    if (text.empty()) return nullptr;
    TTF_Font* f = fonts.Get(px, bold);
    if (!f) return nullptr;
    std::vector<SDL_Surface*> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        SDL_Surface* s = line.empty() ? nullptr : TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
        lines.push_back(s);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    const int skip = TTF_FontLineSkip(f);
    int w = 1;
    for (SDL_Surface* s : lines)
        if (s) w = std::max(w, s->w);
    const int h = std::max(1, skip * static_cast<int>(lines.size()));
    SDL_Surface* out = NewRgba(w, h);
    if (out) {
        SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
        int y = 0;
        for (SDL_Surface* s : lines) {
            if (s) {
                // Copy, not blend: the lines land on a transparent picture and keep their alpha.
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                BlitAt(s, out, left ? 0 : (w - s->w) / 2, y);
            }
            y += skip;
        }
    }
    for (SDL_Surface* s : lines)
        if (s) SDL_FreeSurface(s);
    return out;
}

SDL_Surface* RenderFace(Fonts& fonts, const BoxFace& face, int wPx, int hPx) {
    SDL_Surface* s = NewRgba(wPx, hPx);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, Byte(face.color.x), Byte(face.color.y), Byte(face.color.z), 255));
    const bool banded = face.band.w > 0.0f;
    // The corner copies' height, and the bands' behind them (a little taller than large ones).
    const float cornerShare = face.index > 0.0f ? face.index : banded ? 0.13f : 0.12f;
    const float stripe = face.index > 0.0f ? face.index + 0.02f : 0.13f;
    if (face.paper) DrawPaper(s);
    if (face.pattern) DrawBackPattern(s, face.color);
    if (banded) DrawBands(s, face.band, face.color, stripe);
    if (!face.text.empty() || !face.note.empty()) DrawEdge(s, face.color);
    if (face.pattern && !face.mark.empty()) DrawMedallion(fonts, s, face.color, face.mark);
    if (face.avatar > 0) DrawAvatar(s, face.color, face.textColor, face.avatar);
    if (!fonts.ok()) return s;

    const SDL_Color ink = ToSdl(face.textColor);
    const int w = s->w, h = s->h;
    int bigBottom = h / 2;
    if (!face.text.empty()) {
        // The big value, a little above the middle when a note shares the face.
        // (Between large corner copies' bands it keeps to the middle, with room for a sign.)
        const float between = face.index > 0.0f ? (1.0f - 2.0f * stripe) * 0.9f : 1.0f;
        const int px = std::max(8, static_cast<int>(banded       ? std::min({h * 0.46f, w * 0.72f, h * between})
                                                    : face.round ? std::min(h * 0.32f, w * 0.5f)
                                                                 : std::min({h * 0.40f, w * 0.62f, h * between})));
        if (SDL_Surface* t = FittedText(fonts, face.text, px, true, ink, static_cast<int>(w * 0.8f))) {
            const bool below = !face.note.empty() || (!face.sign.empty() && face.index <= 0.0f);
            const int cy = below ? static_cast<int>(h * 0.42f) : h / 2;
            if (face.underline) Underline(t, ink);
            BlitAt(t, s, (w - t->w) / 2, cy - t->h / 2);
            bigBottom = cy + t->h / 2;
            SDL_FreeSurface(t);
        }
        // A short text also stands small in the top-left corner and, upside down, in the
        // bottom-right one, so the face reads from either end.
        const bool index = face.text.size() <= 3 && !face.round;
        const int cpx = std::max(6, static_cast<int>(h * cornerShare));
        const SDL_Color cornerInk = banded ? SDL_Color{255, 255, 255, 255} : ink;
        SDL_Surface* c = index ? FittedText(fonts, face.text, cpx, true, cornerInk, static_cast<int>(w * (face.index > 0.0f ? 0.5f : 0.3f))) : nullptr;
        if (c) {
            const int mx = static_cast<int>(w * 0.07f), my = banded ? std::max(0, (static_cast<int>(h * stripe) - c->h) / 2) : static_cast<int>(h * 0.04f);
            if (face.underline) Underline(c, cornerInk); // in the copy, so it turns with it
            BlitAt(c, s, mx, my);
            if (SDL_Surface* r = Rotated180(c)) {
                BlitAt(r, s, w - mx - r->w, h - my - r->h);
                SDL_FreeSurface(r);
            }
            SDL_FreeSurface(c);
        }
    }
    if (!face.sign.empty() && face.index > 0.0f && banded) {
        // Beside large corner copies the sign stands in the bands too, at the other end of each.
        const int spx = std::max(6, static_cast<int>(h * face.index * 0.9f));
        if (SDL_Surface* g = FittedText(fonts, face.sign, spx, true, SDL_Color{255, 255, 255, 255}, static_cast<int>(w * 0.3f))) {
            const int mx = static_cast<int>(w * 0.07f), my = std::max(0, (static_cast<int>(h * stripe) - g->h) / 2);
            BlitAt(g, s, w - mx - g->w, my);
            if (SDL_Surface* r = Rotated180(g)) {
                BlitAt(r, s, mx, h - my - r->h);
                SDL_FreeSurface(r);
            }
            SDL_FreeSurface(g);
        }
    } else if (!face.sign.empty()) {
        // The sign sits between the big text and the lower corner.
        const int spx = std::max(8, static_cast<int>(h * 0.2f));
        if (SDL_Surface* g = FittedText(fonts, face.sign, spx, true, ink, static_cast<int>(w * 0.6f))) {
            const int y = std::min(bigBottom + h / 40, h - g->h - h / 10);
            BlitAt(g, s, (w - g->w) / 2, y);
            bigBottom = y + g->h;
            SDL_FreeSurface(g);
        }
    }
    if (!face.note.empty()) {
        // Small on a narrow face; a wide face (a plate) lets the line grow with its width,
        // so that it reads from across the table. The player's size of the words counts.
        // The player's larger words stay on one line (wrapped, they would climb onto the big text).
        const float base = face.round ? h * 0.17f : std::max(h * 0.085f, std::min(h * 0.3f, w * 0.12f));
        const bool larger = UI::TextScale() > 1.0f;
        const int npx = std::max(6, static_cast<int>(base * UI::TextScale()));
        SDL_Surface* n = nullptr;
        if (larger) n = FittedText(fonts, face.note, npx, false, ink, static_cast<int>(w * 0.92f));
        else if (TTF_Font* f = fonts.Get(npx, false))
            n = TTF_RenderUTF8_Blended_Wrapped(f, face.note.c_str(), ink, static_cast<Uint32>(w * 0.84f));
        if (n) {
            const int y = face.text.empty() ? (h - n->h) / 2 : std::min(bigBottom + h / 40, h - n->h - h / 20);
            BlitAt(n, s, (w - n->w) / 2, y);
            SDL_FreeSurface(n);
        }
    }
    return s;
}

float FaceNoteScale(const BoxFace& face) { return face.note.empty() ? 1.0f : UI::TextScale(); }

std::string FaceKey(const BoxFace& face, int wPx, int hPx) {
    char head[300];
    std::snprintf(head, sizeof head, "%dx%d|%.3f,%.3f,%.3f|%.3f,%.3f,%.3f|%d|%.3f,%.3f,%.3f,%.3f|%d%d|%d|%.2f|%.3f|", wPx, hPx, face.color.x,
                  face.color.y, face.color.z, face.textColor.x, face.textColor.y, face.textColor.z, face.pattern ? 1 : 0,
                  face.band.x, face.band.y, face.band.z, face.band.w, face.paper ? 1 : 0, face.round ? 1 : 0, face.avatar,
                  FaceNoteScale(face), face.index);
    return head + face.text + '\x1f' + face.note + '\x1f' + face.sign + '\x1f' + face.mark + (face.underline ? "\x1f_" : "");
}

} // namespace eng::gl
