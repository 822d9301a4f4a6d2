#pragma once
// The pictures the GLES renderer keeps: text and box faces made with SDL2_ttf (GlText.h),
// uploaded once and kept while they are drawn. A picture drawn at about its own size has no
// mipmaps (one bilinear fetch a pixel); 3D text, drawn much smaller than it is made, has them.
#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/render/GlText.h"

namespace eng::gl {

struct Texture {
    GLuint id = 0;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
};

class Textures {
public:
    explicit Textures(Fonts& fonts) : fonts_(fonts) {}
    ~Textures(); // with the context current
    Textures(const Textures&) = delete;
    Textures& operator=(const Textures&) = delete;

    // Null when there is nothing to show (empty text, no font) or the picture failed.
    // `left`: the lines of a text of several lines aligned left (else centred).
    const Texture* Text(const std::string& text, int px, bool bold, bool mipmaps, bool left = false);
    const Texture* Face(const BoxFace& face, int w, int h);

    // Once a frame: counts frames, and lets go of pictures not drawn for a few seconds once
    // there are many (texts change every round, and every window size makes new ones).
    void EndFrame();
    size_t size() const { return textures_.size(); }
    // The context was lost: the pictures' names are let go without being deleted; each is
    // made again the next time it is drawn.
    void Drop() {
        textures_.clear();
        byNumber_.clear();
    }

private:
    Texture* Upload(const std::string& key, SDL_Surface* s, bool mipmaps);
    // The picture asked for by its number (a digest of the request) before its key is made:
    // a frame asks for the same few every time, and making a key is a string built (a face's
    // with its colours printed). Null when not asked for since the pictures were last let go.
    const Texture* ByNumber(uint64_t number);
    const Texture* Numbered(uint64_t number, Texture* t);

    Fonts& fonts_;
    std::unordered_map<std::string, Texture> textures_;
    std::unordered_map<uint64_t, Texture*> byNumber_; // into textures_ (whose entries stay put)
    uint64_t frame_ = 0;
};

} // namespace eng::gl
