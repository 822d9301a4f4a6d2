// The banner and interstitial components against the advert service stand-in: every branch
// is reached by the stand-in's behaviour setting, answers come from its worker thread, and
// the components are run by the real frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AdmobeScript.h"
#include "InterstitialAdManager.h"
#include "platform/ads/Ads.h"
#include "platform/ads/Presenter.h"
#include "platform/app/Engine.h"
#include "platform/app/MainThread.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/ui/UI.h"

using namespace std::chrono_literals;
using eng::ads::Behaviour;

namespace {

const std::string kInterstitialUnit = "ca-app-pub-3940256099942544/1033173712";
const std::string kBannerUnit = "ca-app-pub-3940256099942544/6300978111";

bool Has(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}
size_t Count(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), text));
}
std::vector<std::string> AllLines() {
    std::vector<std::string> out;
    for (auto& l : eng::Log::Lines()) out.push_back((l.error ? "E " : "I ") + l.text);
    return out;
}

class AdvertTest : public ::testing::Test {
public:
    eng::ads::Service& ads = eng::ads::Service::Instance();
    std::unique_ptr<eng::Engine> engine;
    eng::ScriptedInput input;

    void SetUp() override {
        ads.WaitIdle(10s); // answers still owed to an earlier test
        eng::MainThread::RunPending();
        ads.SetBehaviour(Behaviour::Fill);
        ads.SetPresenter(nullptr);
        ads.SetPaidValue(12500, "USD");
        eng::MainThread::RunPending();
        ads.ClearJournal();
        eng::Log::Clear();
        engine = std::make_unique<eng::Engine>();
        engine->SetInput(&input);
        // A table with the interstitial and a banner, and the score screen that follows it.
        engine->RegisterScene("Table", [](eng::Scene& s) {
            s.CreateObject("AdManager")->AddComponent<InterstitialAdManager>();
        });
        engine->RegisterScene("BannerMenu", [](eng::Scene& s) { s.CreateObject("Banner")->AddComponent<AdmobeScript>(); });
        engine->RegisterScene("ScoreScene", [](eng::Scene&) {});
    }

    void TearDown() override {
        engine.reset();
        ads.SetPresenter(nullptr);
        ads.SetBehaviour(Behaviour::Fill);
        ads.SetPaidValue(12500, "USD");
        ads.WaitIdle(10s);
        eng::MainThread::RunPending();
    }

    InterstitialAdManager* Manager() {
        auto* o = eng::GameObject::Find("AdManager");
        return o ? o->GetComponent<InterstitialAdManager>() : nullptr;
    }
    AdmobeScript* Banner() {
        auto* o = eng::GameObject::Find("Banner");
        return o ? o->GetComponent<AdmobeScript>() : nullptr;
    }

    // Runs frames until pred() holds, for at most `limit` of real time (the service answers
    // in real time, from its own thread).
    bool Pump(const std::function<bool()>& pred, std::chrono::milliseconds limit = 10s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            engine->Frame(1.0 / 60.0);
            if (pred()) return true;
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(1ms);
        }
    }
    bool PumpUntilInfo(const std::string& text, size_t times = 1) {
        return Pump([&] { return Count(eng::Log::InfoLines(), text) >= times; });
    }
    bool PumpUntilError(const std::string& text) {
        return Pump([&] { return Has(eng::Log::ErrorLines(), text); });
    }
    // Every answer owed has been given and handed to the frame thread.
    void Settle() {
        ASSERT_TRUE(ads.WaitIdle(10s));
        engine->Frame(1.0 / 60.0);
        engine->Frame(1.0 / 60.0);
    }
    bool Loaded() {
        return Pump([&] { return Manager() && Manager()->_interstitialAd != nullptr; });
    }
};

TEST(AdvertSettings, BehaviourIsReadFromItsName) {
    EXPECT_EQ(eng::ads::ParseBehaviour("fill"), Behaviour::Fill);
    EXPECT_EQ(eng::ads::ParseBehaviour("nofill"), Behaviour::NoFill);
    EXPECT_EQ(eng::ads::ParseBehaviour(" FailOpen "), Behaviour::FailOpen);
    EXPECT_EQ(eng::ads::ParseBehaviour("slow"), Behaviour::Slow);
    EXPECT_EQ(eng::ads::ParseBehaviour("fast"), std::nullopt);
    EXPECT_EQ(eng::ads::ParseBehaviour(""), std::nullopt);
    for (Behaviour b : {Behaviour::Fill, Behaviour::NoFill, Behaviour::FailOpen, Behaviour::Slow})
        EXPECT_EQ(eng::ads::ParseBehaviour(eng::ads::BehaviourName(b)), b);
}

// Load, show, the advert's events in order, the close and the reload that follows it.
TEST_F(AdvertTest, InterstitialLoadsShowsClosesAndLoadsAgain) {
    ads.SetPaidValue(5'000'000'123LL, "EUR"); // more than 32 bits hold
    engine->LoadSceneNow("Table");
    ASSERT_TRUE(Loaded());
    auto first = Manager()->_interstitialAd;
    EXPECT_EQ(first->adUnitId(), kInterstitialUnit);

    Manager()->ShowInterstitialAd();
    EXPECT_TRUE(ads.snapshot().interstitialShowing);
    ASSERT_TRUE(PumpUntilInfo("Loading the interstitial ad.", 2));
    ASSERT_TRUE(Pump([&] { return Manager()->_interstitialAd && Manager()->_interstitialAd != first; }));
    EXPECT_FALSE(ads.snapshot().interstitialShowing);
    EXPECT_TRUE(first->destroyed()) << "the shown advert is released when the next load starts";

    const std::string loaded = "Interstitial ad loaded with response : " + first->GetResponseInfo()->ToString();
    const std::string reloaded =
        "Interstitial ad loaded with response : " + Manager()->_interstitialAd->GetResponseInfo()->ToString();
    EXPECT_NE(loaded, reloaded);
    EXPECT_EQ(eng::Log::InfoLines(), (std::vector<std::string>{
                                         "Loading the interstitial ad.",
                                         loaded,
                                         "Showing interstitial ad.",
                                         "Interstitial ad full screen content opened.",
                                         "Interstitial ad recorded an impression.",
                                         "Interstitial ad paid 5000000123 EUR.",
                                         "Interstitial ad full screen content closed.",
                                         "Loading the interstitial ad.",
                                         reloaded,
                                     }));
    EXPECT_TRUE(eng::Log::ErrorLines().empty()) << ::testing::PrintToString(eng::Log::ErrorLines());
    EXPECT_TRUE(loaded.find(kInterstitialUnit) != std::string::npos) << loaded;
}

// Round end before the advert is there: still loading, or its load failed. Nothing is
// shown, nothing is retried.
TEST_F(AdvertTest, RoundEndWithoutAnAdvertSaysNotReady) {
    struct Case {
        Behaviour behaviour;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {Behaviour::Slow, {"Interstitial ad is not ready yet."}},
        {Behaviour::NoFill,
         {"interstitial ad failed to load an ad with error : No fill: no house advert is available for this ad unit "
          "(house adverts, code 3)",
          "Interstitial ad is not ready yet."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(eng::ads::BehaviourName(c.behaviour));
        ads.SetBehaviour(c.behaviour);
        eng::Log::Clear();
        engine->LoadSceneNow("Table");
        ASSERT_TRUE(PumpUntilInfo("Loading the interstitial ad."));
        if (c.behaviour == Behaviour::NoFill) {
            ASSERT_TRUE(PumpUntilError(c.errors[0]));
        }

        Manager()->ShowInterstitialAd();
        EXPECT_FALSE(ads.snapshot().interstitialShowing);
        if (c.behaviour == Behaviour::NoFill) {
            Settle(); // no retry follows a failed load
            EXPECT_EQ(Manager()->_interstitialAd, nullptr);
        }
        EXPECT_EQ(eng::Log::ErrorLines(), c.errors);
        EXPECT_EQ(eng::Log::InfoLines(), std::vector<std::string>{"Loading the interstitial ad."});
        engine->LoadSceneNow("ScoreScene");
        Settle();
    }
}

// Headless (lockstep), a slow advert comes a fixed number of frames after its request: a
// round that ends before then finds it not ready, and once it is there it shows.
TEST_F(AdvertTest, InLockstepASlowAdvertComesSlowFramesLater) {
    eng::MainThread::SetLockstep(true);
    ads.SetBehaviour(Behaviour::Slow);
    engine->LoadSceneNow("Table");
    // The manager starts, the service is ready in the next frame, and the load is asked for.
    for (int f = 0; f < 10 && eng::Log::InfoLines().empty(); ++f) engine->Frame(1.0 / 60.0);
    ASSERT_EQ(eng::Log::InfoLines(), std::vector<std::string>{"Loading the interstitial ad."});
    const int64_t asked = engine->frame();
    int64_t loadedAt = -1;
    for (int f = 0; f < 3 * eng::ads::SlowFrames && loadedAt < 0; ++f) {
        if (f == eng::ads::SlowFrames / 2) {
            Manager()->ShowInterstitialAd(); // the round ends now: too early
            EXPECT_FALSE(ads.snapshot().interstitialShowing);
            EXPECT_EQ(eng::Log::ErrorLines(), std::vector<std::string>{"Interstitial ad is not ready yet."});
        }
        engine->Frame(1.0 / 60.0);
        if (Manager()->_interstitialAd) loadedAt = engine->frame();
    }
    EXPECT_EQ(loadedAt - asked, eng::ads::SlowFrames + 2); // handed to the service, then its answer
    Manager()->ShowInterstitialAd();
    EXPECT_TRUE(Has(eng::Log::InfoLines(), "Showing interstitial ad.")) << ::testing::PrintToString(AllLines());
    eng::MainThread::SetLockstep(false);
}

// A stored advert that the service no longer calls showable (it has been shown already).
TEST_F(AdvertTest, StoredAdvertThatCannotBeShownIsNotShown) {
    engine->LoadSceneNow("Table");
    ASSERT_TRUE(Loaded());
    Manager()->ShowInterstitialAd();
    ASSERT_NE(Manager()->_interstitialAd, nullptr);
    EXPECT_FALSE(Manager()->_interstitialAd->CanShowAd());
    Manager()->ShowInterstitialAd();

    EXPECT_EQ(Count(eng::Log::InfoLines(), "Showing interstitial ad."), 1u);
    EXPECT_EQ(eng::Log::ErrorLines(), std::vector<std::string>{"Interstitial ad is not ready yet."});
    auto journal = ads.Journal();
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                            [](const std::string& l) { return l.find(" shown") != std::string::npos; }),
              1)
        << ::testing::PrintToString(journal);
}

// An advert that fails to open is logged and replaced by a new load.
TEST_F(AdvertTest, AdvertThatFailsToOpenIsReloaded) {
    ads.SetBehaviour(Behaviour::FailOpen);
    engine->LoadSceneNow("Table");
    ASSERT_TRUE(Loaded());
    Manager()->ShowInterstitialAd();
    ASSERT_TRUE(PumpUntilInfo("Loading the interstitial ad.", 2));
    ASSERT_TRUE(Loaded());

    EXPECT_EQ(eng::Log::ErrorLines(),
              std::vector<std::string>{"Interstitial ad failed to open full screen content with error : The house "
                                       "advert could not be shown full screen (house adverts, code 1)"});
    auto info = eng::Log::InfoLines();
    EXPECT_EQ(Count(info, "Showing interstitial ad."), 1u);
    EXPECT_FALSE(Has(info, "Interstitial ad full screen content opened."));
    EXPECT_FALSE(ads.snapshot().interstitialShowing);
}

// The component goes with its scene while the service still owes it an answer: the answer
// is dropped, nothing is logged, nothing is touched (the sanitizer runs check the last).
TEST_F(AdvertTest, AnswersAfterTheSceneIsGoneAreDropped) {
    struct Case {
        const char* what;
        const char* scene;
        Behaviour behaviour;
        std::function<bool(AdvertTest&)> upTo; // runs the scene up to the moment it is left
    };
    const Case cases[] = {
        {"interstitial load in flight", "Table", Behaviour::Slow,
         [](AdvertTest& t) { return t.PumpUntilInfo("Loading the interstitial ad."); }},
        {"interstitial on the screen at round end", "Table", Behaviour::Fill,
         [](AdvertTest& t) {
             if (!t.Loaded()) return false;
             t.Manager()->ShowInterstitialAd();
             return true;
         }},
        {"banner load in flight", "BannerMenu", Behaviour::NoFill,
         [](AdvertTest& t) {
             return t.Pump([&] { return t.Banner() && t.Banner()->bannerView != nullptr; });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ads.SetBehaviour(c.behaviour);
        engine->LoadSceneNow(c.scene);
        ASSERT_TRUE(c.upTo(*this));
        const auto before = AllLines();
        engine->LoadSceneNow("ScoreScene");
        Settle();
        engine->Run(1.0);
        EXPECT_EQ(AllLines(), before);
        EXPECT_TRUE(ads.snapshot().banners.empty());
        EXPECT_FALSE(ads.snapshot().interstitialShowing);
        eng::Log::Clear();
    }
}

// RequestBanner called again: the first banner goes before the second is made.
TEST_F(AdvertTest, SecondBannerReplacesTheFirst) {
    engine->LoadSceneNow("BannerMenu");
    ASSERT_TRUE(Pump([&] { return ads.snapshot().banners.size() == 1 && ads.snapshot().banners[0].loaded; }));
    const int first = Banner()->bannerView->id();
    Banner()->RequestBanner();
    ASSERT_TRUE(Pump([&] { return !ads.snapshot().banners.empty() && ads.snapshot().banners[0].loaded; }));

    const auto banners = ads.snapshot().banners;
    ASSERT_EQ(banners.size(), 1u);
    const int second = banners[0].id;
    EXPECT_NE(second, first);
    EXPECT_EQ(banners[0].adUnitId, kBannerUnit);
    EXPECT_EQ(banners[0].position, eng::ads::AdPosition::Bottom);
    EXPECT_EQ(banners[0].size.width, eng::ads::AdSize::Banner().width);
    EXPECT_EQ(banners[0].size.height, eng::ads::AdSize::Banner().height);

    const auto journal = ads.Journal();
    auto at = [&](const std::string& line) {
        return std::find(journal.begin(), journal.end(), line) - journal.begin();
    };
    const std::string f = "banner " + std::to_string(first), s = "banner " + std::to_string(second);
    ASSERT_LT(at(f + " destroyed"), static_cast<long>(journal.size())) << ::testing::PrintToString(journal);
    EXPECT_LT(at(f + " destroyed"), at(s + " created for " + kBannerUnit + " at bottom"));
    EXPECT_LT(at(s + " created for " + kBannerUnit + " at bottom"), at(s + " load"));
    EXPECT_TRUE(eng::Log::Lines().empty());

    engine->LoadSceneNow("ScoreScene"); // the banner goes with its scene
    EXPECT_TRUE(ads.snapshot().banners.empty());
}

TEST_F(AdvertTest, FailedBannerIsLoggedAndNotRequestedAgain) {
    ads.SetBehaviour(Behaviour::NoFill);
    engine->LoadSceneNow("BannerMenu");
    const std::string line =
        "Banner view failed to load an ad with error : No fill: no house advert is available for this ad unit "
        "(house adverts, code 3)";
    ASSERT_TRUE(PumpUntilError(line));
    Settle();
    engine->Run(1.0);
    EXPECT_EQ(AllLines(), std::vector<std::string>{"E " + line});
    const auto journal = ads.Journal();
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                            [](const std::string& l) { return l.find(" created for ") != std::string::npos; }),
              1);
}

// The window's form of the adverts: a strip at the bottom, and a full-canvas advert that
// takes every tap until its "Close" button is pressed.
TEST_F(AdvertTest, HouseAdvertTakesEveryTapUntilClosed) {
    ads.SetPresenter(std::make_shared<eng::ads::ScenePresenter>());
    eng::Button* behind = nullptr;
    engine->RegisterScene("Table", [&behind](eng::Scene& s) {
        s.CreateObject("AdManager")->AddComponent<InterstitialAdManager>();
        s.CreateObject("Banner")->AddComponent<AdmobeScript>();
        behind = s.CreateObject("Deck")->AddComponent<eng::Button>();
        behind->rect = {0, 0, eng::Canvas::Width, eng::Canvas::Height};
    });
    engine->LoadSceneNow("Table");
    ASSERT_TRUE(Loaded());
    ASSERT_TRUE(Pump([] { return eng::GameObject::Find(eng::ads::ScenePresenter::BannerName) != nullptr; }));
    auto* strip = eng::GameObject::Find(eng::ads::ScenePresenter::BannerName)->GetComponent<eng::Panel>();
    EXPECT_FLOAT_EQ(strip->rect.y + strip->rect.h, eng::Canvas::Height); // at the bottom
    EXPECT_FALSE(strip->raycastTarget);

    Manager()->ShowInterstitialAd();
    auto* advert = eng::GameObject::Find(eng::ads::ScenePresenter::AdvertName);
    ASSERT_NE(advert, nullptr);
    input.TapButton(behind); // lands on the advert, not on the game under it
    ASSERT_TRUE(PumpUntilInfo("Interstitial ad was clicked."));
    EXPECT_EQ(behind->clicks, 0);
    engine->Run(1.0);
    EXPECT_TRUE(ads.snapshot().interstitialShowing) << "only the player closes it";
    EXPECT_FALSE(Has(eng::Log::InfoLines(), "Interstitial ad full screen content closed."));

    auto* close = eng::GameObject::Find(eng::ads::ScenePresenter::CloseName)->GetComponent<eng::Button>();
    input.TapButton(close);
    ASSERT_TRUE(PumpUntilInfo("Interstitial ad full screen content closed."));
    ASSERT_TRUE(PumpUntilInfo("Loading the interstitial ad.", 2));
    EXPECT_EQ(eng::GameObject::Find(eng::ads::ScenePresenter::AdvertName), nullptr);
    EXPECT_FALSE(ads.snapshot().interstitialShowing);
    input.TapButton(behind);
    engine->Frame(1.0 / 60.0);
    EXPECT_EQ(behind->clicks, 1);

    engine->LoadSceneNow("ScoreScene");
    ASSERT_TRUE(Pump([] { return eng::GameObject::Find(eng::ads::ScenePresenter::BannerName) == nullptr; }));
}

} // namespace
