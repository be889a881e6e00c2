#pragma once

#include "client/core/HostBinding.h"

#include "client/core/Dialog.h"
#include "framework/Root.h"
#include "ui/Button.h"
#include "ui/IconButton.h"
#include "ui/PageList.h"
#include "ui/ResizingBox.h"
#include "ui/ScrollList.h"
#include "ui/StaticText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cClientHost;
class cQuestBoard;

// One quest of the journal's list.
struct QuestListEntry {
    std::uint32_t eventId = 0;
    std::unique_ptr<cButton> button;
    // The "?" or "!" over the button's circle, a label of its own so the
    // name's label stands on the button's plate alone.
    std::unique_ptr<cStaticText> mark;
};

// The quest journal of the main menu bar: the running quests listed page by
// page on the right; on the left the selected quest's title, its goal and
// progress (a quest board) and its rewards. It sends no requests.
class cQuestDialog : public cRoot, public cDialog, public cHostBinding {
public:
    static constexpr std::int32_t kDescWidth = 332;
    static constexpr std::int32_t kDescHeight = 432;
    static constexpr std::int32_t kListWidth = 186;
    static constexpr std::int32_t kListHeight = 432;

    cQuestDialog();
    ~cQuestDialog() override;

    virtual bool Init(cClientHost* app, cRenderer* renderer);
    // Centred over the dimmed screen, shown and taking input.
    bool Open() override;
    using cDialog::Update;
    bool Update(const UIInputEvent* events, int count) override;
    bool Render() override;
    bool Release() override;
    bool Contains(std::int32_t x, std::int32_t y) const override;
    // It never leaves itself: a press beside it or Escape closes it.
    bool Closed() const override { return !m_shown; }
    void Close() override
    {
        Show(false);
        SetActive(false);
    }

    void Show(bool show);
    void SetActive(bool active) { m_active = active; }
    void SetPosition(std::int32_t x, std::int32_t y);
    // Everything above the bar's dimmed screen.
    void SetDepth(std::int32_t depth);
    bool RefreshQuestList();
    bool ShowQuest(std::uint32_t eventId);
    bool AddQuestButton(std::uint32_t eventId, const std::u16string& name);
    bool HandleInput();

    const std::vector<QuestListEntry>& QuestButtons() const { return m_questButtons; }
    const std::vector<std::unique_ptr<cIconButton<cButton>>>& RewardIcons() const { return m_rewardIcons; }
    // The labels of the reward icons, in order.
    const std::vector<std::u16string>& RewardLabels() const { return m_rewardLabels; }
    // The name each quest button shows.
    const std::vector<std::u16string>& ButtonNames() const { return m_buttonNames; }
    const std::vector<std::u16string>& ButtonMarks() const { return m_buttonMarks; }
    const std::u16string& Title() const { return m_title; }
    cQuestBoard* Board() const { return m_board.get(); }
    cPageList& QuestList() { return m_questList; }
    cScrollList& RewardList() { return m_rewardList; }
    cResizingBox& DescWindow() { return m_descWindow; }
    cStaticText& TitleBox() { return m_titleBox; }
    // The description page's notice while there is no quest to describe;
    // null while there is one.
    cStaticText* ShownPageNotice() const;
    bool IsShown() const { return m_shown; }

    // Quests can make the journal from the main menu bar.
    static std::unique_ptr<cDialog> Make(cClientHost* app, cRenderer* renderer);

private:
    bool AddReward(const std::u16string& icon, const std::u16string& label);
    void DeleteQuestButtons();
    void DeleteRewardIcons();
    bool RenderMarks();

    cResizingBox m_descWindow;
    cStaticText m_titleBox;
    cStaticText m_listTitle;
    std::unique_ptr<cStaticText> m_pageNotice;
    std::vector<std::unique_ptr<cIconButton<cButton>>> m_rewardIcons;
    std::vector<std::u16string> m_rewardLabels;
    std::unique_ptr<cQuestBoard> m_board;
    cScrollList m_rewardList;
    std::vector<QuestListEntry> m_questButtons;
    std::vector<std::u16string> m_buttonNames, m_buttonMarks;
    cPageList m_questList;
    std::u16string m_title;
    bool m_shown = false;
    bool m_active = false;
};

} // namespace Lumra
