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
    // Runs on the database's thread: log lines only.
    query.Get(cloud::Source::Default).ContinueWith([menu](const cloud::Task<cloud::QuerySnapshot>& task) {
        auto stillHere = menu.lock(); // the menu was left: nobody waits for this answer
        if (!stillHere) return;
        if (task.IsFaulted()) {
            auto error = task.Exception();
            Log::Error("Failed to retrieve document: " + (error ? error->ToString() : std::string()));
            return;
        }
        auto snapshot = task.Result();
        if (!snapshot || snapshot->empty()) {
            Log::Error("No documents found in the collection!");
            return;
        }
        const cloud::MapFieldValue& data = snapshot->documents().front().GetData();
        for (size_t i = 0; i < snapshot->size(); ++i) {
            auto field = data.find(std::to_string(i));
            if (field == data.end()) continue;
            Log::Info("Retrieved data from the first document: " + field->second.ToString());
        }
    });
}
