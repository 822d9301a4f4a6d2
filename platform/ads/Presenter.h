#pragma once
// What the player sees of the adverts.
//
// The advert service tells a Presenter which banners are on the screen and asks it to show
// an interstitial full screen. Both calls come on the frame thread. The presenter reports
// back through the controls it is given; these may be called from any thread.
//
//   HeadlessPresenter  (the default) draws nothing; an interstitial "closes" by itself
//                      HeadlessCloseDelay after it was shown, as if the player closed it.
//   ScenePresenter     builds the house adverts out of interface pieces in the kept scene:
//                      a strip at the bottom of the canvas for the banner, and a full-canvas
//                      advert with a "Close" button for an interstitial. While it is shown
//                      the full-canvas advert takes every tap (a tap on it counts as a click),
//                      so nothing of the game underneath can be pressed. The windowed game
//                      selects it with Service::Instance().SetPresenter(...).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Ads.h"

namespace eng {
class GameObject;
}

namespace eng::ads {

struct InterstitialView {
    int id = 0;
    std::string adUnitId;
    std::string responseText;
};

struct InterstitialControls {
    std::function<void()> clicked; // the player tapped the advert
    std::function<void()> closed;  // the player closed it (only the first call counts)
};

class Presenter {
public:
    virtual ~Presenter() = default;
    // The loaded banners not yet destroyed, oldest first (empty: no banner on the screen).
    virtual void ShowBanners(const std::vector<Snapshot::Banner>& banners) = 0;
    virtual void ShowInterstitial(const InterstitialView& view, InterstitialControls controls) = 0;
};

class HeadlessPresenter : public Presenter {
public:
    void ShowBanners(const std::vector<Snapshot::Banner>&) override {}
    void ShowInterstitial(const InterstitialView& view, InterstitialControls controls) override;
};

class ScenePresenter : public Presenter {
public:
    // Object names in the kept scene.
    static constexpr const char* BannerName = "HouseBanner";
    static constexpr const char* AdvertName = "HouseAdvert";
    static constexpr const char* CloseName = "HouseAdvertClose";

    void ShowBanners(const std::vector<Snapshot::Banner>& banners) override;
    void ShowInterstitial(const InterstitialView& view, InterstitialControls controls) override;

private:
    struct Held {
        GameObject* object = nullptr;
        std::weak_ptr<void> alive; // expires when the object goes (scene cleared, engine gone)
        GameObject* get() const { return alive.expired() ? nullptr : object; }
    };
    Held banner_;
};

} // namespace eng::ads
