#pragma once
// The mobile advertising service, as this game uses it: initialise, banner views and
// interstitial adverts with their events.
//
// No advert network can be reached from here, so the service behind this interface is a
// stand-in that serves house adverts. It behaves like a network service in the ways that
// matter to the game:
//   - it answers on its own worker thread, a short time after it is asked (ServiceWorker);
//     callbacks and events therefore run OFF the frame thread: a component that wants to act
//     on an answer hands it to the frame thread (MainThread::Post with its owner token);
//   - what it answers is set by one setting, the Behaviour (environment variable SCROW_ADS,
//     or Service::SetBehaviour), so that every branch of the game's advert code can be tried:
//       fill      every load succeeds, adverts open when shown (the default);
//       nofill    every banner and interstitial load fails with a "no fill" error;
//       failopen  loads succeed, but an interstitial fails to open when shown;
//       slow      like fill, but loads answer only after SlowDelay (a slow network;
//                 headless, in lockstep, SlowFrames frames later);
//   - what the player sees is drawn by a Presenter (Presenter.h): headless, an interstitial
//     closes itself after a short time; in the window, ScenePresenter shows a house advert
//     strip at the bottom and a full-screen house advert that the player closes.
//
// Threads: InterstitialAd::Show must be called on the frame thread (the presenter draws
// there); everything else here is safe to call from any thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::ads {

class Presenter;

// ---- settings ---------------------------------------------------------------------------

enum class Behaviour { Fill, NoFill, FailOpen, Slow };

// "fill", "nofill", "failopen", "slow" (case and surrounding blanks ignored).
std::optional<Behaviour> ParseBehaviour(std::string_view text);
const char* BehaviourName(Behaviour b);

// Real-time delays of the stand-in's answers.
inline constexpr std::chrono::milliseconds AnswerDelay{50};
inline constexpr std::chrono::milliseconds SlowDelay{2000};
// In lockstep (headless) a slow answer comes this many frames after the request's frame
// (SlowDelay in frames of 1/60 s); every other answer comes in the next frame.
inline constexpr int SlowFrames = 120;
inline constexpr std::chrono::milliseconds HeadlessCloseDelay{500};

// ---- values passed to and from the service --------------------------------------------

struct InitializationStatus {
    bool complete = true;
    std::string ToString() const;
};

// A request for an advert. House adverts take no targeting, so it carries nothing.
class AdRequest {};

struct AdError {
    int code = 0;
    std::string message;
    std::string ToString() const; // "<message> (house adverts, code <code>)"
};

// What an advert earned: value in micro-units of the currency.
struct AdValue {
    int64_t value = 0;
    std::string currencyCode;
};

// Where a loaded advert came from.
struct ResponseInfo {
    std::string responseId;
    std::string adUnitId;
    std::string ToString() const; // "house advert <responseId> for <adUnitId>"
};

struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {320, 50}; } // the standard banner
};

enum class AdPosition { Top, Bottom };

// A list of handlers, safe to add to and invoke from any thread. Handlers are called in
// the order added, on the thread that invokes the event, with no lock held.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    void operator+=(Handler h) {
        std::lock_guard<std::mutex> lock(mutex_);
        handlers_.push_back(std::move(h));
    }
    void Clear() {
        std::vector<Handler> gone;
        std::lock_guard<std::mutex> lock(mutex_);
        gone.swap(handlers_);
    }
    void Invoke(Args... args) const {
        std::vector<Handler> copy;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            copy = handlers_;
        }
        for (auto& h : copy) h(args...);
    }
    size_t size() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return handlers_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};

// ---- banner ------------------------------------------------------------------------------

class BannerView : public std::enable_shared_from_this<BannerView> {
    struct Key {};

public:
    static std::shared_ptr<BannerView> Create(const std::string& adUnitId, AdSize size, AdPosition position);
    BannerView(Key, int id, std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    // Starts a load and returns at once; the answer raises onLoaded or onLoadFailed on the
    // service's thread. A destroyed banner raises nothing.
    void LoadAd(const AdRequest& request);
    // Takes the banner off the screen for good.
    void Destroy();

    Event<> onLoaded;
    Event<const AdError&> onLoadFailed;

    int id() const { return id_; }
    const std::string& adUnitId() const { return adUnitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool destroyed() const;

private:
    friend class Service;
    const int id_;
    const std::string adUnitId_;
    const AdSize size_;
    const AdPosition position_;
    mutable std::mutex mutex_;
    bool destroyed_ = false;
};

// ---- interstitial ------------------------------------------------------------------------

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
    struct Key {};

public:
    // (the advert, or empty; the error, or empty)
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, std::shared_ptr<const AdError>)>;

    // Starts a load and returns at once; `done` runs once, on the service's thread.
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback done);

    InterstitialAd(Key, int id, std::string adUnitId, std::shared_ptr<const ResponseInfo> info);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    // True while the advert is loaded and has not been shown or destroyed.
    bool CanShowAd() const;
    // Shows it full screen and returns at once; the events follow on the service's thread.
    void Show();
    // Releases it: no event is raised after this. An advert already on the screen stays
    // there until the player closes it.
    void Destroy();
    std::shared_ptr<const ResponseInfo> GetResponseInfo() const { return info_; }

    Event<const AdValue&> onPaid;
    Event<> onImpressionRecorded;
    Event<> onClicked;
    Event<> onFullScreenOpened;
    Event<> onFullScreenClosed;
    Event<const AdError&> onFullScreenFailedToOpen;

    int id() const { return id_; }
    const std::string& adUnitId() const { return adUnitId_; }
    bool destroyed() const;

private:
    friend class Service;
    enum class State { Loaded, Showing, Done };
    const int id_;
    const std::string adUnitId_;
    const std::shared_ptr<const ResponseInfo> info_;
    mutable std::mutex mutex_;
    State state_ = State::Loaded;
    bool destroyed_ = false;
};

// ---- the service -------------------------------------------------------------------------

// What is on the screen now, for the renderer and for tests.
struct Snapshot {
    struct Banner {
        int id = 0;
        std::string adUnitId;
        AdSize size;
        AdPosition position = AdPosition::Bottom;
        bool loaded = false; // false while loading or after a failed load
    };
    std::vector<Banner> banners; // every banner view not yet destroyed, oldest first
    bool interstitialShowing = false;
    int interstitialId = 0;
    std::string interstitialAdUnitId;
};

class Service {
public:
    static Service& Instance();
    ~Service();

    // Initialises the service; `done` runs once, on the service's thread, when it is ready.
    void Initialize(std::function<void(const InitializationStatus&)> done);

    Behaviour behaviour() const;
    void SetBehaviour(Behaviour b);
    // The paid event's value and currency (default 12500 micro-units of "USD").
    void SetPaidValue(int64_t value, std::string currencyCode);
    // Who draws the adverts; null puts back the headless presenter.
    void SetPresenter(std::shared_ptr<Presenter> presenter);

    Snapshot snapshot() const;
    // What the service was asked and what it answered, one line each, oldest first
    // ("banner 3 created for <unit> at bottom", "banner 3 destroyed", ...). Keeps the last 500.
    std::vector<std::string> Journal() const;
    void ClearJournal();

    // The number the next banner or interstitial will carry (it shows in their response
    // text); a replay sets it back to what it was when its match began.
    int nextAdvertId() const;
    void SetNextAdvertId(int id);

    // Runs `job` on the service's thread after `delay` (presenters use it).
    void After(std::chrono::milliseconds delay, std::function<void()> job);
    // Waits up to `timeout` of real time until every answer asked for so far has been given.
    bool WaitIdle(std::chrono::milliseconds timeout);

private:
    friend class BannerView;
    friend class InterstitialAd;
    struct Impl;
    Service();
    std::unique_ptr<Impl> impl_;
};

} // namespace eng::ads
