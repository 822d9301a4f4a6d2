#pragma once
// The matches of a launch. In the window each match is recorded into the player's state
// folder as it goes (a replay, for bug reports, and what Continue rebuilds a match left
// unfinished from); `--replay FILE` plays one back instead, in the window or headless,
// where it prints the log and the score sheet the match printed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "MatchReplay.h"
#include "Options.h"
#include "platform/ads/Presenter.h"

// Reads the file named by --replay; false with one line naming the file and the problem.
bool LoadReplay(const Options& options, MatchReplay& replay, std::string& problem);

// `scrow --headless --replay FILE`.
int RunHeadlessReplay(const Options& options);

class WindowMatches {
public:
    // `live`: the window's input. The first match deals from `launchSeed`; later ones from
    // the next seeds with --seed, from new ones without.
    WindowMatches(eng::Engine& engine, eng::InputSource& live, const Options& options, uint64_t launchSeed);
    ~WindowMatches();
    // Plays a record back from the next frame; the player takes over when it ends.
    void Replay(const MatchReplay& replay);
    // Asks the window for a size: a playback's screen turns as the record's did.
    std::function<void(glm::ivec2)> resizeWindow;
    void AfterFrame();
    bool replaying() const { return replayer_ != nullptr; }
    // Playing a record back: frames a frame's time (1, 2, 4 or 8), 0 while it is paused.
    int playbackSpeed() const { return playbackPaused_ ? 0 : speed_; }
    // The keys 1, 2, 4 and 8 set the speed; Space pauses and goes on.
    void PlaybackKey(char key);
    // The app goes to the background: the record reaches the disk now.
    void Suspended() { recorder_.Flush(); }
    // The window closes: a match under way is kept as far as it went, for Continue.
    void Finish();
    // While Continue rebuilds a long match: the share done (0 to 1), a few times a second.
    std::function<void(double share)> onRebuilding;

private:
    void Listen();
    // Rebuilds the match of the newest unfinished record and hands it to the player, paused.
    void ContinueMatch();

    // Who draws the adverts in the window; a playback hands them to the headless one for a
    // while (an interstitial closes itself, as when the match was recorded headless).
    void HeadlessAdverts();
    void WindowAdverts();

    eng::Engine& engine_;
    eng::InputSource& live_;
    std::shared_ptr<eng::ads::ScenePresenter> presenter_;
    MatchRecorder recorder_;
    std::unique_ptr<MatchReplayer> replayer_;
    uint64_t replaySeed_ = 0;
    int replayPlayers_ = 0;
    uint64_t nextSeed_;
    bool seedGiven_;
    int matches_ = 0;
    int speed_ = 1;
    bool playbackPaused_ = false;
    bool continueWanted_ = false;
};
