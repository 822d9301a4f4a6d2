#pragma once
// The headless tools of `scrow`: --autoplay, --monkey, --simulate and --scenario. Each
// returns the process's exit code.
#include "Options.h"

int RunTool(const Options& options);     // Tools.cpp: picks one of these
int RunAutoplay(const Options& options); // ToolsAutoplay.cpp
int RunSimulate(const Options& options); // ToolsAutoplay.cpp
int RunMonkeyTool(const Options& options); // ToolsMonkey.cpp
int RunScenarioFile(const Options& options); // ToolsScenario.cpp
