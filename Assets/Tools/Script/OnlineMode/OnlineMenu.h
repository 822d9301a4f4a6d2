#pragma once
// The online menu: shows the player's name and, on request, looks up the first room of the
// cloud collection "QuickGame" and writes what it finds to the log and on the panel.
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
    std::vector<std::string> RoomID;   // not used yet
    std::vector<std::string> RoomPass; // not used yet

    void Start() override;
    void OnDestroy() override;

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
    eng::Lifetime lifetime_; // answers for this component run while it lives
};
