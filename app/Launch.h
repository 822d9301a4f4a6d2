#pragma once
// What a launch of the game sets up before its first frame, shared by the window and the
// plain headless run.
#include <cstdint>

#include "Options.h"

// The seed the launch deals from: --seed S, or (without it) a new one every launch.
uint64_t LaunchSeed(const Options& options);
// The player's settings from the config folder (the window only), applied.
void LoadPlayerSettings();
// --bots easy|normal|hard: the bots' level for this launch's matches.
void ApplyBotsOption(const Options& options);
// --players 2|4: goes from the menu into that match as the menu's buttons do.
void StartRequestedMatch(const Options& options);
