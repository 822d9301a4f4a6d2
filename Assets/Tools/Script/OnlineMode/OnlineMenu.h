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

    // The lookup button.
    void GetRooms();
    // Starts the lookup of the first "QuickGame" document and returns at once.
    void RetrieveFirstDocument();

private:
    eng::Lifetime lifetime_; // answers for this component run while it lives
};
