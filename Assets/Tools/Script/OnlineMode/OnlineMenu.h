#pragma once
// The online menu: shows the player's name and, on request, looks up the first room of the
// cloud collection "QuickGame" and writes what it finds to the log and on the panel.
//
// Beside the lookup it holds the rooms of a scrow-server (OnlineSession): Create (2 or 4 seats,
// the bots' level, an optional pass), Join (a code and its pass), and the waiting room (the
// seats and their names, Start for the host, Leave). When the host starts, every seated
// player's table loads. What goes wrong shows as one line on the panel (`Status`).
//
// The lookup's continuation runs on the database's thread. It writes log lines only and
// reaches nothing of this component; it holds the component's owner token while it writes,
// so a lookup that answers after the menu has been left writes nothing.
#include <memory>
#include <string>
#include <vector>

#include "platform/app/MainThread.h"
#include "platform/cloud/Cloud.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

class OnlineMenu : public eng::ComponentOf<OnlineMenu> {
public:
    std::string PlayerName;
    eng::InputField* NameField = nullptr;
    eng::cloud::Database* db = nullptr;
    eng::Label* AnswerText = nullptr;  // what the lookup found: the first room's name, or why not
    std::vector<std::string> RoomID;   // the rooms this player was seated in (their codes)
    std::vector<std::string> RoomPass; // and the passes, as typed

    // The room pages (objects under the online panel; one shows at a time) and their parts.
    eng::GameObject* Home = nullptr;       // the name, Create, Join, the lookup
    eng::GameObject* CreatePage = nullptr; // seats, level, pass
    eng::GameObject* JoinPage = nullptr;   // code, pass
    eng::GameObject* RoomPage = nullptr;   // the waiting room
    eng::Label* Status = nullptr;          // what went wrong, in the player's words
    eng::InputField* PassField = nullptr;  // Create's pass
    eng::InputField* CodeField = nullptr;  // Join's code
    eng::InputField* JoinPassField = nullptr;
    std::vector<eng::Button*> SeatButtons;  // 2 seats, 4 seats
    std::vector<eng::Button*> LevelButtons; // easy, normal, hard
    eng::Label* RoomTitle = nullptr;
    eng::Label* RoomNote = nullptr;
    std::vector<eng::Label*> SeatLines;     // one per seat of the room
    eng::Button* StartButton = nullptr;
    eng::Button* TurnButton = nullptr;      // the room's time for each move, tapped round
    int Seats = 2;
    std::string Level = "normal";
    int Turn = 0; // the choice of kTurns

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowPage(eng::GameObject* page);
    void OpenCreate();
    void OpenJoin();
    void BackHome();
    void SetSeats(int seats);
    void SetLevel(const std::string& level);
    void NextTurnTime();
    // The turn times offered: the label, the seconds sent (-1: the server's own, 2 minutes
    // unless it was started with another; 0: no limit).
    struct TurnChoice {
        const char* label;
        int seconds;
    };
    static constexpr TurnChoice kTurns[] = {
        {"Time a move: 2 min", -1}, {"Time a move: 30 s", 30}, {"Time a move: 5 min", 300}, {"Time a move: none", 0}};
    void CreateRoom();
    void JoinRoom();
    void StartMatch();
    void LeaveRoom();
    // A seat of the waiting room as its line reads ("Bot", "House", a name; "(you)", "host").
    static std::string SeatLine(int seat, const std::string& kind, const std::string& name, bool you, bool host);

    // What the panel says when the lookup fails (the reason goes to the log).
    static constexpr const char* kLookupFailed = "Could not reach the rooms; try again later";
    // The most characters of a room's name the panel shows.
    static constexpr size_t kPanelLength = 64;
    // A document's text as the panel shows it: one line of at most kPanelLength characters
    // (cut with "..."), control characters and bytes that are not UTF-8 shown as '?'.
    static std::string PanelText(const std::string& text);

    // The first document of a snapshot that holds one: the log's line for its field "0",
    // and what the panel shows (the room's name, or why there is none).
    static std::string ReadFirstDocument(const eng::cloud::QuerySnapshot& snapshot);

    // The lookup button.
    void GetRooms();
    // Starts the lookup of the first "QuickGame" document and returns at once.
    void RetrieveFirstDocument();

private:
    void ShowRoom();
    std::string TypedName() const;
    eng::Lifetime lifetime_; // answers for this component run while it lives
};
