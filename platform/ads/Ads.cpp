/*
 * Answers advert requests from one process-wide service that keeps the banner list, the
 * interstitial on the screen, the id counter and a journal behind one mutex. A request notes
 * itself in the journal, fixes the current behaviour and queues a job on the service's worker; the
 * job updates the shared state and then raises the caller's events there. Drawing goes the other
 * way: banner changes are posted to the frame thread, while Show calls the presenter directly and
 * hands it callbacks for clicks and closing. Each view or advert guards its own state with a
 * second mutex, and jobs check that state before they raise an event.
 */
#include "Ads.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <deque>

#include "Presenter.h"
#include "ServiceWorker.h"
#include "platform/app/MainThread.h"
#include "platform/log/Log.h"

namespace eng::ads {

// ---- settings and values -----------------------------------------------------------------

std::optional<Behaviour> ParseBehaviour(std::string_view text) {
    // Blanks are dropped inside the word too, so " Fail Open " becomes "failopen". The casts
    // matter because isspace and tolower are undefined for negative char values.
    std::string t;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "fill") return Behaviour::Fill;
    if (t == "nofill") return Behaviour::NoFill;
    if (t == "failopen") return Behaviour::FailOpen;
    if (t == "slow") return Behaviour::Slow;
    return std::nullopt;
}

const char* BehaviourName(Behaviour b) {
    switch (b) {
    case Behaviour::Fill: return "fill";
    case Behaviour::NoFill: return "nofill";
    case Behaviour::FailOpen: return "failopen";
    case Behaviour::Slow: return "slow";
    }
    // Reached only by a value outside the enum; it gets the default's name.
    return "fill";
}

std::string InitializationStatus::ToString() const { return complete ? "ready" : "not ready"; }

std::string AdError::ToString() const { return message + " (house adverts, code " + std::to_string(code) + ")"; }

std::string ResponseInfo::ToString() const { return "house advert " + responseId + " for " + adUnitId; }

namespace {
const AdError kNoFill{3, "No fill: no house advert is available for this ad unit"};
const AdError kFailOpen{1, "The house advert could not be shown full screen"};
// Show also picks this for a destroyed advert, though no event then carries it.
const AdError kAlreadyShown{2, "The advert has already been shown"};

std::chrono::milliseconds LoadDelay(Behaviour b) { return b == Behaviour::Slow ? SlowDelay : AnswerDelay; }
} // namespace

// ---- the service -------------------------------------------------------------------------

struct Service::Impl {
    // Guards the fields from here down to nextId. It is released before handlers or presenters are
    // called, and no view's or advert's own mutex is taken while it is held, so the two kinds
    // cannot deadlock.
    mutable std::mutex mutex;
    Behaviour behaviour = Behaviour::Fill;
    // In millionths of the currency: 12500 is 0.0125 USD.
    int64_t paidValue = 12500;
    std::string paidCurrency = "USD";
    std::shared_ptr<Presenter> presenter = std::make_shared<HeadlessPresenter>();
    std::vector<Snapshot::Banner> banners;
    bool showing = false;
    int showingId = 0;
    std::string showingUnit;
    std::deque<std::string> journal;
    int nextId = 1;
    // Last, so that it stops (and no job runs) before anything above goes.
    ServiceWorker worker;

    // Takes the mutex itself, so calling it with the mutex held would deadlock. The 501st line
    // pushes out the oldest.
    void Note(std::string line) {
        std::lock_guard<std::mutex> lock(mutex);
        journal.push_back(std::move(line));
        if (journal.size() > 500) journal.pop_front();
    }
    // A load's answer: after its delay; in lockstep at once, except that a slow answer comes
    // SlowFrames frames later, so that headless runs meet an advert that is not ready yet.
    void AnswerLoad(Behaviour b, std::function<void()> job) {
        // The frame count replaces the real delay here. When it runs out, the job still goes
        // through the worker, so callbacks arrive on the same thread as in the other cases.
        if (b == Behaviour::Slow && MainThread::Lockstep()) {
            MainThread::PostLater(SlowFrames, [job = std::move(job)]() mutable {
                Service::Instance().After(std::chrono::milliseconds(0), std::move(job));
            });
            return;
        }
        worker.After(LoadDelay(b), std::move(job));
    }
    // Banners and interstitials draw from the same counter, so a banner numbered 3 is followed by
    // an interstitial numbered 4.
    int NewId() {
        std::lock_guard<std::mutex> lock(mutex);
        return nextId++;
    }
    Behaviour CurrentBehaviour() const {
        std::lock_guard<std::mutex> lock(mutex);
        return behaviour;
    }
    // The presenter learns the banners on the frame thread, from what is current then.
    static void SyncBannersLater() {
        // The list is read when the posted job runs, not when it is posted, so a banner destroyed
        // in between is not drawn. The presenter is called on a copy with the mutex released, and
        // the shared pointer keeps it alive if it is replaced meanwhile.
        MainThread::Post([] {
            Impl& self = *Service::Instance().impl_;
            std::shared_ptr<Presenter> p;
            std::vector<Snapshot::Banner> loaded;
            {
                std::lock_guard<std::mutex> lock(self.mutex);
                p = self.presenter;
                for (auto& b : self.banners)
                    if (b.loaded) loaded.push_back(b);
            }
            if (p) p->ShowBanners(loaded);
        });
    }
};

Service::Service() : impl_(std::make_unique<Impl>()) {
    // Unset or empty keeps Fill without a message; an unknown word keeps it too, but is logged.
    if (const char* env = std::getenv("SCROW_ADS"); env && *env) {
        if (auto b = ParseBehaviour(env))
            impl_->behaviour = *b;
        else
            Log::Error("SCROW_ADS=\"" + Clip(env, kPathLength) +
                       "\" is not an advert behaviour: use fill, nofill, failopen or slow. Serving adverts as \"fill\".");
    }
}

// Jobs reach the state through impl_, so the worker has to stop while that pointer is still valid.
Service::~Service() { impl_->worker.Stop(); }

Service& Service::Instance() {
    static Service service;
    return service;
}

void Service::Initialize(std::function<void(const InitializationStatus&)> done) {
    impl_->Note("initialise");
    // The answer is "ready" under every behaviour, and an empty callback is allowed.
    impl_->worker.After(AnswerDelay, [done = std::move(done)] {
        if (done) done(InitializationStatus{});
    });
}

Behaviour Service::behaviour() const { return impl_->CurrentBehaviour(); }

// Affects later requests only: a load already waiting keeps the behaviour it started with.
void Service::SetBehaviour(Behaviour b) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->behaviour = b;
}

void Service::SetPaidValue(int64_t value, std::string currencyCode) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->paidValue = value;
    impl_->paidCurrency = std::move(currencyCode);
}

void Service::SetPresenter(std::shared_ptr<Presenter> presenter) {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        // Null becomes a headless presenter, so the field is never empty. The sync afterwards
        // gives the new presenter the banners already loaded.
        impl_->presenter = presenter ? std::move(presenter) : std::make_shared<HeadlessPresenter>();
    }
    Impl::SyncBannersLater();
}

Snapshot Service::snapshot() const {
    // One lock for the whole copy, so the banners and the interstitial's fields belong to the same
    // moment.
    std::lock_guard<std::mutex> lock(impl_->mutex);
    Snapshot s;
    s.banners = impl_->banners;
    s.interstitialShowing = impl_->showing;
    s.interstitialId = impl_->showingId;
    s.interstitialAdUnitId = impl_->showingUnit;
    return s;
}

std::vector<std::string> Service::Journal() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return {impl_->journal.begin(), impl_->journal.end()};
}

void Service::ClearJournal() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->journal.clear();
}

int Service::nextAdvertId() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->nextId;
}

void Service::SetNextAdvertId(int id) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->nextId = id;
}

void Service::After(std::chrono::milliseconds delay, std::function<void()> job) {
    impl_->worker.After(delay, std::move(job));
}

bool Service::WaitIdle(std::chrono::milliseconds timeout) { return impl_->worker.WaitIdle(timeout); }

// ---- banner ------------------------------------------------------------------------------

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, AdSize size, AdPosition position) {
    Service::Impl& s = *Service::Instance().impl_;
    const int id = s.NewId();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Listed at once but not loaded, so SyncBannersLater leaves it out until a load succeeds.
        // The service finds this entry again by id.
        s.banners.push_back({id, adUnitId, size, position, false});
    }
    s.Note("banner " + std::to_string(id) + " created for " + adUnitId + " at " +
           (position == AdPosition::Bottom ? "bottom" : "top"));
    return std::make_shared<BannerView>(Key{}, id, adUnitId, size, position);
}

// Key is a private type that steers creation through Create, which gives the shared ownership that
// weak_from_this in LoadAd depends on.
BannerView::BannerView(Key, int id, std::string adUnitId, AdSize size, AdPosition position)
    : id_(id), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

BannerView::~BannerView() { Destroy(); }

bool BannerView::destroyed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return destroyed_;
}

void BannerView::LoadAd(const AdRequest&) {
    if (destroyed()) return;
    Service::Impl& s = *Service::Instance().impl_;
    const Behaviour b = s.CurrentBehaviour();
    s.Note("banner " + std::to_string(id_) + " load");
    // A waiting load must not keep the view alive: once the last owner lets go, the lock in the
    // job fails and the answer is dropped.
    std::weak_ptr<BannerView> weak = weak_from_this();
    s.AnswerLoad(b, [weak, b, id = id_] {
        Service::Impl& s = *Service::Instance().impl_;
        auto self = weak.lock();
        if (!self || self->destroyed()) return; // taken off the screen before the answer
        if (b == Behaviour::NoFill) {
            s.Note("banner " + std::to_string(id) + " failed: no fill");
            self->onLoadFailed.Invoke(kNoFill);
            return;
        }
        {
            // If the view was destroyed after the check above, its entry is gone and the loop
            // changes nothing.
            std::lock_guard<std::mutex> lock(s.mutex);
            for (auto& banner : s.banners)
                if (banner.id == id) banner.loaded = true;
        }
        s.Note("banner " + std::to_string(id) + " loaded");
        Service::Impl::SyncBannersLater();
        self->onLoaded.Invoke();
    });
}

// The flag is set first, so waiting answers give up and a second call, such as the destructor's
// after an explicit one, does nothing more. That keeps the journal to one "destroyed" line per
// banner.
void BannerView::Destroy() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (destroyed_) return;
        destroyed_ = true;
    }
    onLoaded.Clear();
    onLoadFailed.Clear();
    Service::Impl& s = *Service::Instance().impl_;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.banners.erase(std::remove_if(s.banners.begin(), s.banners.end(),
                                       [this](const Snapshot::Banner& b) { return b.id == id_; }),
                        s.banners.end());
    }
    s.Note("banner " + std::to_string(id_) + " destroyed");
    Service::Impl::SyncBannersLater();
}

// ---- interstitial ------------------------------------------------------------------------

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback done) {
    Service::Impl& s = *Service::Instance().impl_;
    const Behaviour b = s.CurrentBehaviour();
    const int id = s.NewId();
    s.Note("interstitial " + std::to_string(id) + " load for " + adUnitId);
    // FailOpen loads normally here and fails only in Show. The advert does not exist until this
    // job runs, so the request cannot be cancelled through it.
    s.AnswerLoad(b, [b, id, adUnitId, done = std::move(done)] {
        Service::Impl& s = *Service::Instance().impl_;
        if (b == Behaviour::NoFill) {
            s.Note("interstitial " + std::to_string(id) + " failed: no fill");
            if (done) done(nullptr, std::make_shared<const AdError>(kNoFill));
            return;
        }
        // Advert 7 gets the response id "house-7", so resetting the counter for a replay also
        // repeats this text.
        auto info = std::make_shared<const ResponseInfo>(ResponseInfo{"house-" + std::to_string(id), adUnitId});
        auto ad = std::make_shared<InterstitialAd>(Key{}, id, adUnitId, std::move(info));
        s.Note("interstitial " + std::to_string(id) + " loaded");
        // The callback receives the only reference; if it is empty or does not keep the advert,
        // the advert is gone when the job ends.
        if (done) done(std::move(ad), nullptr);
    });
}

InterstitialAd::InterstitialAd(Key, int id, std::string adUnitId, std::shared_ptr<const ResponseInfo> info)
    : id_(id), adUnitId_(std::move(adUnitId)), info_(std::move(info)) {}

// Unlike a banner, an advert that is simply let go leaves no "destroyed" line in the journal.
InterstitialAd::~InterstitialAd() = default;

bool InterstitialAd::CanShowAd() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_ == State::Loaded && !destroyed_;
}

bool InterstitialAd::destroyed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return destroyed_;
}

void InterstitialAd::Show() {
    Service::Impl& s = *Service::Instance().impl_;
    const Behaviour b = s.CurrentBehaviour();
    std::weak_ptr<InterstitialAd> weak = weak_from_this();
    const std::string tag = "interstitial " + std::to_string(id_);
    bool showable;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        showable = state_ == State::Loaded && !destroyed_;
        // Testing and changing the state under one lock lets just one of two simultaneous calls
        // show the advert. FailOpen goes straight to Done, so a second attempt reports
        // kAlreadyShown instead of kFailOpen.
        if (showable) state_ = b == Behaviour::FailOpen ? State::Done : State::Showing;
    }
    if (!showable || b == Behaviour::FailOpen) {
        const AdError error = showable ? kFailOpen : kAlreadyShown;
        s.Note(tag + " failed to open");
        s.worker.After(AnswerDelay, [weak, error] {
            if (auto self = weak.lock(); self && !self->destroyed()) self->onFullScreenFailedToOpen.Invoke(error);
        });
        return;
    }

    int64_t value;
    std::string currency;
    std::shared_ptr<Presenter> presenter;
    {
        // The amount and the presenter are copied here, so later changes to either do not affect
        // this showing, and the presenter can be called without the mutex.
        std::lock_guard<std::mutex> lock(s.mutex);
        s.showing = true;
        s.showingId = id_;
        s.showingUnit = adUnitId_;
        value = s.paidValue;
        currency = s.paidCurrency;
        presenter = s.presenter;
    }
    s.Note(tag + " shown");
    // Opened, counted and paid for as soon as it is on the screen; queued before anything the
    // presenter reports, so a close always comes after these.
    s.worker.After(std::chrono::milliseconds(0), [weak, value, currency] {
        auto self = weak.lock();
        if (!self || self->destroyed()) return;
        self->onFullScreenOpened.Invoke();
        self->onImpressionRecorded.Invoke();
        self->onPaid.Invoke(AdValue{value, currency});
    });

    InterstitialControls controls;
    // Moves the click from the presenter's thread to the worker. The weak pointer means this
    // callback alone does not keep the advert alive, and repeated taps each raise an event.
    controls.clicked = [weak] {
        Service::Instance().After(std::chrono::milliseconds(0), [weak] {
            if (auto self = weak.lock(); self && !self->destroyed()) self->onClicked.Invoke();
        });
    };
    // The advert stays alive while it is on the screen, whoever else lets go of it.
    auto once = std::make_shared<std::atomic<bool>>(false);
    // The first call wins, so a presenter that reports closing twice raises one event. The strong
    // reference lasts until the presenter drops the callback and the queued job has finished.
    controls.closed = [self = shared_from_this(), once, tag] {
        if (once->exchange(true)) return;
        Service::Instance().After(std::chrono::milliseconds(0), [self, tag] {
            Service::Impl& s = *Service::Instance().impl_;
            {
                std::lock_guard<std::mutex> lock(self->mutex_);
                self->state_ = State::Done;
            }
            {
                std::lock_guard<std::mutex> lock(s.mutex);
                // If advert 5 was shown before advert 4 closed, showingId is 5 and closing 4 must
                // not clear it.
                if (s.showingId == self->id_) {
                    s.showing = false;
                    s.showingId = 0;
                    s.showingUnit.clear();
                }
            }
            s.Note(tag + " closed");
            // A destroyed advert still gets the clean-up above and loses only its event. Handlers
            // run after the clean-up, so a snapshot they take no longer names this advert.
            if (!self->destroyed()) self->onFullScreenClosed.Invoke();
        });
    };
    InterstitialView view{id_, adUnitId_, info_ ? info_->ToString() : std::string()};
    // Runs on the caller's thread, after the opening job is queued and with no lock held, so a
    // presenter may report back from inside this call.
    if (presenter) presenter->ShowInterstitial(view, std::move(controls));
}

// Leaves the service's showing fields alone, because an advert on the screen stays there until its
// closed callback runs.
void InterstitialAd::Destroy() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (destroyed_) return;
        destroyed_ = true;
    }
    onPaid.Clear();
    onImpressionRecorded.Clear();
    onClicked.Clear();
    onFullScreenOpened.Clear();
    onFullScreenClosed.Clear();
    onFullScreenFailedToOpen.Clear();
    Service::Instance().impl_->Note("interstitial " + std::to_string(id_) + " destroyed");
}

} // namespace eng::ads
