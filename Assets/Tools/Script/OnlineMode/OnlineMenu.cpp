#include "OnlineMenu.h"

#include "platform/log/Log.h"

using eng::Log;
namespace cloud = eng::cloud;

std::string OnlineMenu::PanelText(const std::string& text) {
    // Control characters and bytes that are not UTF-8 become '?' (Clip with no cut).
    const std::string clean = eng::Clip(text, text.size());
    size_t characters = 0, cut = std::string::npos;
    for (size_t i = 0; i < clean.size(); ++i) {
        if ((static_cast<unsigned char>(clean[i]) & 0xC0) == 0x80) continue; // inside a character
        if (characters == kPanelLength - 3) cut = i;
        if (++characters > kPanelLength) return clean.substr(0, cut) + "...";
    }
    return clean;
}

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
}

void OnlineMenu::OnDestroy() { lifetime_.End(); }

void OnlineMenu::GetRooms() { RetrieveFirstDocument(); }

void OnlineMenu::RetrieveFirstDocument() {
    if (!db) db = cloud::Database::DefaultInstance();
    cloud::Query query = db->Collection("QuickGame").OrderBy(cloud::FieldPath::DocumentId()).Limit(1);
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
