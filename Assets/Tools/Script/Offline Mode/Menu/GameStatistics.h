#pragma once
// What the player has done over many matches, kept across launches in a small text file
// beside the settings ($XDG_CONFIG_HOME/scrow/statistics.txt, else
// ~/.config/scrow/statistics.txt):
//   matches 4 normal 12 5    (table size, bot level, matches played, matches won)
//   best-total 9             (the lowest match total so far)
//   total-sum 301            (all match totals added up, for the average)
//   streak 2                 (matches won in a row, now)
//   best-streak 4
//   basras 7 3               (right, wrong)
//   scrow-calls 6 4          (made, won: the round ended with the caller on the lowest hand)
// Only the window reads and writes the file (headless runs count in memory). A file that
// cannot be read as statistics is set aside (renamed to statistics.txt.broken, -2, ... so
// nothing is lost) with one log line, and the counting starts again from nothing. A link or a
// read-only file is the player's: read, never replaced, said so in one line.
// Two copies of the game may share the folder: a save takes the folder's lock, reads the
// file again, adds what this copy counted since its last save and writes the file whole
// (through a temporary file), so each copy's matches count.
#include <string>

#include "BotLevels.h"

class GameStatistics {
public:
    struct Table {
        int played = 0;
        int won = 0;
    };
    struct Figures {
        Table tables[2][botlevel::kCount]; // [2 players, 4 players][each level of botlevel::kAll]
        int bestTotal = -1; // no match yet
        long long totalSum = 0;
        int streak = 0;
        int bestStreak = 0;
        int basrasRight = 0;
        int basrasWrong = 0;
        int scrowCalls = 0;
        int scrowCallsWon = 0;

        Table& at(int players, BotLevel level);
        const Table& at(int players, BotLevel level) const;
        int played() const;
        int won() const;
        bool operator==(const Figures&) const;
    };

    static Figures& figures();
    // Counting stops while a recorded match plays back (it was counted when played).
    static void SetCounting(bool on);
    static bool counting();

    // A match has ended: its table size and level, the human's total, whether the human won
    // (the lowest total, shared or not). Saved at once.
    static void RecordMatch(int players, BotLevel level, int total, bool won);
    static void RecordBasra(bool right);
    static void RecordScrowCall(bool won);
    // Everything back to nothing (the panel's "Reset statistics", after it asked).
    static void Reset();

    // Where the statistics live; empty (the default) keeps them in memory only.
    static void UseFile(const std::string& path);
    static const std::string& file();
    // Reads the file (removing temporary files a killed copy left beside it): true when it held statistics (or did not exist yet). False when it was
    // broken: the figures start from nothing, the file is renamed aside, one log line says so.
    static bool Load();
    static bool Save();
    // The figures as the file has them now (another copy of the game may have saved since),
    // with what this copy counted and has not saved yet; the file is only read.
    static void Refresh();
    // True before the first match was ever counted (the menu then offers the tutorial).
    static bool FirstLaunch();

    static std::string ToText(const Figures& f);
    static bool Parse(const std::string& text, Figures& out, std::string& problem);
};
