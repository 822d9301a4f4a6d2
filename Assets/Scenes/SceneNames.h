#pragma once
// The names through which the game's logic meets its scene data: tags, object names, scene
// names and clip names. The scenes are built with these and the components look things up by
// them, so a name is spelt in one place. A clip or an object the logic asks for by a name the
// scene data does not have is reported once on the error log (see table::PlayClip).
#include <string>

namespace names {

namespace tag {
inline constexpr const char* kCard = "Card";              // every card object
inline constexpr const char* kDeck = "GetCard";           // the deck: tap to draw
inline constexpr const char* kPass = "Pass";              // the pass control: tap to discard
inline constexpr const char* kBackground = "BackGround";  // the felt: tap to put a picked card back
inline constexpr const char* kScrowPanel = "Player";      // the scrow panel: tap to open it
inline constexpr const char* kScrowButton = "PlayerScrowed"; // its button: tap to make the call
} // namespace tag

namespace object {
inline constexpr const char* kGameMaster = "_GM";  // carries GameMaster
inline constexpr const char* kHuman = "PC";        // carries PlayerControl
inline constexpr const char* kGameInfo = "GameInfo"; // carries the match record, made in the menu
inline constexpr const char* kDeck = "Deck";
inline constexpr const char* kScrowPanel = "ScrowPanel";
inline constexpr const char* kScrowButton = "ScrowButton";
} // namespace object

namespace scene {
inline constexpr const char* kMenu = "Menu";
inline constexpr const char* kFourPlayers = "GameLevel";   // the human and three bots
inline constexpr const char* kTwoPlayers = "GameLevel-2";  // the human and one bot
inline constexpr const char* kScore = "ScoreScene";
inline bool IsTable(const std::string& name) { return name == kFourPlayers || name == kTwoPlayers; }
} // namespace scene

namespace clip {
inline constexpr const char* kLook = "Fliping Card Animation"; // a face-down card shows its face and turns back
inline constexpr const char* kReveal = "FlipEndGame";          // every hand card at the round's end
inline constexpr const char* kShowDrawn = "FlipAnimation";     // the human's drawn card turns up
inline constexpr const char* kPickUp = "Select Card Animation"; // the human picks up the pile top
inline constexpr const char* kPutDown = "Back Card Animation"; // the human's card in play is put down
inline constexpr const char* kBotLook = "BotLook";             // a bot looks at a card
inline constexpr const char* kScrowOpen = "ScrowAnim";         // the scrow panel opens
inline constexpr const char* kScrowClose = "ScrowBack";        // the scrow panel closes
} // namespace clip

} // namespace names
