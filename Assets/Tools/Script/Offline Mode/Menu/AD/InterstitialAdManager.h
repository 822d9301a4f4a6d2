#pragma once
// The full-screen advert between rounds: kept loaded while the table plays, shown by the
// round-end sequence (GameMaster::AdManger->ShowInterstitialAd()).
//
// The advert service answers and raises the advert's events on its own thread. Each answer
// and event is handed to the frame thread with this component's owner token, so
// _interstitialAd is only ever read and written on the frame thread, and an answer that
// comes after the round's scene is gone is dropped.
#include <memory>
#include <string>

#include "platform/app/MainThread.h"
#include "platform/ads/Ads.h"
#include "platform/scene/GameObject.h"

class InterstitialAdManager : public eng::ComponentOf<InterstitialAdManager> {
public:
    std::string _adUnitId = "ca-app-pub-3940256099942544/1033173712";
    std::shared_ptr<eng::ads::InterstitialAd> _interstitialAd; // loaded and not yet replaced

    void Start() override;
    void OnDestroy() override;

    // Drops the stored advert and loads a new one.
    void LoadInterstitialAd();
    // Shows the stored advert if the service says it can be shown; never waits.
    void ShowInterstitialAd();
    void RegisterEventHandlers(const std::shared_ptr<eng::ads::InterstitialAd>& ad);

private:
    void OnLoaded(std::shared_ptr<eng::ads::InterstitialAd> ad, std::shared_ptr<const eng::ads::AdError> error);
    eng::Lifetime lifetime_; // answers for this component run while it lives
};
