#pragma once
// Scene objects and their components.
//
// The scene owns every object; an object owns its components. Components and scripts hold
// plain non-owning pointers to each other. An object is active when it and every parent is
// active; inactive objects neither start, update, collide nor render.
#include <cstdint>
#include <array>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Transform.h"
#include "platform/time/Sequence.h"

namespace eng {

class Component;
class Scene;

// A number for each kind of component asked for by type (per-kind lists, remembered look-ups).
size_t NewComponentKind();
template <class T>
size_t ComponentKind() {
    static const size_t kind = NewComponentKind();
    return kind;
}

class GameObject {
public:
    std::string name;
    std::string tag;
    Transform transform;

    GameObject(std::string name, Scene* scene);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool on) {
        if (activeSelf_ == on) return;
        activeSelf_ = on;
        ++activityChanges_;
    }
    // Counts the calls that can change whether an object is active in the hierarchy
    // (SetActive, SetParent), so that an object found inactive need not be looked at again
    // until the count moves.
    static uint64_t activityChanges() { return activityChanges_; }
    bool CompareTag(const std::string& t) const { return tag == t; }

    // Children, by index in the order they were attached.
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int i) const;
    GameObject* parent() const { return parent_; }
    void SetParent(GameObject* p); // keeps the local transform values
    const std::vector<GameObject*>& children() const { return children_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Scene* scene() const { return scene_; }
    bool destroyed() const { return destroyed_; }
    bool isTemplate() const { return isTemplate_; }

    // Looks up an active object by name in the loaded scene and in the kept objects.
    static GameObject* Find(const std::string& name);

    // Attaches an already-made component (used when copying objects).
    Component* AddComponentCopy(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

private:
    friend void Destroy(GameObject* object);
    friend class Scene;
    friend class Engine;
    Component* Attach(std::unique_ptr<Component> c);

    static inline uint64_t activityChanges_ = 0; // frame thread only
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool isTemplate_ = false;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // GetComponent's last answers by kind (found or not), so a steady frame casts nothing;
    // forgotten when a component is attached.
    struct Found {
        size_t kind;
        void* component;
    };
    mutable std::array<Found, 4> found_{};
    mutable size_t foundCount_ = 0;
    mutable size_t foundNext_ = 0; // the entry to replace when all are taken
};

// A behaviour or a piece of data attached to an object. Lifecycle, as run by the frame
// loop (see Engine::Frame): Awake when attached; Start before the first Update while the
// object is active; Update every frame while active; OnDestroy when the object or its
// scene goes. Trigger volumes report colliders entering and leaving to the components on
// the volume's own object.
class Component {
public:
    virtual ~Component();

    GameObject* gameObject = nullptr;
    Transform& transform() const { return gameObject->transform; }
    bool enabled = true;

    virtual void Awake() {}
    virtual void Start() {}
    // The default does nothing and marks the component as one whose Update need not be called
    // again (most components are data: colliders, renderers, card faces).
    virtual void Update() { emptyUpdate_ = true; }
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(class BoxCollider*) {}
    virtual void OnTriggerExit(class BoxCollider*) {}

    // Copies this component for a copied object (Instantiate).
    virtual std::unique_ptr<Component> Clone() const = 0;

    // Starts a timed sequence owned by this component; it ends when the component does.
    void StartCoroutine(Sequence s);

    bool started() const { return started_; }

protected:
    Component() = default;
    Component(const Component&) = default;
    Component& operator=(const Component&) = default;
    // For a component whose Update changes only what is drawn (texts, colours, a mesh's size
    // or offset, never a transform or an object's activity): an engine that is never drawn
    // does not call it.
    void OnlyDrawn() { drawnOnly_ = true; }

private:
    friend class Engine;
    friend class GameObject;
    friend class Scene;
    bool started_ = false;
    bool emptyUpdate_ = false;
    bool drawnOnly_ = false;
    uint64_t joined_ = 0; // its place in its scene's order of components
    uint64_t inactiveAt_ = ~uint64_t{0}; // activityChanges() when not started for an inactive object
};

// Base for concrete components: gives them a copy-based Clone(). Base may be another
// abstract component kind (for example a user-interface element).
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        auto c = std::make_unique<Derived>(static_cast<const Derived&>(*this));
        return c;
    }
};

// Object creation and removal, usable from any script.
GameObject* Instantiate(const GameObject* original, const glm::vec3& position, const glm::vec3& eulerAngles);
void Destroy(GameObject* object);      // at the end of the frame
void DontDestroyOnLoad(GameObject* object);

// ---- template implementations -----------------------------------------------------------

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
    const size_t kind = ComponentKind<T>();
    for (size_t i = 0; i < foundCount_; ++i)
        if (found_[i].kind == kind) return static_cast<T*>(found_[i].component);
    T* found = nullptr;
    for (auto& c : components_)
        if ((found = dynamic_cast<T*>(c.get()))) break;
    Found& slot = foundCount_ < found_.size() ? found_[foundCount_++] : found_[foundNext_++ % found_.size()];
    slot = {kind, static_cast<void*>(found)};
    return found;
}

template <class T>
T* GameObject::GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : children_)
        if (auto* t = ch->GetComponentInChildren<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

} // namespace eng
