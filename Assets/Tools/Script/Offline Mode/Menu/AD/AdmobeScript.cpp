/*
 * Starts the advert service, requests a banner once the service has answered, and destroys that
 * banner with the component.
 */
#include "AdmobeScript.h"

#include "platform/app/MainThread.h"
#include "platform/log/Log.h"

void AdmobeScript::Start() {
    eng::MainThread::Token token = lifetime_.Token();
    eng::ads::Service::Instance().Initialize([token, this](const eng::ads::InitializationStatus&) {
        eng::MainThread::Post(token, [this] { RequestBanner(); });
    });
}

void AdmobeScript::RequestBanner() {
    if (bannerView) bannerView->Destroy();
    bannerView = eng::ads::BannerView::Create(adUnitId, eng::ads::AdSize::Banner(), eng::ads::AdPosition::Bottom);
    eng::MainThread::Token token = lifetime_.Token();
    // The handler is attached before LoadAd, so that even a quick failure is heard.
    bannerView->onLoadFailed += [token, this](const eng::ads::AdError& error) {
        eng::MainThread::Post(token, [this, error] { OnBannerAdLoadFailed(error); });
    };
    bannerView->LoadAd(eng::ads::AdRequest());
}

// A failure is only logged: no new request is made, and bannerView keeps the failed banner until
// RequestBanner or OnDestroy.
void AdmobeScript::OnBannerAdLoadFailed(const eng::ads::AdError& error) {
    eng::Log::Error("Banner view failed to load an ad with error : " + error.ToString());
}

void AdmobeScript::OnDestroy() {
    lifetime_.End();
    if (bannerView) {
        bannerView->Destroy();
        bannerView.reset();
    }
}
