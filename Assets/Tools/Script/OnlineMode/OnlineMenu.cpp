#include "OnlineMenu.h"

#include "platform/log/Log.h"

using eng::Log;
namespace cloud = eng::cloud;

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
            Log::Error("Failed to retrieve document: " + why);
            show("The lookup failed: " + why);
            return;
        }
        auto snapshot = task.Result();
        if (!snapshot || snapshot->empty()) {
            Log::Error("No documents found in the collection!");
            show("No rooms yet");
            return;
        }
        const cloud::MapFieldValue& data = snapshot->documents().front().GetData();
        std::string first = "The first room has no name";
        for (size_t i = 0; i < snapshot->size(); ++i) {
            auto field = data.find(std::to_string(i));
            if (field == data.end()) continue;
            Log::Info("Retrieved data from the first document: " + field->second.ToString());
            first = field->second.ToString();
        }
        show(first);
    });
}
