#pragma once
// The menu logs a few events straight to the analytics service; a failure is printed and play goes on.
#include <string>

void LogMenuEvent(const std::string& name);
