#pragma once

#include <string>

// A private folder made on first use and removed with everything in it when
// the process exits.
std::string FuzzScratchDir();
