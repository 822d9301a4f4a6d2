// The order of a component's calls as the frame loop makes them.
#include "EngineFixture.h"

namespace {

using enginetest::Events;
using enginetest::Probe;

// Adds nothing to the fixture. The tests share its engine and its event list ev, and clear ev
// between steps so that each comparison covers only the frames just run.
class Lifecycle : public enginetest::EngineFixture {};

TEST_F(Lifecycle, AwakeOnAttachThenStartBeforeTheFirstUpdateInCreationOrder) {
    Load("level", [&](eng::Scene& s) {
        eng::GameObject* first = s.CreateObject("first");
        first->AddComponent<Probe>("first", &ev);
        EXPECT_EQ(ev, Events{"first Awake"}) << "Awake runs as the component is attached";
        s.CreateObject("second")->AddComponent<Probe>("second", &ev);
        // Added to the first object after the second object's component: it runs after it.
        first->AddComponent<Probe>("late", &ev);
    });
    EXPECT_EQ(ev, (Events{"first Awake", "second Awake", "late Awake"}));

    // Drops the Awake entries, so the next list holds one frame's calls only.
    ev.clear();
    engine.Frame(kFrame);
    // Start is a full pass of its own: all three Starts are logged before the first Update. The
    // order goes by component and not by object, since "late" sits on the first object and still
    // comes last.
    EXPECT_EQ(ev, (Events{"first Start", "second Start", "late Start", "first Update", "second Update",
                          "late Update"}));

    // A second frame shows that Start is not repeated.
    ev.clear();
    engine.Frame(kFrame);
    EXPECT_EQ(ev, (Events{"first Update", "second Update", "late Update"}));
}

// A component that starts late (its object switched on, or enabled, frames after the others
// started) takes its place among the updates by creation order, not at the end.
TEST_F(Lifecycle, AComponentStartedLateUpdatesInCreationOrder) {
    eng::GameObject* held = nullptr;
    Probe* off = nullptr;
    Load("level", [&](eng::Scene& s) {
        s.CreateObject("first")->AddComponent<Probe>("first", &ev);
        // "held" waits because its object is off, "off" because the component itself is disabled.
        // Both are created between "first" and "last", so a late starter that was merely appended
        // would show up after "last".
        held = s.CreateObject("held");
        held->SetActive(false);
        held->AddComponent<Probe>("held", &ev);
        off = s.CreateObject("off")->AddComponent<Probe>("off", &ev);
        off->enabled = false;
        s.CreateObject("last")->AddComponent<Probe>("last", &ev);
    });
    // Lets "first" and "last" get their Starts over with, so the lists below show only the late
    // ones.
    Frames(2);
    ev.clear();
    off->enabled = true;
    engine.Frame(kFrame);
    EXPECT_EQ(ev, (Events{"off Start", "first Update", "off Update", "last Update"}));
    ev.clear();
    held->SetActive(true);
    engine.Frame(kFrame);
    // "held" starts a frame after "off" but updates before it, because it was created earlier: the
    // place comes from creation, not from the moment of starting.
    EXPECT_EQ(ev, (Events{"held Start", "first Update", "held Update", "off Update", "last Update"}));
}

// What only changes the picture is not updated in an engine that is never drawn.
TEST_F(Lifecycle, AnEngineNeverDrawnDoesNotUpdateWhatOnlyChangesThePicture) {
    struct Look : eng::ComponentOf<Look> {
        // The component marks itself as picture-only when it is built. It counts through a pointer
        // so that the test can read the total from outside.
        explicit Look(int* n) : updates(n) { OnlyDrawn(); }
        int* updates;
        void Update() override { ++*updates; }
    };
    // The drawn case has to come first: both passes use the same engine, and SetNeverDrawn is not
    // undone between them.
    for (bool drawn : {true, false}) {
        int looks = 0;
        Load("level", [&](eng::Scene& s) {
            s.CreateObject("look")->AddComponent<Look>(&looks);
            s.CreateObject("rules")->AddComponent<Probe>("rules", &ev);
        });
        if (!drawn) engine.SetNeverDrawn();
        ev.clear();
        Frames(3);
        // Three frames give three updates when drawn and none otherwise, while the unmarked
        // "rules" component runs alike in both passes.
        EXPECT_EQ(looks, drawn ? 3 : 0);
        EXPECT_EQ(ev, (Events{"rules Start", "rules Update", "rules Update", "rules Update"}));
    }
}

TEST_F(Lifecycle, InactiveObjectsAndTheirChildrenNeitherStartNorUpdate) {
    eng::GameObject *holder = nullptr, *inner = nullptr;
    Probe* switchedOff = nullptr;
    Load("level", [&](eng::Scene& s) {
        holder = s.CreateObject("holder");
        // Only the parent is switched off; "inner" keeps its own switch on, which the activeSelf
        // and activeInHierarchy checks below tell apart.
        holder->SetActive(false);
        inner = s.CreateObject("inner", holder);
        inner->AddComponent<Probe>("inner", &ev);
        switchedOff = s.CreateObject("plain")->AddComponent<Probe>("plain", &ev);
        switchedOff->enabled = false;
    });
    ev.clear();
    Frames(3);
    // The streamed message is evaluated only when the check fails, that is when ev has an entry,
    // so front() is not called on an empty list.
    EXPECT_TRUE(ev.empty()) << ev.front();
    EXPECT_TRUE(inner->activeSelf());
    EXPECT_FALSE(inner->activeInHierarchy());
    // Find passes over an object that is inactive, whether by its own switch or through its
    // parent.
    EXPECT_EQ(eng::GameObject::Find("inner"), nullptr);
    EXPECT_EQ(eng::GameObject::Find("holder"), nullptr);

    holder->SetActive(true);
    switchedOff->enabled = true;
    engine.Frame(kFrame);
    EXPECT_EQ(ev, (Events{"inner Start", "plain Start", "inner Update", "plain Update"}));
    EXPECT_EQ(eng::GameObject::Find("inner"), inner);

    ev.clear();
    holder->SetActive(false);
    engine.Frame(kFrame);
    EXPECT_EQ(ev, Events{"plain Update"});
}

TEST_F(Lifecycle, UnloadingASceneCallsOnDestroyOnEveryComponentAndNothingAfter) {
    Load("level", [&](eng::Scene& s) {
        eng::GameObject* root = s.CreateObject("root");
        root->AddComponent<Probe>("root", &ev);
        eng::GameObject* hidden = s.CreateObject("hidden", root);
        hidden->SetActive(false); // never started, still told
        hidden->AddComponent<Probe>("hidden", &ev);
        s.CreateObject("other")->AddComponent<Probe>("other", &ev);
    });
    engine.RegisterScene("empty", [](eng::Scene&) {});
    Frames(2);

    ev.clear();
    // The load happens inside this call, so the OnDestroy entries are expected with no frame run
    // in between.
    engine.LoadSceneNow("empty");
    EXPECT_EQ(ev, (Events{"root OnDestroy", "hidden OnDestroy", "other OnDestroy"}));
    EXPECT_EQ(eng::GameObject::Find("root"), nullptr);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "empty");

    ev.clear();
    Frames(2);
    EXPECT_TRUE(ev.empty());
}

TEST_F(Lifecycle, DestroyTakesTheObjectAndItsChildrenAtTheEndOfTheFrame) {
    eng::GameObject* doomed = nullptr;
    Load("level", [&](eng::Scene& s) {
        // The null log keeps the killer's own calls out of ev.
        auto* killer = s.CreateObject("killer")->AddComponent<Probe>("killer", nullptr);
        killer->update = [&](Probe&) {
            // doomed is captured by reference and is still null when this lambda is made; it is
            // read only in the second frame, after the setup below has filled it in.
            if (eng::Time::frameCount() == 2) eng::Destroy(doomed);
        };
        doomed = s.CreateObject("doomed");
        doomed->AddComponent<Probe>("doomed", &ev);
        s.CreateObject("part", doomed)->AddComponent<Probe>("part", &ev);
        s.CreateObject("bystander")->AddComponent<Probe>("bystander", &ev);
    });
    engine.Frame(kFrame);
    ev.clear();
    engine.Frame(kFrame);
    // Stops the test here if nothing was logged, since back() on an empty vector is undefined.
    ASSERT_FALSE(ev.empty());
    // Every removal comes after every Update of the frame.
    EXPECT_EQ(ev.back(), "part OnDestroy");
    // One Destroy call takes both objects, the parent's component being told before the child's.
    EXPECT_EQ(ev[ev.size() - 2], "doomed OnDestroy");
    EXPECT_EQ(eng::GameObject::Find("doomed"), nullptr);
    EXPECT_EQ(eng::GameObject::Find("part"), nullptr);

    ev.clear();
    engine.Frame(kFrame);
    EXPECT_EQ(ev, Events{"bystander Update"});
}

// A component waiting on an inactive object starts in the first frame after anything makes
// its object active: switching the object or a parent on, or moving it out from under an
// inactive parent; being enabled on an active object.
TEST_F(Lifecycle, AWaitingComponentStartsOnceItsObjectBecomesActiveWhateverMadeItSo) {
    struct Case {
        const char* what;
        std::function<void(eng::GameObject& off, eng::GameObject& inner, Probe& probe)> wake;
    };
    const Case cases[] = {
        {"the parent switched on", [](eng::GameObject& off, eng::GameObject&, Probe&) { off.SetActive(true); }},
        {"moved from under it", [](eng::GameObject&, eng::GameObject& inner, Probe&) { inner.SetParent(nullptr); }},
        {"enabled after the move",
         [](eng::GameObject&, eng::GameObject& inner, Probe& probe) {
             // Disabled before the move, so the object becomes active while its component still
             // may not start.
             probe.enabled = false;
             inner.SetParent(nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::GameObject *off = nullptr, *inner = nullptr;
        Probe* probe = nullptr;
        // Each case loads a scene under its own name, built afresh with the parent off.
        Load(std::string("level ") + c.what, [&](eng::Scene& s) {
            off = s.CreateObject("off");
            off->SetActive(false);
            inner = s.CreateObject("inner", off);
            probe = inner->AddComponent<Probe>("inner", &ev);
        });
        Frames(3);
        ev.clear();
        c.wake(*off, *inner, *probe);
        engine.Frame(kFrame);
        // Only the third case comes in here: an active object alone must not start a disabled
        // component, and enabling it then gives the Start in the next frame.
        if (!probe->enabled) {
            EXPECT_TRUE(ev.empty());
            probe->enabled = true;
            engine.Frame(kFrame);
        }
        EXPECT_EQ(ev, (Events{"inner Start", "inner Update"}));
        ev.clear();
    }
}

// Components made while the frame walks its lists wait for the next frame; an object kept
// across loads from inside an Update is still updated once in that frame, and once a frame after.
TEST_F(Lifecycle, WhatAFrameAddsOrKeepsWhileItWalksRunsOnceFromTheNextFrame) {
    // The callbacks run after the setup function has returned, so they reach the scene through
    // this pointer, which outlives it.
    eng::Scene* scene = nullptr;
    Load("level", [&](eng::Scene& s) {
        scene = &s;
        auto* maker = s.CreateObject("maker")->AddComponent<Probe>("maker", &ev);
        maker->start = [&](Probe&) { scene->CreateObject("fromStart")->AddComponent<Probe>("fromStart", &ev); };
        int updates = 0;
        // The counter is captured by value because the local ends with the setup function; mutable
        // lets the lambda keep its own count from frame to frame.
        maker->update = [&, updates](Probe&) mutable {
            if (++updates != 1) return;
            scene->CreateObject("fromUpdate")->AddComponent<Probe>("fromUpdate", &ev);
            // Runs while "kept" still has its Update to come in this frame, the moment at which
            // moving it could make it run twice or not at all.
            eng::DontDestroyOnLoad(eng::GameObject::Find("kept"));
        };
        s.CreateObject("kept")->AddComponent<Probe>("kept", &ev);
        s.CreateObject("last")->AddComponent<Probe>("last", &ev);
    });
    ev.clear();
    engine.Frame(kFrame);
    // The new components get Awake at once but neither Start nor Update in this frame, and "kept"
    // updates exactly once.
    EXPECT_EQ(ev, (Events{"maker Start", "fromStart Awake", "kept Start", "last Start", "maker Update", "fromUpdate Awake",
                          "kept Update", "last Update"}));
    ev.clear();
    engine.Frame(kFrame);
    // From now on "kept" updates ahead of the level's own components, although it was created
    // after "maker".
    EXPECT_EQ(ev, (Events{"fromStart Start", "fromUpdate Start", "kept Update", "maker Update", "last Update",
                          "fromStart Update", "fromUpdate Update"}));
    ev.clear();
    engine.Frame(kFrame);
    EXPECT_EQ(ev, (Events{"kept Update", "maker Update", "last Update", "fromStart Update", "fromUpdate Update"}));
}

} // namespace
