#pragma once
// The two ways to run the game. Both return the process's exit code.
#include "Options.h"

int RunWindow(const Options& options);   // RunWindow.cpp
int RunHeadless(const Options& options); // RunHeadless.cpp
