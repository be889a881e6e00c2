/*
 * Answers both client-event interfaces with empty bodies or fixed values and keeps no state, so
 * one object can be passed as talk view and as host, as the lobby road does.
 */
#pragma once

#include "client/core/ClientEventView.h"

#include <string>
#include <vector>

namespace Lumra::TestKit {

// The client events' outside world, silent: no talk holds the screens.
struct cQuietEventView final : cClientEventView, cClientEventHost {
    void Talk(const std::u16string&, std::uint32_t, std::uint32_t) override {}
    void EndTalk() override {}
    bool IsTalkClickedThrough(std::uint32_t) override { return false; }
    // Returns 0 at once, whatever the text or second argument, so no caller waits here.
    int ShowMessageBox(const std::u16string&, int) override { return 0; }
    void ShowQuestComplete(const std::u16string&, const std::u16string&, const std::vector<QuestPopupReward>&,
                           std::uint32_t) override
    {
    }
    void StartEvent(std::int32_t) override {}
    // Stays false even after StartEvent, which records nothing.
    bool IsInEvent() const override { return false; }
    void RefreshAlarms() override {}
    void ApplyReward(const std::vector<InvenSlot>&, std::int32_t) override {}
    void SetAssistantInfo(const AssistantUpdate&) override {}
    void ApplyMoney(std::int32_t, std::int32_t) override {}
};

} // namespace Lumra::TestKit
