#pragma once
// A scene: the objects of one level, owned here, plus templates (objects that are not live,
// kept only to be copied with Instantiate). Components are kept in creation order, which is
// the order in which the frame loop starts and updates them, and in one list per kind, kept
// up as components come and go, so a steady frame looks nothing up.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameObject.h"

namespace eng {

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }

    // A live object; with a parent it becomes that parent's last child. A child of a
    // template is a template too.
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    // A template: never updated, collided or drawn; found by nobody; copied by Instantiate.
    GameObject* CreateTemplate(const std::string& name);

    GameObject* Find(const std::string& name) const;  // active live objects only
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    const std::vector<std::unique_ptr<GameObject>>& templates() const { return templates_; }
    const std::vector<Component*>& componentsInOrder() const { return order_; }

    // Every live component of kind T, on active objects or not, in creation order. The list
    // changes as components come and go: do not hold on to it across a script's call.
    template <class T>
    const std::vector<T*>& ComponentsOf() const;
    // Whether the component's object is live and active (its own `enabled` aside).
    static bool OnActiveObject(const Component* c) {
        return !c->gameObject->destroyed() && c->gameObject->activeInHierarchy();
    }
    // Every component of kind T on an active live object, in creation order (a new list).
    template <class T>
    std::vector<T*> ActiveComponents() const {
        std::vector<T*> out;
        for (T* t : ComponentsOf<T>())
            if (OnActiveObject(t)) out.push_back(t);
        return out;
    }

    // Removes the objects marked destroyed (end of frame). Calls OnDestroy first. Returns
    // whether it removed any.
    bool Sweep();
    // Counts every change to the list of components: one added, removed or moved away.
    uint64_t componentChanges() const { return changes_; }
    // Destroys everything (scene unload): OnDestroy on every component, then frees.
    void Clear();

    // Moves a root object with its children between scenes (keep across loads).
    void MoveTo(GameObject* root, Scene& other);

private:
    friend class GameObject;
    friend class Engine;
    friend void Destroy(GameObject* object);
    void Registered(Component* c);
    GameObject* Make(const std::string& name, GameObject* parent, bool asTemplate);
    // Drops the components that MoveTo sent to another scene from this scene's lists. They
    // stay until then, so a walk of the lists in progress is not disturbed (the engine calls
    // this where no walk runs and before any object can be freed).
    void DropMoved();

    // One kind's list, kept up where components are registered and swept; made again from
    // the whole order only after a move between scenes.
    struct KindList {
        virtual ~KindList() = default;
        virtual void Add(Component* c) = 0;
        virtual void DropDestroyed() = 0;
        virtual void Clear() = 0;
        bool made = false;
    };
    template <class T>
    struct KindListOf : KindList {
        std::vector<T*> items;
        void Add(Component* c) override {
            if (auto* t = dynamic_cast<T*>(c)) items.push_back(t);
        }
        void DropDestroyed() override {
            std::erase_if(items, [](T* t) { return t->gameObject->destroyed(); });
        }
        void Clear() override { items.clear(); }
    };

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::vector<Component*> order_;
    // Registered and not started yet, in creation order, each with the activity count at which
    // it was last found on an inactive object (the Start walk passes over those without
    // reading the component while the count stays).
    struct Unstarted {
        Component* c;
        uint64_t inactiveAt;
    };
    std::vector<Unstarted> unstarted_;
    // The started components not found to have the default Update, in the order they joined
    // the scene (a component joins when it starts, at its place by `joined_`).
    std::vector<Component*> updaters_;
    void StartedHere(Component* c);
    uint64_t joins_ = 0;                // the next component's place in order_
    bool moved_ = false;                // MoveTo left entries for DropMoved
    bool destroyedAny_ = false;         // Destroy marked an object here since the last Sweep
    uint64_t changes_ = 0;
    mutable std::vector<std::unique_ptr<KindList>> kinds_; // by ComponentKind<T>()
};

template <class T>
const std::vector<T*>& Scene::ComponentsOf() const {
    const size_t kind = ComponentKind<T>();
    if (kinds_.size() <= kind) kinds_.resize(kind + 1);
    if (!kinds_[kind]) kinds_[kind] = std::make_unique<KindListOf<T>>();
    auto& list = static_cast<KindListOf<T>&>(*kinds_[kind]);
    if (!list.made) {
        list.items.clear();
        for (Component* c : order_)
            if (c->gameObject->scene() == this) list.Add(c);
        list.made = true;
    }
    return list.items;
}

} // namespace eng
