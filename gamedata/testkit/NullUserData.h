#pragma once

#include "gamedata/CommonUserData.h"

#include <vector>

namespace Lumra::TestKit {

// The character model with the operations a server object would back with
// its database stubbed to succeed; tests reach the records a derived class
// fills.
class cNullUserData : public cCommonUserData {
public:
    using cCommonUserData::cCommonUserData;

    bool Update() override { return true; }
    bool UpdateStamina() override { return true; }
    bool UseStamina(std::int16_t) override { return true; }
    bool AddStamina(std::int16_t) override { return true; }
    bool StaminaRecovery() override { return true; }
    bool SetDragonHospitalization(std::uint32_t) override { return true; }
    bool SetDragonLeaveTheHospital(std::uint32_t) override { return true; }
    bool SetAssistantHospitalization() override { return true; }
    bool SetAssistantLeaveTheHospital() override { return true; }
    bool DeleteItemMakingProgress(int) override { return true; }
    bool UpdateRequestItem() override { return true; }
    bool UpdateGather() override { return true; }
    bool UpdateFreeActivities() override { return true; }

    std::vector<EggSellInfo>& EggPrices() { return m_eggPrices; }
    PlayerInfo& Player() { return m_playerInfo; }
    AssistantInfo& Assistant() { return m_assistant; }
};

} // namespace Lumra::TestKit
