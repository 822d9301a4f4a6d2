/*
 * Builds, copies, moves and frees scene objects, and keeps the lists that say which components
 * wait to start and which are updated. Attaching a component to a live object registers it with
 * the scene, then wakes it; once started it may join the updaters. Removal takes two steps:
 * Destroy only marks, and Sweep later calls OnDestroy, drops the pointers held in the lists and
 * frees the objects. A move between scenes also leaves its old entries behind until DropMoved.
 */
#include "Scene.h"

#include <algorithm>

#include "platform/scene/SceneHost.h"

namespace eng {

// ---- GameObject -------------------------------------------------------------------------

GameObject::GameObject(std::string n, Scene* s) : name(std::move(n)), scene_(s) {
    transform.gameObject = this;
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

GameObject* GameObject::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<size_t>(i)];
}

void GameObject::SetParent(GameObject* p) {
    ++activityChanges_;
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = p;
    transform.parent = p ? &p->transform : nullptr;
    if (p) p->children_.push_back(this);
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    c->gameObject = this;
    c->started_ = false; // a copy of a started component has not started here
    // No real count reaches this value, so a copy does not inherit its source's "found inactive"
    // mark.
    c->inactiveAt_ = ~uint64_t{0};
    Component* raw = c.get();
    components_.push_back(std::move(c));
    foundCount_ = 0; // an earlier "none" may be wrong now
    // A template's components are neither listed nor woken. Registering comes before Awake, so a
    // ComponentsOf call made inside Awake already finds this component.
    if (!isTemplate_ && scene_) {
        scene_->Registered(raw);
        raw->Awake();
    }
    return raw;
}

GameObject* GameObject::Find(const std::string& name) {
    SceneHost* e = SceneHost::Current();
    if (!e) return nullptr;
    // The loaded scene is asked first, so its object wins over a kept one of the same name.
    if (e->activeScene())
        if (auto* o = e->activeScene()->Find(name)) return o;
    return e->persistentScene().Find(name);
}

// ---- Component --------------------------------------------------------------------------

Component::~Component() = default;

void Component::StartCoroutine(Sequence s) {
    if (SceneHost* e = SceneHost::Current()) e->AddSequence(this, std::move(s));
}

// ---- Scene ------------------------------------------------------------------------------

Scene::~Scene() { Clear(); }

GameObject* Scene::Make(const std::string& name, GameObject* parent, bool asTemplate) {
    auto obj = std::make_unique<GameObject>(name, this);
    GameObject* raw = obj.get();
    raw->isTemplate_ = asTemplate || (parent && parent->isTemplate_);
    (raw->isTemplate_ ? templates_ : objects_).push_back(std::move(obj));
    if (parent) raw->SetParent(parent);
    return raw;
}

GameObject* Scene::CreateObject(const std::string& name, GameObject* parent) { return Make(name, parent, false); }
GameObject* Scene::CreateTemplate(const std::string& name) { return Make(name, nullptr, true); }

GameObject* Scene::Find(const std::string& name) const {
    for (auto& o : objects_)
        if (o->name == name && !o->destroyed_ && o->activeInHierarchy()) return o.get();
    return nullptr;
}

void Scene::Registered(Component* c) {
    order_.push_back(c);
    unstarted_.push_back({c, c->inactiveAt_});
    c->joined_ = joins_++;
    // A list not made yet is passed over: ComponentsOf fills it from `order_` when it is next
    // asked for.
    for (auto& list : kinds_)
        if (list && list->made) list->Add(c);
    ++changes_;
}

void Scene::StartedHere(Component* c) {
    if (c->emptyUpdate_) return;
    if (c->drawnOnly_) {
        const SceneHost* e = SceneHost::Current();
        // Without a host the component is kept, as if frames were drawn.
        if (e && !e->drawn()) return;
    }
    // A component can start long after its neighbours, when its object becomes active. The search
    // puts it back in creation order: among places 0, 2 and 5, a component with place 3 goes in
    // before 5.
    auto at = std::upper_bound(updaters_.begin(), updaters_.end(), c,
                               [](const Component* a, const Component* b) { return a->joined_ < b->joined_; });
    updaters_.insert(at, c);
}

// Numbers run from 0 without gaps because they index each scene's `kinds_`.
size_t NewComponentKind() {
    static size_t kinds = 0;
    return kinds++;
}

void Scene::DropMoved() {
    if (!moved_) return;
    moved_ = false;
    // This reads the component and its object, so both must still exist. The lists by kind need no
    // pass here, since MoveTo marks them to be made again.
    auto gone = [this](Component* c) { return c->gameObject->scene_ != this; };
    order_.erase(std::remove_if(order_.begin(), order_.end(), gone), order_.end());
    std::erase_if(unstarted_, [&gone](const Unstarted& u) { return gone(u.c); });
    updaters_.erase(std::remove_if(updaters_.begin(), updaters_.end(), gone), updaters_.end());
}

bool Scene::Sweep() {
    if (!destroyedAny_) return false;
    destroyedAny_ = false;
    bool any = false;
    // The flag alone does not prove there is work: Destroy sets it for a template too, and
    // templates are not in `objects_`.
    for (auto& o : objects_) any = any || o->destroyed_;
    if (!any) return false;
    ++changes_;
    SceneHost* e = SceneHost::Current();
    for (auto& o : objects_)
        if (o->destroyed_)
            for (auto& c : o->components_) {
                c->OnDestroy();
                if (e) e->ForgetComponent(c.get());
            }
    // The lists are cleaned while the objects still exist, because the tests read each component's
    // object.
    auto gone = [](Component* c) { return c->gameObject->destroyed_; };
    order_.erase(std::remove_if(order_.begin(), order_.end(), gone), order_.end());
    std::erase_if(unstarted_, [&gone](const Unstarted& u) { return gone(u.c); });
    updaters_.erase(std::remove_if(updaters_.begin(), updaters_.end(), gone), updaters_.end());
    for (auto& list : kinds_)
        if (list && list->made) list->DropDestroyed();
    // A surviving parent would otherwise keep a dangling pointer to its freed child. When both go,
    // there is nothing to detach.
    for (auto& o : objects_)
        if (o->destroyed_ && o->parent_ && !o->parent_->destroyed_) o->SetParent(nullptr);
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; }),
                   objects_.end());
    return true;
}

void Scene::Clear() {
    // Without this, OnDestroy would also run on components that now live in another scene.
    DropMoved();
    SceneHost* e = SceneHost::Current();
    for (Component* c : order_) {
        c->OnDestroy();
        if (e) e->ForgetComponent(c);
    }
    order_.clear();
    unstarted_.clear();
    updaters_.clear();
    // The lists stay marked as made: empty is right for an empty scene, and later components are
    // added as usual.
    for (auto& list : kinds_)
        if (list) list->Clear();
    ++changes_;
    objects_.clear();
    // Templates' components were never in `order_`, so they are freed without OnDestroy.
    templates_.clear();
}

void Scene::MoveTo(GameObject* root, Scene& other) {
    std::vector<GameObject*> tree{root};
    // The list grows while it is walked, so it is read by index; this reaches every descendant,
    // parents before children.
    for (size_t i = 0; i < tree.size(); ++i)
        for (auto* ch : tree[i]->children_) tree.push_back(ch);
    for (GameObject* o : tree) {
        auto it = std::find_if(objects_.begin(), objects_.end(),
                               [o](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
        if (it == objects_.end()) continue;
        // Only ownership moves; the object keeps its address, so pointers to it stay valid.
        other.objects_.push_back(std::move(*it));
        objects_.erase(it);
        o->scene_ = &other;
    }
    // The components keep their relative order; this scene's lists let go of them in DropMoved.
    for (Component* c : order_)
        if (c->gameObject->scene_ == &other && std::find(tree.begin(), tree.end(), c->gameObject) != tree.end()) {
            // The test against `tree` keeps out entries left in `order_` by an earlier move to the
            // same scene, which would otherwise be listed there twice.
            other.order_.push_back(c);
            // A fresh number is higher than those already given out in `other`, so adding at the
            // end keeps its updaters sorted for StartedHere.
            c->joined_ = other.joins_++;
            if (!c->started_) other.unstarted_.push_back({c, c->inactiveAt_});
            else if (!c->emptyUpdate_) other.updaters_.push_back(c);
        }
    moved_ = true;
    for (Scene* s : {this, &other})
        for (auto& list : s->kinds_)
            if (list) list->made = false;
    ++changes_;
    ++other.changes_;
}

// ---- free functions ---------------------------------------------------------------------

namespace {
// Makes the objects without components. Children are made in the source's order, so child i of the
// copy matches child i of the source, which CopyComponents relies on. Copies of a template are
// live objects.
GameObject* CopyTree(const GameObject* src, Scene& into, GameObject* parent) {
    GameObject* dst = into.CreateObject(src->name, parent);
    dst->tag = src->tag;
    dst->SetActive(src->activeSelf());
    dst->transform.localPosition = src->transform.localPosition;
    dst->transform.localEulerAngles = src->transform.localEulerAngles;
    dst->transform.localScale = src->transform.localScale;
    for (auto* ch : src->children()) CopyTree(ch, into, dst);
    return dst;
}
void CopyComponents(const GameObject* src, GameObject* dst) {
    for (auto& c : src->components()) {
        auto copy = c->Clone();
        copy->gameObject = nullptr;
        // Awake runs here, before later components of this object and those of its copied children
        // are attached.
        dst->AddComponentCopy(std::move(copy));
    }
    for (int i = 0; i < src->childCount(); ++i) CopyComponents(src->GetChild(i), dst->GetChild(i));
}
} // namespace

GameObject* Instantiate(const GameObject* original, const glm::vec3& position, const glm::vec3& eulerAngles) {
    SceneHost* e = SceneHost::Current();
    if (!e || !e->activeScene() || !original) return nullptr;
    GameObject* root = CopyTree(original, *e->activeScene(), nullptr);
    // Placed before the components are attached, so Awake reads the final position. Scale and the
    // active flag stay as in the original.
    root->transform.localPosition = position;
    root->transform.localEulerAngles = eulerAngles;
    // Components are attached once the whole tree exists, so Awake can see the children.
    CopyComponents(original, root);
    return root;
}

// Marks the object and everything below it; pointers to them stay valid until the scene's Sweep.
void Destroy(GameObject* object) {
    if (!object) return;
    object->destroyed_ = true;
    if (object->scene_) object->scene_->destroyedAny_ = true;
    for (auto* ch : object->children()) Destroy(ch);
}

void DontDestroyOnLoad(GameObject* object) {
    SceneHost* e = SceneHost::Current();
    if (!e || !object || object->scene() == &e->persistentScene()) return;
    while (object->parent()) object = object->parent();
    // The whole tree moves from its topmost parent, so keeping a child keeps its parents and
    // siblings too.
    object->scene()->MoveTo(object, e->persistentScene());
}

} // namespace eng
