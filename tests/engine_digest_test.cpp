// The window draws a frame only when the scene's digest changes: it must change with
// everything that shows, and stay the same while nothing does.
#include "EngineFixture.h"

#include "platform/render/Renderer.h"
#include "platform/render/SceneDigest.h"
#include "platform/ui/UI.h"

namespace {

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
    engine.Run(1.0);
    engine.activeScene()->Find("logic only")->transform.localPosition.x = 4.0f;
    EXPECT_EQ(eng::SceneDigest(), before);
}

TEST_F(Digest, ChangesWithEverythingThatShows) {
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a box moves", [&] { box->transform.localPosition.y += 0.01f; }},
        {"a box turns", [&] { box->transform.localEulerAngles.z = 90.0f; }},
        {"a face's text", [&] { mesh->top.text = "7"; }},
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
    eng::Screen::SetSize(1280, 720);
}

} // namespace
