#pragma once
// How fast the table plays: Normal, Fast or Fastest (1x, 1.5x, 2x). It runs through the
// game-time scale, so every wait, glide and clip of a round (the bots' moves above all)
// goes faster alike, and nothing of the rules changes. The human's first look at two cards
// after the deal keeps its full length at every speed: game time runs at 1x while it lasts.
//
// `GameSpeed` is a component of the table scenes; the speed itself is a setting
// (GameSettings::play().speed), read when a table loads.
#include <cstddef>
#include <iterator>
#include <string>

#include "platform/scene/GameObject.h"

class GameMaster;

enum class Speed { Normal, Fast, Fastest };

namespace speed {
// Every speed, in the enum's order (the Game panel's buttons); its words are in GameSpeed.cpp.
inline constexpr Speed kAll[] = {Speed::Normal, Speed::Fast, Speed::Fastest};
inline constexpr size_t kCount = std::size(kAll);
double Factor(Speed s);                 // 1, 1.5, 2
const char* Name(Speed s);              // "normal", "fast", "fastest" (the settings' words)
const char* Label(Speed s);             // "Normal", "Fast", "Fastest"
const char* Note(Speed s);              // what the speed means, in one line
bool FromName(const std::string& name, Speed& out);
} // namespace speed

class GameSpeed : public eng::ComponentOf<GameSpeed> {
public:
    GameMaster* GM = nullptr;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The scale game time should run at now: what the pause panel gives back on resume.
    // 1 outside a table.
    static double PlayScale();

private:
    void Apply();
};
