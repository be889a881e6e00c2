#pragma once

#include "client/town/ShopState.h"
#include "gamedata/ItemPair.h"
#include "ui/InstallButton.h"
#include "ui/PageList.h"
#include "ui/StaticText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cClientEvent;
class cGameStateFactory;
class cRadioBox;

// One quest as the free company lists it.
struct QuestInfo {
    std::uint32_t eventId = 0;
    std::uint32_t row = 0;
    std::uint32_t rowAgain = 0;
    std::u16string name;
    std::u16string title;
    std::int32_t gold = 0;
    std::int32_t cash = 0;
    std::vector<ItemPair> items;
};

// Whether a client event is a quest of the free company (header kind 2).
bool IsFreeCompanyQuest(const cClientEvent& event);

// The free company (state 8): the guild's clerk, the quests not yet taken up
// with their rewards, and the quests under way, which the player takes
// further once their goal is reached. Taking up and taking further are the
// same request; the scripted event's packets do the rest, so the screen reads
// no reply. Its menu lies on the main button bar.
class cFreeCompany final : public cShopState {
public:
    enum eMode : std::int32_t {
        kModeMain = 0,
        kModeStarted = 2,
        kModeAdvance = 3,
        kModeNew = 4,
        kModeReward = 5,
        kModeAccept = 6,
    };
    static constexpr std::uint32_t kNpc = 0;
    static constexpr std::int32_t kTutorial = 4;
    // Bar groups and keys.
    static constexpr std::int32_t kGroupMain = 1, kGroupNew = 3, kGroupReward = 4, kGroupStarted = 5;
    static constexpr std::int32_t kKeyStarted = 0, kKeyNew = 1, kKeyAccept = 3, kKeyBack = 4;
    // The clerk's lines.
    static constexpr std::uint32_t kTextMain = 66, kTextNew = 67, kTextStarted = 68;
    static constexpr std::uint32_t kTextRewardHeading = 121, kTextTakeFurther = 122, kTextUnderWay = 123;
    // A picked quest's card: the next click shows its reward.
    static constexpr std::uint32_t kTextPickedQuest = 31561;

    cFreeCompany();
    ~cFreeCompany() override;

    bool Init(cClientHost* app, cRenderer* renderer) override;
    bool Update() override;
    bool Render() override;
    bool Release() override;
    // The one-frame request modes finish while the quest's scene holds the screen.
    bool UpdateDuringEvent() override;

    // Runs the mode's entry action; false keeps the mode.
    bool SetMode(std::int32_t mode);

    std::int32_t GetStartedCount() const { return m_startedCount; }
    std::int32_t GetNewCount() const { return m_newCount; }
    const std::vector<QuestInfo>& Quests() const { return m_quests; }
    std::size_t GetSelected() const { return m_selected; }
    // The balloons' texts of the two list buttons, as last set.
    const std::u16string& NewAlarm() const { return m_newAlarm; }
    const std::u16string& StartedAlarm() const { return m_startedAlarm; }
    cPageList& NewList() { return m_newList; }
    cPageList& StartedList() { return m_startedList; }
    cPageList& RewardList() { return m_rewardList; }
    cStaticText& RewardTop() { return m_rewardTop; }
    cImageBox& RewardBottom() { return m_rewardBottom; }
    const std::vector<std::unique_ptr<cRadioBox>>& NewEntries() const { return m_newEntries; }
    // What each new quest's card reads.
    const std::vector<std::u16string>& NewEntryTexts() const { return m_newEntryTexts; }
    const std::vector<std::unique_ptr<cInstallButton>>& StartedEntries() const { return m_startedEntries; }
    const std::vector<std::unique_ptr<cInstallButton>>& RewardEntries() const { return m_rewardEntries; }
    // What each started entry and reward entry says, in order.
    const std::vector<std::u16string>& StartedLines() const { return m_startedLines; }
    const std::vector<std::u16string>& RewardLines() const { return m_rewardLines; }

private:
    // A text of its own in the clerk's upper bubble.
    void SayText(const std::u16string& text);
    bool CreateList(cPageList& list, std::int32_t fontSize, std::int32_t pageFontSize, const char16_t* frame,
                    const char16_t* item);
    void CountQuests();
    bool RefreshBarAlarms();
    void CollectQuests(bool started);
    bool BuildNewList();
    // A new quest's card: its name, or once picked, that the next click
    // shows its reward.
    void DrawNewEntry(std::size_t index, bool picked);
    std::vector<std::uint32_t> ListedEvents() const;
    bool BuildStartedList();
    // The quests under way (`started`) or not yet taken up, listed, with the
    // clerk's line and the list's bar group.
    bool EnterQuestList(bool started);
    // The list's back button on bar group `group`, when clicked, hides the
    // list and brings the main menu back.
    bool LeaveListOnBack(cPageList& list, std::int32_t group);
    bool FillStartedEntry(const QuestInfo& quest, cInstallButton& entry);
    bool OpenRewardWindow();
    bool AddRewardEntry(const std::u16string& icon, const std::u16string& name, const std::u16string& amount);
    void ShowRewardWindow(bool show);
    bool RequestEventStart();
    bool UpdateMode();
    void DeleteNewEntries();
    void DeleteStartedEntries();
    void DeleteRewardEntries();

    cImageBox m_rewardBottom;
    cStaticText m_rewardTop;
    cPageList m_newList;
    cPageList m_startedList;
    cPageList m_rewardList;
    std::vector<std::unique_ptr<cRadioBox>> m_newEntries;
    std::vector<std::u16string> m_newEntryTexts;
    std::int32_t m_startedCount = 0;
    std::int32_t m_newCount = 0;
    // The client's events when the page was last counted, by id.
    std::vector<std::uint32_t> m_eventsSeen;
    std::size_t m_selected = 0;
    std::vector<std::unique_ptr<cInstallButton>> m_rewardEntries;
    std::vector<std::unique_ptr<cInstallButton>> m_startedEntries;
    std::vector<QuestInfo> m_quests;
    std::vector<std::u16string> m_startedLines;
    std::vector<std::u16string> m_rewardLines;
    std::u16string m_newAlarm;
    std::u16string m_startedAlarm;
    std::string m_font;
};

void RegisterFreeCompany(cGameStateFactory& factory);

} // namespace Lumra
