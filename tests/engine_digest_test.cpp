// The window draws a frame only when the scene's digest changes: it must change with
// everything that shows, and stay the same while nothing does.
#include "EngineFixture.h"

#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneDigest.h"
#include "platform/time/Time.h"
#include "platform/ui/UI.h"

namespace {

// Loads one small scene with objects that draw and one that does not, then compares the scene's
// digest before and after a change. SetUp runs a frame first, so the baseline is taken after
// start-up. The tests change the scene through the pointers kept here, which point into the loaded
// scene. The last test also reads the draw list itself, to learn when the picture will next change
// with no call from outside.
class Digest : public enginetest::EngineFixture {
protected:
    eng::GameObject* box = nullptr;
    eng::MeshRenderer* mesh = nullptr;
    eng::TextMesh* text = nullptr;
    eng::Label* label = nullptr;
    eng::GameObject* hidden = nullptr;

    void SetUp() override {
        Load("level", [&](eng::Scene& s) {
            s.CreateObject("camera")->AddComponent<eng::Camera>();
            box = s.CreateObject("box");
            mesh = box->AddComponent<eng::MeshRenderer>();
            text = s.CreateObject("words")->AddComponent<eng::TextMesh>();
            label = s.CreateObject("label")->AddComponent<eng::Label>();
            // It can draw but starts switched off, so that activating it is a change on screen.
            hidden = s.CreateObject("unseen");
            hidden->AddComponent<eng::SpriteRenderer>();
            hidden->SetActive(false);
            s.CreateObject("logic only"); // nothing drawn: its moves change nothing on screen
        });
        engine.Frame(kFrame);
    }
};

TEST_F(Digest, StaysWhileNothingShownChanges) {
    const uint64_t before = eng::SceneDigest();
    // A second of frames goes by as well, so the passing of time alone must not reach the digest.
    engine.Run(1.0);
    engine.activeScene()->Find("logic only")->transform.localPosition.x = 4.0f;
    EXPECT_EQ(eng::SceneDigest(), before);
}

TEST_F(Digest, ChangesWithEverythingThatShows) {
    // The changes are not undone, so each is measured against the scene the ones before it left.
    // The order matters: the box carries the mesh, so hiding it comes after the changes to its
    // faces and colour.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a box moves", [&] { box->transform.localPosition.y += 0.01f; }},
        {"a box turns", [&] { box->transform.localEulerAngles.z = 90.0f; }},
        {"a face's text", [&] { mesh->top.text = "7"; }},
        {"a face's sign", [&] { mesh->top.sign = "eye"; }},
        {"a face's underline", [&] { mesh->top.underline = true; }},
        {"a colour", [&] { mesh->color.x = 0.1f; }},
        {"3D text", [&] { text->text = "23"; }},
        {"a label", [&] { label->text = "Round 1"; }},
        {"an object shows", [&] { hidden->SetActive(true); }},
        {"an object hides", [&] { box->SetActive(false); }},
        {"the screen size", [&] { eng::Screen::SetSize(1024, 768); }},
    };
    for (const auto& [what, change] : changes) {
        const uint64_t before = eng::SceneDigest();
        change();
        EXPECT_NE(eng::SceneDigest(), before) << what;
    }
    // The size is set by a static call and not on the scene, so it would carry over into later
    // tests.
    eng::Screen::SetSize(1280, 720);
}

// The picture's own changes that no object's move makes: a button lights up under the
// pointer, and a focused field's caret blinks (the list says when it will next change).
TEST_F(Digest, ChangesWithTheHoverLookAndTheCaretOnly) {
    auto pointAt = [](glm::vec2 p) {
        eng::PointerState ps;
        ps.position = p;
        eng::Input::Set(ps, false);
    };
    auto* button = engine.activeScene()->CreateObject("button")->AddComponent<eng::Button>();
    button->rect = {100, 100, 200, 60};
    pointAt({900, 600});
    // Both of the first two points lie outside the button, which shows that the pointer's position
    // itself is not part of the digest.
    const uint64_t away = eng::SceneDigest();
    pointAt({910, 610});
    EXPECT_EQ(eng::SceneDigest(), away) << "the pointer moved over nothing";
    pointAt({150, 120});
    EXPECT_NE(eng::SceneDigest(), away) << "the pointer came over the button";

    EXPECT_EQ(eng::CollectDrawList().changesAt, INT64_MAX) << "nothing blinks";
    auto* field = engine.activeScene()->CreateObject("field")->AddComponent<eng::InputField>();
    field->rect = {100, 300, 300, 50};
    field->focused = true;
    // The list is kept so that the deadline and the digest describe the same moment.
    const eng::DrawList list = eng::CollectDrawList();
    EXPECT_GT(list.changesAt, eng::Time::nowMicros());
    EXPECT_LE(list.changesAt, eng::Time::nowMicros() + 500000);
    const uint64_t shown = eng::Digest(list);
    // The deadline is at most 500000 microseconds away, so half a second reaches it. The pointer
    // stays over the button meanwhile, so the hover look does not account for the difference.
    engine.Run(0.5);
    EXPECT_NE(eng::SceneDigest(), shown) << "the caret blinked";
}

} // namespace
