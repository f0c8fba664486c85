#pragma once

#include <functional>

// SIGTERM and SIGINT (a desktop logout, Ctrl+C in a terminal) run `onQuit` on the
// user-interface thread, so the program ends as if the user closed its main window.
void InstallQuitSignals(std::function<void()> onQuit);
