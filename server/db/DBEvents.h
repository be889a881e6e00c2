#pragma once

#include "gamedata/EventRecords.h"

#include <cstdint>
#include <vector>

namespace Lumra::DB {

// Progress of a character's scripted events: one user_current_event row per
// running event, one user_complete_event row per finished run.

// Every running event, in the database's order.
bool GetUserCurrentEvent(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                         std::vector<CurrentEventState>& events);
// Opens a run of the event (run number = finished runs + 1, both pcs 1). The
// caller checks that the event is not running already.
bool AddEvent(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t eventId);
// True only when the event has a running row; false also on a failure.
bool IsUserCurrentEvent(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t eventId);
// Fails when the event is not running.
bool SetUserCurrentEventPC(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t eventId,
                           std::uint32_t eventPc);
// The stored event pc; 0 when the event is not running or the read failed.
std::uint32_t GetUserCurrentEventPC(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                    std::uint32_t eventId);
// Timed condition kinds: setting one stamps the condition's start with now.
inline constexpr std::uint32_t kTimedConditionKinds[] = {3, 4};
// Fails when the event is not running.
bool SetUserCurrentEventConditionPC(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                    std::uint32_t eventId, std::uint32_t conditionPc, std::uint32_t conditionKind);
// Milliseconds since the current timed condition began (0 when none was
// stamped); false, with 0, when the event is not running.
bool GetTimeEventParamOfUserCurrentEvent(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                         std::uint32_t eventId, std::uint32_t& elapsedMs);
// Replaces the condition's progress, or adds to it when `add`. Fails when the
// event is not running.
bool SetValueParamOfUsrCurrentEvent(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                    std::uint32_t eventId, std::uint32_t value, bool add);
// Finished runs of the event; 0 when the read failed.
std::uint32_t GetUserCompleteEventCount(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                        std::uint32_t eventId);
// Moves the running row into the finished runs with the end time now. Fails
// when the event is not running.
bool SetUserCompleteEvent(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t eventId);

} // namespace Lumra::DB
