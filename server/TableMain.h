#pragma once
// scrow-server's table modes (TableMain.cpp).
#include <string>

#include "RoomTable.h"

namespace room {
// One room's table on standard input and output; its record goes to (or, when the file holds
// one already, is resumed from) `recordPath`. The exit status: 0 the match was played out.
int RunTable(const TableSetup& setup, const std::string& recordPath);
// A room's record played again headless: each round's scores and the totals.
int RunReplay(const std::string& path);
} // namespace room
