#pragma once

#include "client/core/QuestPopupInfo.h"
#include "gamedata/CharacterRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra {

// How the client events show themselves: the talk bar, the modal message box
// and the quest-complete popup. The screens implement it.
class cClientEventView {
public:
    virtual ~cClientEventView() = default;
    virtual void Talk(const std::u16string& text, std::uint32_t portrait, std::uint32_t emotion) = 0;
    virtual void EndTalk() = 0;
    // True once the player clicked through the line the portrait shows; false
    // when the player has no such portrait.
    virtual bool IsTalkClickedThrough(std::uint32_t portrait) = 0;
    // Modal, with one or two buttons: the button pressed (0 the first), -1
    // when no box could open.
    virtual int ShowMessageBox(const std::u16string& text, int buttons) = 0;
    virtual void ShowQuestComplete(const std::u16string& heading, const std::u16string& name,
                                   const std::vector<QuestPopupReward>& rewards, std::uint32_t colour) = 0;
};

// What the client events change outside themselves: the current screen's
// event mode, the menu bar's alarms and the player model.
class cClientEventHost {
public:
    virtual ~cClientEventHost() = default;
    virtual void StartEvent(std::int32_t kind) = 0;
    virtual bool IsInEvent() const = 0;
    virtual void RefreshAlarms() = 0;
    // The inventory (left as it is when `slots` is empty) and gold after a reward.
    virtual void ApplyReward(const std::vector<InvenSlot>& slots, std::int32_t gold) = 0;
    virtual void SetAssistantInfo(const AssistantUpdate& growth) = 0;
    virtual void ApplyMoney(std::int32_t gold, std::int32_t cash) = 0;
    // True once when the storage notice has just told the player why the
    // last request failed; the events then say nothing more.
    virtual bool TakeExplainedFailure() { return false; }
    // A character on the screen is still writing out a line: an event's
    // notice waits for it rather than freeze it half written under its dim.
    virtual bool IsLineBeingWritten() const { return false; }
};

} // namespace Lumra
