#pragma once
// The banner advert: shown at the bottom of the screen for as long as its scene lives.
//
// The advert service answers on its own thread; every answer is handed to the frame thread
// with this component's owner token, so an answer that comes after the scene is gone is
// dropped and never reaches a destroyed component.
#include <memory>
#include <string>

#include "platform/app/MainThread.h"
#include "platform/ads/Ads.h"
#include "platform/scene/GameObject.h"

class AdmobeScript : public eng::ComponentOf<AdmobeScript> {
public:
    std::string adUnitId = "ca-app-pub-3940256099942544/6300978111";
    std::shared_ptr<eng::ads::BannerView> bannerView; // the banner currently requested

    void Start() override;
    void OnDestroy() override;

    // Replaces the banner by a new one and loads it.
    void RequestBanner();
    void OnBannerAdLoadFailed(const eng::ads::AdError& error);

private:
    eng::Lifetime lifetime_; // answers for this component run while it lives
};
