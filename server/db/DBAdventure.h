#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/ItemPair.h"

#include <cstdint>
#include <vector>

namespace Lumra::DB {

// A character's progress through the adventure stages: one row per opened
// stage (user_adventure_stage_info) and one row of what the current run has
// earned (user_adventure_stage_acquisition_list). A run is: started (state 1,
// step -1), stepped, failed by a lost battle (state 2) and restarted, then
// cleared or reset (state 0). At most one row of a character is in progress.

// The assignments that take a borrowed friend off a stage row.
inline constexpr char16_t kStageFriendCleared[] =
    u"join_a_friend = 0, friend_user_id = null, friend_pc_server_num = null, friend_pc_char_slot_num = null, "
    u"friend_dragon_id = null, friend_current_hp = null, friend_max_hp = null, friend_current_mp = null, "
    u"friend_max_mp = null, friend_striking_power = null, friend_defensive_power = null, friend_agility = null, "
    u"frined_deck_index = null";

bool CheckAdventureMode(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint16_t regionId,
                        std::uint16_t stageId, bool& exists);
// Opens a stage for the character; nothing to do when it is open already.
bool AddAdventureMode(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint16_t regionId,
                      std::uint16_t stageId);
bool GetAdventureStageInProgress(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, bool& found,
                                 std::uint16_t& regionId, std::uint16_t& stageId);
// `inProgress` is left as it was when the stage is not open.
bool AdventureStageIsInProgress(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                std::uint16_t regionId, std::uint16_t stageId, bool& inProgress);

// Starts a run at step -1, zeroes the acquisitions and forgets the item boxes
// an earlier run opened. With a friend, its
// dragon (required) joins at full hp and mp. Fails when the stage is not open.
bool SetStartAdventureStage(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                            std::uint16_t regionId, std::uint16_t stageId, bool withFriend, std::uint32_t friendUserId,
                            std::uint16_t friendServerNum, std::uint16_t friendSlotNum, std::uint32_t friendDragonId,
                            std::uint8_t friendDeckIndex, const DragonInfo* friendDragon);
// Advances the run one step; the step left becomes the last cleared one.
// Fails when the stage is not open.
bool SetNextAdventureStage(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint16_t regionId,
                           std::uint16_t stageId);
// The joined friend dragon's condition; a run without a friend is left alone.
bool SetAdventureFriendStatus(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                              std::uint16_t regionId, std::uint16_t stageId, const DragonStatus& condition);
// Ends the run as cleared (counted when `countClear`) and zeroes the
// acquisitions. Fails when the stage is not open.
bool SetClearAdventureStage(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                            std::uint16_t regionId, std::uint16_t stageId, bool countClear);
bool SetFailedAdventureStage(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                             std::uint16_t regionId, std::uint16_t stageId);
// A failed run goes back to running with the friend's hp and mp refilled;
// any other run is left alone.
bool RestartAdventureStage(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint16_t regionId,
                           std::uint16_t stageId);
// Gives the run up and zeroes the acquisitions.
bool SetResetAdventureStage(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                            std::uint16_t regionId, std::uint16_t stageId);
// Ends every run in progress and zeroes the acquisitions.
bool SetResetAdventureStageAll(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum);
// Whether a run in progress is failed; `any` is left as it was on no row.
bool CheckFailedAdventureStage(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, bool& any);
// Abandons a failed run that was neither restarted nor given up (the
// acquisitions stay).
bool CheckAdventureStageAll(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum);

// `step` is left as it was when the stage is not open.
bool GetAdventureStageStep(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint16_t regionId,
                           std::uint16_t stageId, std::int32_t& step);
bool SetAdventureStageLastClearStep(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                    std::uint16_t regionId, std::uint16_t stageId);
// -1 when the stage is not open.
bool GetAdventureStageLastClearStep(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                    std::uint16_t regionId, std::uint16_t stageId, std::int32_t& lastClearStep);
// `clearCount` is left as it was when the stage is not open.
bool GetAdventureStageClearCount(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                 std::uint16_t regionId, std::uint16_t stageId, std::uint32_t& clearCount);

// Adds to what the current run has earned.
bool AddAdventureStageAcquisitionList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                      std::uint32_t exp, std::int32_t gold, std::int32_t cash,
                                      const std::vector<ItemPair>& items);
// What the current run has earned, one pair per item in order of first gain.
bool GetAdventureStageAcquisitionList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                      std::uint32_t& exp, std::int32_t& gold, std::int32_t& cash,
                                      std::vector<ItemPair>& items);
bool ResetAdventureStageAcquisitionList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum);

// The item box of a step is opened once a run: what it held is kept per step
// (item id 0 for gold), an empty box as one entry of nothing.
bool AddAdventureStagePickUpItems(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                  std::uint16_t regionId, std::uint16_t stageId, std::int32_t step,
                                  const std::vector<ItemPair>& drawn);
bool IsAdventureStageItemBoxOpened(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                   std::uint16_t regionId, std::uint16_t stageId, std::int32_t step, bool& opened);

} // namespace Lumra::DB
