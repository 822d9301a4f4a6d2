#pragma once
// Text and face pictures for the GLES renderer, made with SDL2_ttf and the DejaVu font.
// Everything here works on SDL surfaces in RGBA byte order; the renderer uploads them.
#include <map>
#include <string>
#include <utility>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/render/Renderer.h"

namespace eng::gl {

// The DejaVu fonts, opened on demand at each pixel size.
class Fonts {
public:
    Fonts() = default;
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Finds the font files; false (with a one-line reason in `error`) when they are missing.
    bool Load(std::string& error);
    bool ok() const { return !regular_.empty(); }
    TTF_Font* Get(int px, bool bold);

private:
    std::string regular_, bold_;
    std::map<std::pair<int, bool>, TTF_Font*> open_;
    bool ttfStarted_ = false;
};

// Text in white (tinted when drawn) on a transparent background. Lines split at '\n' are
// centred under each other. Null for empty text or when no font is there.
SDL_Surface* RenderText(Fonts& fonts, const std::string& text, int px, bool bold, bool left = false);

// The picture of one box face of wPx x hPx pixels: its colour, the back pattern when asked,
// the large text in the middle (with a small copy in two corners) and the note below it.
SDL_Surface* RenderFace(Fonts& fonts, const BoxFace& face, int wPx, int hPx);

// A key naming a face picture, for the texture cache.
std::string FaceKey(const BoxFace& face, int wPx, int hPx);
// How much larger than its own a face's note is drawn (the player's size of the words); 1 without a note.
float FaceNoteScale(const BoxFace& face);

} // namespace eng::gl
