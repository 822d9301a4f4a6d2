/*
 * Turns text and box faces into GL textures and keeps them for reuse. A request is looked up first
 * by a 64-bit digest, then by a string key, and only when both miss is the picture drawn into an
 * SDL surface and uploaded. A failure is kept as an entry with id 0, which callers receive as
 * null, so it is not tried again while the entry lives. Each hit stamps the entry with the current
 * frame, and EndFrame deletes by that stamp. Uploading and deleting need the context current.
 */
#include "GlTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/SceneDigest.h"

namespace eng::gl {

Textures::~Textures() {
    for (auto& [key, t] : textures_)
        if (t.id) glDeleteTextures(1, &t.id);
}

const Texture* Textures::ByNumber(uint64_t number) {
    auto it = byNumber_.find(number);
    if (it == byNumber_.end()) return nullptr;
    it->second->lastUsed = frame_;
    return it->second;
}

const Texture* Textures::Numbered(uint64_t number, Texture* t) {
    if (t) byNumber_[number] = t;
    return t && t->id ? t : nullptr;
}

// Takes ownership of `s` and frees it on each path. The result is never null: a failure yields an
// entry with id 0.
Texture* Textures::Upload(const std::string& key, SDL_Surface* s, bool mipmaps) {
    if (!s) return &(textures_[key] = Texture{0, 0, 0, frame_}); // the failure is remembered, not retried every frame
    SDL_Surface* rgba = s->format->format == SDL_PIXELFORMAT_RGBA32 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        SDL_FreeSurface(s);
        return &(textures_[key] = Texture{0, 0, 0, frame_});
    }
    Texture t;
    t.w = rgba->w;
    t.h = rgba->h;
    t.lastUsed = frame_;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Row length counts texels, not bytes: a pitch of 416 bytes steps 104 texels a row even when
    // the picture is 100 wide. It is reset below because it is context state and would skew later
    // uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    SDL_LockSurface(rgba);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.w, t.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    SDL_UnlockSurface(rgba);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // Without mipmaps the filter must be set to a plain one: GL's default expects mipmap levels,
    // and the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The caller's binding is now stale: unbind, so the renderer's record of it holds.
    glBindTexture(GL_TEXTURE_2D, 0);
    if (rgba != s) SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    return &(textures_[key] = t);
}

const Texture* Textures::Text(const std::string& text, int px, bool bold, bool mipmaps, bool left) {
    if (text.empty() || !fonts_.ok()) return nullptr;
    const int64_t how = (int64_t{px} << 8) | (bold ? 1 : 0) | (mipmaps ? 2 : 0) | (left ? 4 : 0) | 8;
    const uint64_t number = DigestBytes(DigestBytes(0, &how, sizeof how), text.data(), text.size());
    if (const Texture* t = ByNumber(number)) return t->id ? t : nullptr;
    // For "Hi" at 64, bold with mipmaps, the key is "t|64bm|Hi". The text comes last, so no
    // character in it can pass for a flag.
    std::string key = "t|" + std::to_string(px) + (bold ? "b" : "r") + (mipmaps ? "m" : "") + (left ? "l|" : "|") + text;
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUsed = frame_;
        return Numbered(number, &it->second);
    }
    return Numbered(number, Upload(key, RenderText(fonts_, text, px, bold, left), mipmaps));
}

namespace {

// The picture's corners rounded (radius 7 % of its short side, as a card's or a plate's; half
// of it for a round face, a disc) into its alpha, each texel covered as much as its centre
// lies inside, smoothed over one texel.
SDL_Surface* RoundCorners(SDL_Surface* s, bool round) {
    if (!s) return nullptr;
    SDL_Surface* rgba = s->format->format == SDL_PIXELFORMAT_RGBA32 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba != s) SDL_FreeSurface(s);
    if (!rgba) return nullptr;
    const float w = static_cast<float>(rgba->w), h = static_cast<float>(rgba->h);
    const float r = (round ? 0.5f : 0.07f) * std::min(w, h);
    // Only the four corner blocks are visited: a 100 by 50 card has r = 3.5 and reach 5, and
    // elsewhere the cover would be 1 anyway.
    const int reach = static_cast<int>(std::ceil(r)) + 1;
    SDL_LockSurface(rgba);
    auto* px = static_cast<uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        const bool rowNearEdge = y < reach || y >= rgba->h - reach;
        if (!rowNearEdge) continue;
        for (int x = 0; x < rgba->w; ++x) {
            if (x >= reach && x < rgba->w - reach) continue;
            // Distance from the texel's centre to the rounded rectangle (< 0 inside).
            const float qx = std::fabs(x + 0.5f - 0.5f * w) - (0.5f * w - r);
            const float qy = std::fabs(y + 0.5f - 0.5f * h) - (0.5f * h - r);
            const float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
            // In that card, texel (0, 0) has d of about 0.74 and is cleared, (0, 1) has 0.11 and
            // keeps about 39 % of its alpha, and (1, 1) at -0.67 keeps all of it.
            const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            uint8_t& a = px[y * rgba->pitch + 4 * x + 3];
            a = static_cast<uint8_t>(std::lround(a * cover));
        }
    }
    SDL_UnlockSurface(rgba);
    return rgba;
}

} // namespace

const Texture* Textures::Face(const BoxFace& face, int w, int h) {
    const int64_t size = (int64_t{w} << 32) | static_cast<uint32_t>(h);
    const float noteScale = FaceNoteScale(face);
    const uint64_t number = DigestBytes(DigestBytes(FaceDigest(face), &size, sizeof size), &noteScale, sizeof noteScale);
    if (const Texture* t = ByNumber(number)) return t->id ? t : nullptr;
    std::string key = "f|" + FaceKey(face, w, h);
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUsed = frame_;
        return Numbered(number, &it->second);
    }
    return Numbered(number, Upload(key, RoundCorners(RenderFace(fonts_, face, w, h), face.round), false));
}

void Textures::EndFrame() {
    ++frame_;
    // (A face whose colour glides asks by a new number every frame for the same few pictures.)
    if (byNumber_.size() > 2000) byNumber_.clear();
    if (textures_.size() < 400) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A picture last drawn in frame 10 goes once frame_ reaches 191, if there are still many.
        // Pointers handed out for it end with it, so callers must ask again each frame.
        if (frame_ - it->second.lastUsed > 180) {
            byNumber_.clear(); // (it may point at this one)
            if (it->second.id) glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace eng::gl
