#!/usr/bin/env bash
# Plays the keeper's journey and the new keeper's road on the shipped content
# in the optimised build, and every battle on their way over many seeds with
# the party each brings to it, then writes the table of those battles, both
# roads' rows, into README.md (between its battle table's marks); the new
# keeper's rows are those of the first seed her test plays. Extra arguments go
# to the test program.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${WYRM_BATTLE_TABLE_BUILD:-build/opt}"
cmake --build "$build" --target client_adventure_tests wyrm_content
WYRM_BATTLE_TABLE_SEEDS="${WYRM_BATTLE_TABLE_SEEDS:-200}" WYRM_BATTLE_TABLE="$PWD/README.md" \
    "$build/client/adventure/client_adventure_tests" --gtest_filter='JourneyRoadTest.*:Seeds/NewKeeperRoadTest.*/0' "$@"
