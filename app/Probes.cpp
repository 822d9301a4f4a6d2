/*
 * Reports to an outside script, on stdout, where buttons, text fields and chosen objects can be
 * clicked, and stays silent while nothing has changed. The constructor turns the options into
 * watched paths. AfterFrame then compares the current state with what it last printed, kept in
 * lastUi_ for the UI block and in a Watch for each object. Paths go through Resolve again on each
 * frame, so no object pointer is kept from one frame to the next. A change in the engine's count
 * of loaded scenes makes both parts print again.
 */
#include "Probes.h"

#include <cmath>
#include <cstdio>
#include <cstdint>

#include "platform/app/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/PlainNumber.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Focus.h"
#include "platform/screen/Screen.h"
#include "platform/ui/UI.h"

namespace {

// With duplicates, the first match in the scene's own order wins. A null scene gives null, so
// Resolve can pass the active scene unchecked.
eng::GameObject* FindIn(eng::Scene* s, bool byTag, const std::string& key) {
    if (!s) return nullptr;
    // Inactive objects count too: a hidden highlight is still "there", just not shown.
    for (auto& o : s->objects())
        if (!o->destroyed() && (byTag ? o->tag == key : o->name == key)) return o.get();
    return nullptr;
}

} // namespace

Probes::Probes(const Options& options, std::function<glm::vec2(glm::vec2)> toWindow)
    : printUi_(options.printUi), toWindow_(std::move(toWindow)) {
    for (const std::string& p : options.printObjects) watches_.push_back({p});
}

eng::GameObject* Probes::Resolve(const std::string& path) {
    eng::Engine* e = eng::Engine::Current();
    if (!e) return nullptr;
    // The first slash ends the name, so a name that itself holds a slash can't be reached. Without
    // one, find gives npos and substr takes the whole path. "tag:Deck/2/0" looks up the tag Deck,
    // then its child 2, then that child's child 0.
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    const bool byTag = head.rfind("tag:", 0) == 0;
    if (byTag) head = head.substr(4);
    eng::GameObject* o = FindIn(e->activeScene(), byTag, head);
    // The persistent scene is tried only when the active one has no match, so the active scene
    // wins a shared name.
    if (!o) o = FindIn(&e->persistentScene(), byTag, head);
    while (o && slash != std::string::npos) {
        const size_t next = path.find('/', slash + 1);
        const std::string part = path.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
        // A child's index: plain digits ("+1", " 1" and "0x1" name no child).
        uint64_t i = 0;
        // The count itself is no valid index: with 3 children, 0 to 2 pass and 3 gives null. A bad
        // step ends the search; another object of the same name isn't tried.
        if (!eng::WholeNumber(part, static_cast<uint64_t>(o->childCount()), i) || i >= static_cast<uint64_t>(o->childCount()))
            return nullptr;
        o = o->GetChild(static_cast<int>(i));
        slash = next;
    }
    return o;
}

void Probes::AfterFrame() {
    eng::Engine* e = eng::Engine::Current();
    if (!e) return;
    // loads_ starts at -1, so the first frame counts as a new scene and prints its state.
    const bool newScene = e->scenesLoaded() != loads_;
    loads_ = e->scenesLoaded();

    if (printUi_) {
        std::string lines;
        eng::Scene* scenes[2] = {e->activeScene(), &e->persistentScene()};
        for (eng::Scene* s : scenes) {
            if (!s) continue;
            for (eng::Button* b : s->ActiveComponents<eng::Button>()) {
                auto p = eng::ScriptedInput::PointFor(b);
                if (!p) continue;
                const glm::vec2 w = toWindow_(*p);
                char buf[64];
                std::snprintf(buf, sizeof buf, "ui-button %d %d ", static_cast<int>(std::lround(w.x)),
                              static_cast<int>(std::lround(w.y)));
                // The label is joined on outside buf, so a long one isn't cut at 64 bytes.
                lines += buf + b->label + "\n";
            }
            // A text field, with what it shows (so that a script sees its typing arrive).
            for (eng::InputField* f : s->ActiveComponents<eng::InputField>()) {
                if (!f->ShownNow()) continue;
                const glm::vec2 w = toWindow_(eng::Canvas::CanvasToScreen(f->Placed().Center()));
                char buf[64];
                std::snprintf(buf, sizeof buf, "ui-field %d %d ", static_cast<int>(std::lround(w.x)),
                              static_cast<int>(std::lround(w.y)));
                lines += buf + f->text + "\n";
            }
        }
        // Where the keys' focus ring is, while it shows.
        if (eng::Focus::Ring(eng::Canvas::OnScreen()))
            if (auto* b = dynamic_cast<eng::Button*>(eng::Focus::Current())) lines += "ui-focus " + b->label + "\n";
        // The header goes out even when lines is empty, which is how a script learns that the last
        // button went away.
        if (lines != lastUi_ || newScene) {
            std::printf("ui-scene %s\n%s", e->activeScene() ? e->activeScene()->name().c_str() : "", lines.c_str());
            std::fflush(stdout);
            lastUi_ = lines;
        }
    }

    for (Watch& w : watches_) {
        if (newScene) w.printed = false;
        eng::GameObject* o = Resolve(w.path);
        bool shown = false;
        glm::vec2 at(0.0f);
        if (o && o->activeInHierarchy()) {
            if (auto p = eng::ScriptedInput::PointFor(o)) {
                // Tested in screen pixels, before toWindow_ changes the units. The far edges are
                // outside: at width 1280, x = 1279.5 shows and 1280 doesn't.
                shown = p->x >= 0 && p->y >= 0 && p->x < eng::Screen::width() && p->y < eng::Screen::height();
                at = toWindow_(*p);
            }
        }
        // w.at is the last printed place, not last frame's, so slow drift adds up: at half a pixel
        // a frame, the fifth frame (2.5 > 2) prints.
        const bool moved = shown && w.shown && glm::length(at - w.at) > 2.0f;
        if (!w.printed || shown != w.shown || moved) {
            if (shown)
                std::printf("object %s shown %d %d\n", w.path.c_str(), static_cast<int>(std::lround(at.x)),
                            static_cast<int>(std::lround(at.y)));
            else
                std::printf("object %s hidden\n", w.path.c_str());
            std::fflush(stdout);
            w.printed = true;
            w.shown = shown;
            w.at = at;
        }
    }
}
