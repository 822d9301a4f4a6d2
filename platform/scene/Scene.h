#pragma once
// A scene: the objects of one level, owned here, plus templates (objects that are not live,
// kept only to be copied with Instantiate). Components are kept in creation order, which is
// the order in which the frame loop starts and updates them.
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
    const std::vector<Component*>& componentsInOrder() const { return order_; }

    // Every component of kind T on an active live object, in creation order.
    template <class T>
    std::vector<T*> ActiveComponents() const {
        std::vector<T*> out;
        for (Component* c : order_)
            if (auto* t = dynamic_cast<T*>(c))
                if (!c->gameObject->destroyed() && c->gameObject->activeInHierarchy()) out.push_back(t);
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
    void Registered(Component* c);
    GameObject* Make(const std::string& name, GameObject* parent, bool asTemplate);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::vector<Component*> order_;
    uint64_t changes_ = 0;
};

} // namespace eng
