#pragma once

#include "FuzzTarget.h"

#include <string>

// Runs `target` once on every file under `folder` (in name order), each from a
// copy of exactly its size so a read past the end is caught. Returns how many
// files ran; 0 when the folder is missing or empty.
std::size_t ReplayFuzzCorpus(const std::string& folder, FuzzTargetFunction target);
