/*
 * Keeps one full-screen advert loaded ahead of time, so that ShowInterstitialAd can open it
 * without waiting. Start sets up the service and then loads; OnLoaded stores the answer in
 * _interstitialAd and attaches the event handlers. When the advert closes or fails to open, its
 * handler loads the next one, which keeps the cycle going. Service answers are posted to the frame
 * thread before they touch the component's state.
 */
#include "InterstitialAdManager.h"

#include "platform/app/MainThread.h"
#include "platform/log/Log.h"

using eng::Log;
using eng::MainThread;

void InterstitialAdManager::Start() {
    MainThread::Token token = lifetime_.Token();
    eng::ads::Service::Instance().Initialize([token, this](const eng::ads::InitializationStatus&) {
        MainThread::Post(token, [this] { LoadInterstitialAd(); });
    });
}

// The held advert is dropped before the new one is asked for, so until an answer arrives
// ShowInterstitialAd finds nothing to show and only logs.
void InterstitialAdManager::LoadInterstitialAd() {
    if (_interstitialAd) {
        _interstitialAd->Destroy();
        _interstitialAd.reset();
    }
    Log::Info("Loading the interstitial ad.");
    MainThread::Token token = lifetime_.Token();
    eng::ads::InterstitialAd::Load(
        _adUnitId, eng::ads::AdRequest(),
        [token, this](std::shared_ptr<eng::ads::InterstitialAd> ad, std::shared_ptr<const eng::ads::AdError> error) {
            // The lambda is mutable because its captured pointers are moved out; in a const call
            // they would be copied instead.
            MainThread::Post(token, [this, ad = std::move(ad), error = std::move(error)]() mutable {
                OnLoaded(std::move(ad), std::move(error));
            });
        });
}

void InterstitialAdManager::OnLoaded(std::shared_ptr<eng::ads::InterstitialAd> ad,
                                     std::shared_ptr<const eng::ads::AdError> error) {
    // A failed load leaves _interstitialAd as it is and is not tried again from here; the next
    // attempt needs another call to LoadInterstitialAd. The error may be null when the advert is
    // missing, hence the empty text.
    if (!ad || error) {
        Log::Error("interstitial ad failed to load an ad with error : " + (error ? error->ToString() : std::string()));
        return;
    }
    auto info = ad->GetResponseInfo();
    Log::Info("Interstitial ad loaded with response : " + (info ? info->ToString() : std::string()));
    // Two loads in flight (a close and a scene button, say) both answer; the later one is kept.
    if (_interstitialAd && _interstitialAd != ad) _interstitialAd->Destroy();
    _interstitialAd = ad;
    RegisterEventHandlers(ad);
}

void InterstitialAdManager::ShowInterstitialAd() {
    if (_interstitialAd && _interstitialAd->CanShowAd()) {
        Log::Info("Showing interstitial ad.");
        // The pointer is kept after showing. The closing handler's reload destroys this advert and
        // clears it.
        _interstitialAd->Show();
        return;
    }
    Log::Error("Interstitial ad is not ready yet.");
}

void InterstitialAdManager::RegisterEventHandlers(const std::shared_ptr<eng::ads::InterstitialAd>& ad) {
    if (!ad) return;
    MainThread::Token token = lifetime_.Token();
    // Each event is carried to the frame thread; none runs once this component is gone.
    auto onFrame = [token](std::function<void()> call) { MainThread::Post(token, std::move(call)); };

    ad->onPaid += [onFrame](const eng::ads::AdValue& v) {
        onFrame([v] {
            Log::Info("Interstitial ad paid " + std::to_string(v.value) + " " + v.currencyCode + ".");
        });
    };
    ad->onImpressionRecorded += [onFrame] {
        onFrame([] { Log::Info("Interstitial ad recorded an impression."); });
    };
    ad->onClicked += [onFrame] {
        onFrame([] { Log::Info("Interstitial ad was clicked."); });
    };
    ad->onFullScreenOpened += [onFrame] {
        onFrame([] { Log::Info("Interstitial ad full screen content opened."); });
    };
    ad->onFullScreenClosed += [onFrame, this] {
        onFrame([this] {
            Log::Info("Interstitial ad full screen content closed.");
            LoadInterstitialAd();
        });
    };
    // An advert that could not open is replaced just as a closed one is, so a later call to show
    // has a fresh one to try.
    ad->onFullScreenFailedToOpen += [onFrame, this](const eng::ads::AdError& error) {
        onFrame([this, error] {
            Log::Error("Interstitial ad failed to open full screen content with error : " + error.ToString());
            LoadInterstitialAd();
        });
    };
}

void InterstitialAdManager::OnDestroy() {
    lifetime_.End();
    // An advert on the screen stays until the player closes it; the service holds it till then.
    _interstitialAd.reset();
}
