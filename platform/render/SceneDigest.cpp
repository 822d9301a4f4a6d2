#include "SceneDigest.h"

#include <cstring>
#include <string>

#include "Renderer.h"
#include "platform/app/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/Camera.h"
#include "platform/screen/Screen.h"
#include "platform/time/Time.h"
#include "platform/ui/UI.h"

namespace eng {
namespace {

// FNV-1a over the bytes of what is drawn.
struct Digest {
    uint64_t h = 1469598103934665603ULL;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ULL;
        }
    }
    template <class T>
    void Add(const T& v) {
        Bytes(&v, sizeof v);
    }
    void Add(const std::string& s) {
        Add(s.size());
        Bytes(s.data(), s.size());
    }
    void Add(const BoxFace& f) {
        Add(f.color);
        Add(f.text);
        Add(f.note);
        Add(f.textColor);
        Add(f.pattern);
    }
};

void AddComponent(Digest& d, const Component* c) {
    if (auto* m = dynamic_cast<const MeshRenderer*>(c)) {
        d.Add(m->size);
        d.Add(m->color);
        d.Add(m->top);
        d.Add(m->bottom);
    } else if (auto* s = dynamic_cast<const SpriteRenderer*>(c)) {
        d.Add(s->color);
        d.Add(s->size);
    } else if (auto* t = dynamic_cast<const TextMesh*>(c)) {
        d.Add(t->text);
        d.Add(t->color);
        d.Add(t->characterSize);
    } else if (auto* el = dynamic_cast<const UIElement*>(c)) {
        d.Add(el->rect);
        d.Add(el->enabled);
        if (auto* p = dynamic_cast<const Panel*>(el)) d.Add(p->color);
        if (auto* l = dynamic_cast<const Label*>(el)) {
            d.Add(l->text);
            d.Add(l->color);
            d.Add(l->fontSize);
        }
        if (auto* b = dynamic_cast<const Button*>(el)) {
            d.Add(b->label);
            d.Add(b->interactable);
            d.Add(b->color);
        }
        if (auto* f = dynamic_cast<const InputField*>(el)) {
            d.Add(f->text);
            d.Add(f->placeholder);
            d.Add(f->focused);
            // The caret blinks twice a second while the field has the focus.
            if (f->focused) d.Add(static_cast<int64_t>(Time::time() * 2.0) % 2);
        }
    }
}

void AddScene(Digest& d, const Scene& s) {
    for (const auto& o : s.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        bool drawn = false;
        for (const auto& c : o->components())
            if (dynamic_cast<const MeshRenderer*>(c.get()) || dynamic_cast<const SpriteRenderer*>(c.get()) ||
                dynamic_cast<const TextMesh*>(c.get()) || dynamic_cast<const UIElement*>(c.get())) {
                if (!drawn) {
                    d.Add(o.get());
                    d.Add(o->transform.LocalToWorld());
                    drawn = true;
                }
                AddComponent(d, c.get());
            }
    }
}

} // namespace

uint64_t SceneDigest() {
    Digest d;
    d.Add(Screen::width());
    d.Add(Screen::height());
    d.Add(Input::mousePosition()); // the buttons' hover look
    Engine* e = Engine::Current();
    if (!e) return d.h;
    if (Camera* cam = Camera::main()) {
        d.Add(cam->rect);
        d.Add(cam->fieldOfView);
        d.Add(cam->backgroundColor);
        d.Add(cam->transform().LocalToWorld());
    }
    if (e->activeScene()) AddScene(d, *e->activeScene());
    AddScene(d, e->persistentScene());
    return d.h;
}

} // namespace eng
