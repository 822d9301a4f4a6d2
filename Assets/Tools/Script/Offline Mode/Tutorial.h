#pragma once
// The first-game tutorial: one two-player round at the real table, by the real rules, on a
// stacked deck (and the random source at zero, as the scenario tool arranges a round), so
// the bot's moves are the ones the steps expect. Step by step it marks what to tap, says why
// in one line and waits for that tap; any other tap gets a gentle line and never reaches the
// table. It can be skipped at any time, and it ends by offering a real match.
//
// The round it plays (the human's hand 2 9 5 6, the bot's 5 5 8 1; the bot discards a card
// on each of its turns, a 5 after the 7 and a 10 every other time):
//   the first look (the 2 and the 9); draw a 1 and keep it in place of the 9; draw a 6 and
//   discard it; draw a 7 and use its power on the third card (a 5); a basra with the 5; a
//   basra on a guess with the unseen last card (a 6, wrong: the bot's 10 joins the hand);
//   draw a 9 and look at the bot's third card (an 8); draw an 11 and swap the 10 for the
//   bot's last card; draw a 12 and look at the bot's first card and at the card the swap brought (a 1); draw a 13
//   and throw the 6; the scrow call; the bot's last turn; the reveal (4 against 28).
//
// Nothing of the rules knows about it: it only reads the table, listens to the moves and
// filters the taps before the frame sees them.
#include <memory>
#include <string>
#include <vector>

#include "BotLevels.h"
#include "TableJournal.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

class GameMaster;
class PlayerControl;
class PlayerInfo;

class Tutorial : public eng::ComponentOf<Tutorial> {
public:
    enum class Step {
        FirstLook,
        Draw,
        Keep,
        BotAfterKeep,
        DrawAgain,
        Discard,
        BotAfterDiscard,
        DrawPower,
        UsePower,
        LookOwn,
        BotAfterLook,
        Basra,
        BasraYes,
        BotAfterBasra,
        WrongBasra,
        WrongBasraYes,
        BotAfterWrong,
        DrawNine,
        LayNine,
        LookBot,
        BotAfterNine,
        DrawEleven,
        LayEleven,
        SwapOwn,
        SwapBot,
        BotAfterSwap,
        DrawTwelve,
        LayTwelve,
        LookAllBot,
        LookAllOwn,
        BotAfterTwelve,
        DrawThirteen,
        LayThirteen,
        ThrowOwn,
        BotAfterThrow,
        ScrowPanel,
        ScrowButton,
        LastTurn,
        Done,
    };

    // The scene data.
    eng::Label* Line = nullptr;     // what to tap
    eng::Label* Why = nullptr;      // why, in one line
    eng::Label* Nudge = nullptr;    // the gentle line after a wrong tap
    eng::GameObject* Mark = nullptr; // a ring under the object to tap
    eng::GameObject* Box = nullptr;  // the steps' box
    eng::GameObject* End = nullptr;  // the closing panel: the result, a real match or the menu
    eng::Label* EndText = nullptr;

    // The menu's "Learn to play": stacks the deck and loads the two-player table.
    static void Begin();
    // A table scene being built is the tutorial's (Begin was called and the table not yet made).
    static bool Pending();
    // A tutorial round is being played (its statistics do not count).
    static bool Active();
    // Once, when the menu loads after the tutorial: whether it should open on the offline panel.
    static bool TakeOfferMatch();
    // The cards of the round, in deal and draw order.
    static const std::vector<int>& Deck();
    // The level its bot plays at, whatever the settings say: the round is arranged for the
    // rules' own bot.
    static constexpr BotLevel kBotLevel = BotLevel::Normal;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Leaves the tutorial for the menu: its offline panel (a real match) or the main panel.
    void Leave(bool offerMatch);
    Step step() const { return step_; }
    // The object (or interface button) the step waits for a tap on; null when it waits for
    // the table (the first look, the bot's turn).
    const eng::GameObject* Target() const;
    eng::Button* TargetButton() const;
    // Whether a press at this screen point is the step's tap (or one of the tutorial's own
    // controls, or anything while the game is paused).
    bool Allows(const glm::vec2& screenPoint) const;

private:
    class TapFilter : public eng::InputSource {
    public:
        explicit TapFilter(Tutorial& t) : tutorial_(t) {}
        eng::PointerState Poll() override;
        int64_t QuietFramesAhead(int64_t frame) const override;
        eng::InputSource* inner = nullptr;

    private:
        Tutorial& tutorial_;
        bool swallowing_ = false; // a refused press: its release is refused too
    };

    void OnMove(const MoveEvent& e);
    void Go(Step next);
    void Show();
    void Refused();
    void Stack();
    // Upright: where the box goes, and the y coordinates it keeps clear of.
    struct Band {
        float underSeat = 0.0f; // the bottom of your seat (your name, avatar and turn sign)
        float status = 0.0f;    // the top of the status line
        float underFar = 0.0f;  // the bottom of the far hand (the bot's cards and name)
        float middle = 0.0f;    // the top of the middle's pieces (deck, pile, plate)
        float overHand = 0.0f;  // the bottom of the middle's pieces
        float hand = 0.0f;      // the top of your hand's row
        bool Near(const Band& o) const {
            auto near = [](float a, float b) { return a - b < 4.0f && b - a < 4.0f; };
            return near(underSeat, o.underSeat) && near(status, o.status) && near(underFar, o.underFar) &&
                   near(middle, o.middle) && near(overHand, o.overHand) && near(hand, o.hand);
        }
    };
    void StackUpright(const eng::CanvasPlacement& on, eng::Panel& panel, eng::Button& skip);
    Band FreeBands(const eng::CanvasPlacement& on) const;
    void PlaceEnd();
    void Finish();

    Step step_ = Step::FirstLook;
    GameMaster* GM = nullptr;
    PlayerControl* PC = nullptr;
    PlayerInfo* Scrow = nullptr;
    TapFilter filter_{*this};
    MoveJournal::Subscription moves_;
    bool botMoved_ = false;      // the bot's hand-over, in the steps that wait for it
    double endAt_ = -1.0;        // game time at which the closing panel shows
    bool leaving_ = false;
    std::string line_, why_, nudge_; // the step's words, as written (wrapped where they are laid)
    glm::vec2 laidOn_{0.0f};         // the canvas the box was laid on
    Band laidBands_;                 // and, upright, the table it was laid over
    std::string endText_;            // the closing panel's result, as written
    glm::vec2 endLaidOn_{0.0f};      // the canvas the closing panel was laid on
    eng::Button* lit_ = nullptr; // the interface button lit for its step
    eng::Color litWas_{};
};
