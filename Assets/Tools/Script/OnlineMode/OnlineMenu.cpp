/*
 * Drives the online menu: it switches between the home, create, join and room pages, passes the
 * player's choices to the shared OnlineSession, and runs a separate lookup of listed rooms in the
 * cloud database. Create, Join and Start only send a request; Update polls the session each frame
 * and moves the pages, or loads the table, according to the state it finds. The lookup answers on
 * the database's thread, so its text is posted to the frame thread under a lifetime token that
 * OnDestroy ends.
 */
#include "OnlineMenu.h"

#include "MatchRules.h"
#include "OnlineSession.h"
#include "platform/log/Log.h"
#include "platform/app/Engine.h"

using eng::Log;
namespace cloud = eng::cloud;

// The limit counts characters, not bytes, and the three dots fit inside it. Were kPanelLength 10,
// a text of 10 characters would come back whole and one of 11 as its first 7 plus the dots.
std::string OnlineMenu::PanelText(const std::string& text) {
    // Control characters and bytes that are not UTF-8 become '?' (Clip with no cut).
    const std::string clean = eng::Clip(text, text.size());
    size_t characters = 0, cut = std::string::npos;
    for (size_t i = 0; i < clean.size(); ++i) {
        // The top two bits of a UTF-8 continuation byte are 10. In the two bytes C3 A9 (one
        // accented letter), C3 is counted and A9 is skipped, so cut always falls on the start of a
        // character.
        if ((static_cast<unsigned char>(clean[i]) & 0xC0) == 0x80) continue; // inside a character
        if (characters == kPanelLength - 3) cut = i;
        if (++characters > kPanelLength) return clean.substr(0, cut) + "...";
    }
    return clean;
}

// Called from the lookup's continuation, off the frame thread, so it works on the snapshot alone
// and touches no label.
std::string OnlineMenu::ReadFirstDocument(const cloud::QuerySnapshot& snapshot) {
    if (snapshot.empty()) return "No rooms yet";
    const cloud::MapFieldValue& data = snapshot.documents().front().GetData();
    std::string first = "The first room has no name";
    for (size_t i = 0; i < snapshot.size(); ++i) {
        auto field = data.find(std::to_string(i));
        if (field == data.end()) continue;
        Log::Info("Retrieved data from the first document: " + field->second.ToString());
        first = field->second.ToString();
    }
    return PanelText(first);
}

void OnlineMenu::Start() {
    db = cloud::Database::DefaultInstance();
    if (NameField) NameField->text = PlayerName;
    SetSeats(Seats);
    SetLevel(Level);
    // Back from a match: the room is left behind.
    OnlineSession& session = OnlineSession::Get();
    // A finished match is left before the page is chosen, so the inRoom test below sees the state
    // after leaving.
    if (session.state() == OnlineSession::State::Over) session.Leave();
    if (session.inRoom()) ShowPage(RoomPage);
    else ShowPage(Home);
}

namespace {
const eng::Color kChosen{0.85f, 0.62f, 0.18f, 1.0f};
const eng::Color kPlain{0.18f, 0.42f, 0.3f, 1.0f};
} // namespace

std::string OnlineMenu::TypedName() const { return OnlineSession::NameToSend(NameField ? NameField->text : PlayerName); }

// At most one page is active afterwards; a null page hides them all.
void OnlineMenu::ShowPage(eng::GameObject* page) {
    for (eng::GameObject* p : {Home, CreatePage, JoinPage, RoomPage})
        if (p) p->SetActive(p == page);
}

void OnlineMenu::OpenCreate() {
    if (Status) Status->text.clear();
    ShowPage(CreatePage);
}

void OnlineMenu::OpenJoin() {
    if (Status) Status->text.clear();
    ShowPage(JoinPage);
}

void OnlineMenu::BackHome() {
    if (Status) Status->text.clear();
    ShowPage(Home);
}

// Any count but 4 becomes 2. Button 1 stands for four seats and the others for two: with 3 passed
// in, Seats is 2, button 0 is lit and button 1 is plain.
void OnlineMenu::SetSeats(int seats) {
    Seats = seats == 4 ? 4 : 2;
    for (size_t i = 0; i < SeatButtons.size(); ++i)
        if (SeatButtons[i]) SeatButtons[i]->color = (i == 1) == (Seats == 4) ? kChosen : kPlain;
}

void OnlineMenu::SetLevel(const std::string& level) {
    static const char* const kLevels[] = {"easy", "normal", "hard"};
    Level = "normal";
    for (const char* l : kLevels)
        if (level == l) Level = l;
    // The bound of 3 matches kLevels, so extra buttons in the scene never index past it.
    for (size_t i = 0; i < LevelButtons.size() && i < 3; ++i)
        if (LevelButtons[i]) LevelButtons[i]->color = Level == kLevels[i] ? kChosen : kPlain;
}

// Wraps to the first entry after the last, which keeps Turn a valid index for CreateRoom.
void OnlineMenu::NextTurnTime() {
    Turn = (Turn + 1) % static_cast<int>(std::size(kTurns));
    if (TurnButton) TurnButton->label = kTurns[Turn].label;
}

// An empty reason means the request went out, not that the room exists; Update opens the room page
// once the session is in a room.
void OnlineMenu::CreateRoom() {
    const std::string why = OnlineSession::Get().Create(TypedName(), Seats, Level, PassField ? PassField->text : std::string(),
                                                        kTurns[Turn].seconds);
    if (Status) Status->text = why.empty() ? "Making the room..." : why;
    if (!why.empty()) Log::Error("online: " + why);
}

void OnlineMenu::JoinRoom() {
    const std::string why = OnlineSession::Get().Join(TypedName(), CodeField ? CodeField->text : std::string(),
                                                      JoinPassField ? JoinPassField->text : std::string());
    if (Status) Status->text = why.empty() ? "Joining..." : why;
    if (!why.empty()) Log::Error("online: " + why);
}

void OnlineMenu::StartMatch() {
    const std::string why = OnlineSession::Get().Start();
    if (Status) Status->text = why.empty() ? "Starting..." : why;
}

void OnlineMenu::LeaveRoom() {
    OnlineSession::Get().Leave();
    if (Status) Status->text.clear();
    ShowPage(Home);
}

// Seats count from 0 in the session and from 1 on screen: seat 0, a nameless player who is both
// you and the host, reads "1. Player (you) - host". A kind that is neither player nor house is
// shown as a bot.
std::string OnlineMenu::SeatLine(int seat, const std::string& kind, const std::string& name, bool you, bool host) {
    std::string line = std::to_string(seat + 1) + ". ";
    if (kind == "player") line += PanelText(name.empty() ? std::string("Player") : name);
    else if (kind == "house") line += "House (plays at the table)";
    else line += "Bot (until a friend joins)";
    if (you) line += " (you)";
    if (host) line += " - host";
    return line;
}

void OnlineMenu::ShowRoom() {
    const OnlineSession& session = OnlineSession::Get();
    if (RoomTitle) RoomTitle->text = "Room " + session.code;
    if (RoomNote)
        RoomNote->text = session.pass.empty() ? "Give your friends the code " + session.code
                                              : "Give your friends the code " + session.code + " and the pass " + PanelText(session.pass);
    // Walks the labels rather than the lobby, so rows beyond the seats in use are hidden: a lobby
    // of 2 leaves the third and fourth labels off.
    for (size_t i = 0; i < SeatLines.size(); ++i) {
        if (!SeatLines[i]) continue;
        const bool shown = i < session.lobby.size();
        SeatLines[i]->gameObject->SetActive(shown);
        if (shown)
            SeatLines[i]->text = SeatLine(static_cast<int>(i), session.lobby[i].kind, session.lobby[i].name,
                                          static_cast<int>(i) == session.seat, static_cast<int>(i) == session.hostSeat);
    }
    if (StartButton) StartButton->gameObject->SetActive(session.host());
}

void OnlineMenu::Update() {
    OnlineSession& session = OnlineSession::Get();
    // Read before Poll, which can change the state, so the frame of entering a room can be told
    // from later ones.
    const bool wasInRoom = session.inRoom();
    session.Poll();
    if (session.state() == OnlineSession::State::Playing) {
        // The host started: everybody's table loads.
        RoomID.push_back(session.code);
        RoomPass.push_back(session.pass);
        if (const char* scene = match::SceneFor(session.seats)) eng::SceneManager::LoadScene(scene);
        return;
    }
    if (session.inRoom()) {
        if (RoomPage && !RoomPage->activeSelf()) ShowPage(RoomPage);
        ShowRoom();
        // A problem takes precedence over the greeting. The greeting is written only on entering,
        // so later text such as "Starting..." is not overwritten each frame.
        if (Status && !session.problem.empty()) Status->text = session.problem;
        else if (Status && !wasInRoom) Status->text = session.host() ? "Start when your friends are seated" : "Waiting for the host to start";
        return;
    }
    // Only an open room page is sent home; the create and join pages stay up while their request
    // is still unanswered.
    if (RoomPage && RoomPage->activeSelf()) ShowPage(Home);
    if (Status && !session.problem.empty()) Status->text = session.problem;
}

// Ending the lifetime makes the lookup's tokens fail to lock, so a late answer does not reach the
// menu's labels.
void OnlineMenu::OnDestroy() { lifetime_.End(); }

void OnlineMenu::GetRooms() { RetrieveFirstDocument(); }

void OnlineMenu::RetrieveFirstDocument() {
    // Covers a lookup asked for before Start has set db.
    if (!db) db = cloud::Database::DefaultInstance();
    cloud::Query query = db->Collection("QuickGame").OrderBy(cloud::FieldPath::DocumentId()).Limit(1);
    // Taken here on the frame thread and captured by value, so the continuation can test for the
    // menu before using this.
    eng::MainThread::Token menu = lifetime_.Token();
    if (AnswerText) AnswerText->text = "Looking for rooms...";
    // Runs on the database's thread: log lines, and the answer handed to the frame thread
    // for the panel (dropped if the menu has gone by then).
    query.Get(cloud::Source::Default).ContinueWith([this, menu](const cloud::Task<cloud::QuerySnapshot>& task) {
        auto stillHere = menu.lock(); // the menu was left: nobody waits for this answer
        if (!stillHere) return;
        auto show = [this, menu](std::string answer) {
            eng::MainThread::Post(menu, [this, answer = std::move(answer)] {
                if (AnswerText) AnswerText->text = answer;
            });
        };
        if (task.IsFaulted()) {
            // The exception may be null; the reason is then logged as empty.
            auto error = task.Exception();
            const std::string why = error ? error->ToString() : std::string();
            // The why is for the developer, in the log; the player gets what to do.
            Log::Error("Failed to retrieve document: " + why);
            show(kLookupFailed);
            return;
        }
        auto snapshot = task.Result();
        if (!snapshot || snapshot->empty()) {
            Log::Error("No documents found in the collection!");
            show("No rooms yet");
            return;
        }
        show(ReadFirstDocument(*snapshot));
    });
}
