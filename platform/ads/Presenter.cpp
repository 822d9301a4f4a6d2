#include "Presenter.h"

#include "platform/app/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UI.h"

namespace eng::ads {

void HeadlessPresenter::ShowInterstitial(const InterstitialView&, InterstitialControls controls) {
    Service::Instance().After(HeadlessCloseDelay, std::move(controls.closed));
}

namespace {
// Marks an object that a presenter built; the token expires when the object goes.
class PresenterMark : public ComponentOf<PresenterMark> {
public:
    std::shared_ptr<int> alive;
    void Awake() override { alive = std::make_shared<int>(0); }
    void OnDestroy() override { alive.reset(); }
};

GameObject* Build(Scene& kept, const char* name, GameObject* parent, std::weak_ptr<void>* alive) {
    GameObject* o = kept.CreateObject(name, parent);
    auto* mark = o->AddComponent<PresenterMark>();
    if (alive) *alive = mark->alive;
    return o;
}
} // namespace

void ScenePresenter::ShowBanners(const std::vector<Snapshot::Banner>& banners) {
    Engine* e = Engine::Current();
    GameObject* strip = banner_.get();
    if (banners.empty() || !e) {
        if (strip) Destroy(strip);
        banner_ = {};
        return;
    }
    const Snapshot::Banner& b = banners.back();
    if (!strip) {
        Scene& kept = e->persistentScene();
        strip = Build(kept, BannerName, nullptr, &banner_.alive);
        banner_.object = strip;
        // The strip only shows; it takes no taps, so the game's controls near it still work.
        auto* panel = strip->AddComponent<Panel>();
        panel->raycastTarget = false;
        panel->color = {0.95f, 0.82f, 0.25f, 1.0f};
        GameObject* text = Build(kept, "HouseBannerText", strip, nullptr);
        auto* label = text->AddComponent<Label>();
        label->color = Colors::black;
        label->fontSize = 22.0f; // one line across the strip
        label->text = "Scrow - play a quick round with friends!";
    }
    // A standard banner, scaled from phone points to the canvas, centred at the bottom.
    const float w = static_cast<float>(b.size.width) * 1.6f, h = static_cast<float>(b.size.height) * 1.6f;
    const float y = b.position == AdPosition::Bottom ? Canvas::Height - h : 0.0f;
    CanvasRect r{(Canvas::Width - w) * 0.5f, y, w, h};
    // Held to its edge of the screen, on either shape.
    const glm::vec2 at = b.position == AdPosition::Bottom ? Anchor::Bottom : Anchor::Top;
    const CanvasRect upright{(Canvas::Height - w) * 0.5f, b.position == AdPosition::Bottom ? Canvas::Width - h : 0.0f, w, h};
    strip->GetComponent<Panel>()->Place(r, at, upright, at);
    if (GameObject* text = strip->GetChild(0)) text->GetComponent<Label>()->Place(r, at, upright, at);
}

void ScenePresenter::ShowInterstitial(const InterstitialView& view, InterstitialControls controls) {
    Engine* e = Engine::Current();
    if (!e) { // nowhere to draw: behave as headless
        HeadlessPresenter().ShowInterstitial(view, std::move(controls));
        return;
    }
    Scene& kept = e->persistentScene();
    GameObject* root = Build(kept, AdvertName, nullptr, nullptr);
    // The whole canvas is the advert: a tap anywhere on it is a click and reaches nothing below.
    auto* body = root->AddComponent<Button>();
    body->rect = {0, 0, Canvas::Width, Canvas::Height};
    body->color = {0.08f, 0.2f, 0.35f, 1.0f};
    body->label = "";
    body->onClick = controls.clicked;

    GameObject* title = Build(kept, "HouseAdvertTitle", root, nullptr);
    auto* label = title->AddComponent<Label>();
    label->Place({140, 220, 1000, 120}, Anchor::Middle, {20, 440, 680, 120}, Anchor::Middle);
    label->fontSize = 56.0f;
    label->text = "Scrow - the card game";
    GameObject* note = Build(kept, "HouseAdvertNote", root, nullptr);
    auto* small = note->AddComponent<Label>();
    small->Place({140, 360, 1000, 60}, Anchor::Middle, {20, 580, 680, 60}, Anchor::Middle);
    small->fontSize = 30.0f;
    small->text = "Four rounds, the lowest hand wins. Tap to find out more.";

    // Made last, so it lies over the body and takes the taps that land on it.
    GameObject* close = Build(kept, CloseName, root, nullptr);
    auto* button = close->AddComponent<Button>();
    // Finger-sized, in the top-right corner of the screen.
    button->Place({Canvas::Width - 200, 16, 184, 84}, Anchor::TopRight, {Canvas::Height - 200, 16, 184, 84}, Anchor::TopRight);
    button->label = "Close";
    button->onClick = [root, closed = controls.closed] {
        if (closed) closed();
        Destroy(root); // the button belongs to root, so root is alive while it is pressed
    };
}

} // namespace eng::ads
