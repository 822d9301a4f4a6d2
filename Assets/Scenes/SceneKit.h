#pragma once
// Building blocks for the scene data: the card clips and templates, the synthesized sounds,
// and small helpers to make objects and interface pieces.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScreenShapeCamera.h"
#include "TableLayout.h"
#include "TablePlumbing.h"
#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UI.h"

namespace kit {

// ---- sounds (made once, at first use) ---------------------------------------------------
struct Sounds {
    SoundClip cardOffDeck;  // slot 0
    SoundClip cardOnPile;   // slot 1
    SoundClip roundEnd;     // slot 2
};
const Sounds& GameSounds();

// ---- clips ------------------------------------------------------------------------------
using ClipPtr = std::shared_ptr<const eng::AnimationClip>;
// A clip that adds offsets to the pose it starts from; with `child` >= 0 it moves that child.
ClipPtr RelativeClip(const std::string& name, std::vector<eng::Keyframe> keys, int child = -1);
// A clip that carries its object to a fixed pose, with optional offsets on the way.
ClipPtr ToPoseClip(const std::string& name, float length, const glm::vec3& pos, const glm::vec3& euler,
                   std::vector<eng::Keyframe> keys = {});
// Every clip a card carries on a table of `players` (each bot adds its own draw and discard).
std::vector<ClipPtr> CardClips(const layout::Plan& table);

// ---- objects ----------------------------------------------------------------------------
eng::GameObject* Make(eng::Scene& s, const std::string& name, const glm::vec3& pos,
                      const glm::vec3& euler = glm::vec3(0.0f), eng::GameObject* parent = nullptr);
eng::BoxCollider* AddBox(eng::GameObject* o, const glm::vec3& size, bool trigger = false,
                         const glm::vec3& center = glm::vec3(0.0f));
eng::MeshRenderer* AddMesh(eng::GameObject* o, const glm::vec3& size, const eng::Color& color);
eng::TextMesh* AddText(eng::GameObject* o, const std::string& text, float size, const eng::Color& color);

// The cards' look: the back's colour and its medallion's mark, the band of a card value.
inline const eng::Color kBackColor{0.14f, 0.22f, 0.52f, 1.0f};
inline const char* const kBackMark = "S";
eng::Color ValueBand(int value);

// A card's face printed for its value (0: a card the player was never shown, printed blank).
void PrintFace(eng::MeshRenderer& mesh, int id);
// A card's value set, its record's and its face's (an online table learns values as it goes).
void SetCardValue(eng::GameObject* card, int id);

// The 52 (or the stacked) card templates.
std::vector<eng::GameObject*> MakeDeck(eng::Scene& s, const layout::Plan& table);

// ---- interface --------------------------------------------------------------------------
// Where an interface element lies on each shape of screen, in one description: its rect and
// anchor on the wide design frame and on the upright one.
struct Spot {
    eng::CanvasRect wide;
    glm::vec2 wideAnchor;
    eng::CanvasRect tall;
    glm::vec2 tallAnchor;
};
template <typename Element>
Element* PlaceAt(Element* e, const Spot& at) {
    e->Place(at.wide, at.wideAnchor, at.tall, at.tallAnchor);
    return e;
}
eng::Panel* AddPanel(eng::Scene& s, const std::string& name, eng::CanvasRect r, eng::GameObject* parent = nullptr);
eng::Label* AddLabel(eng::Scene& s, const std::string& name, eng::CanvasRect r, const std::string& text,
                     float fontSize, eng::GameObject* parent = nullptr);
eng::Button* AddButton(eng::Scene& s, const std::string& name, eng::CanvasRect r, const std::string& label,
                       std::function<void()> onClick, eng::GameObject* parent = nullptr);
// The main camera, fitted to the screen; on a portrait screen with a 9:16 picture and, when
// given, a pose of its own.
eng::GameObject* AddCamera(eng::Scene& s, const glm::vec3& pos, const glm::vec3& euler, float fov);
eng::GameObject* AddCamera(eng::Scene& s, const ScreenShapeCamera::View& landscape, const ScreenShapeCamera::View& portrait);
// A portrait picture: 9 wide to 16 high.
inline constexpr float kPortraitRatio = 9.0f / 16.0f;

} // namespace kit
