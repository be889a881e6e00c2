#pragma once

#include "client/core/FieldNoteLine.h"
#include "client/core/ReplyForward.h"
#include "client/core/PacketReceiver.h"
#include "client/core/Dialog.h"
#include "client/core/ReceiverScope.h"
#include "client/social/FriendProfile.h"
#include "framework/Root.h"
#include "gamedata/CharacterRecords.h"
#include "ui/Button.h"
#include "ui/EditControl.h"
#include "ui/ResizingBox.h"
#include "ui/ScrollList.h"
#include "ui/StaticText.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cClientHost;
class cMultiSelectButtonWithPetThumbnail;
class cRenderer;
class cStdPacket;

// One row of a tab: the row button (name, leading dragon, its action
// buttons) and the relation it stands for.
struct FriendRow {
    std::unique_ptr<cMultiSelectButtonWithPetThumbnail> button;
    FriendInfo info;
};

// The friends window of the main menu bar: friends, invitations received,
// and invitations sent with characters to invite and a search by name.
// Every action is one request to the server; the window waits for its
// answer before it takes input again.
class cFriendDialog : public cRoot, public cDialog {
public:
    enum : std::int32_t {
        kIdle = 2,
        kFetching = 1,
        kDeleting = 3,
        kApproving = 4,
        kRejecting = 5,
        kInviting = 6,
        kCancelling = 7,
        kSearching = 8,
        kProfile = 9,
    };
    static constexpr std::size_t kTabs = 3;
    // Fewer candidates than this on the invite tab ask the server for more.
    static constexpr std::size_t kWantedCandidates = 4;

    cFriendDialog();
    ~cFriendDialog() override;

    bool Init(cClientHost* app, cRenderer* renderer);
    // Takes the manager's packet handler and asks for the list.
    bool Open() override;
    using cDialog::Update;
    bool Update(const UIInputEvent* events, int count) override;
    bool Render() override;
    bool Contains(std::int32_t x, std::int32_t y) const override;
    bool Closed() const override { return m_closing; }
    // Hands the packet handler back; the list closes.
    void Close() override;
    bool Release() override;

    bool SetMode(std::int32_t mode);
    bool SelectTab(std::size_t tab);
    bool Layout(std::int32_t x, std::int32_t y);
    void SetDepth(std::int32_t depth);
    bool RebuildRows();

    std::int32_t GetMode() const { return m_mode; }
    std::size_t GetTab() const { return m_tab; }
    std::int32_t GetResult() const { return m_result; }
    bool IsWaiting() const { return m_waiting; }
    const std::u16string& TitleText() const { return m_titleText; }
    const std::vector<FriendInfo>& FriendCopy() const { return m_friendCopy; }
    const std::vector<FriendInfo>& Candidates() const { return m_candidates; }
    const std::vector<FriendRow>& Rows(std::size_t tab) const { return m_rows[tab]; }
    const std::vector<FriendRow>& CandidateRows() const { return m_candidateRows; }
    const FriendInfo& Selected() const { return m_selected; }
    cButton& CloseButton() { return m_closeButton; }
    cRadioBox& Tab(std::size_t tab) { return m_tabs[tab]; }
    cScrollList& List(std::size_t tab) { return m_lists[tab]; }
    // The notice tab `tab` shows now, null while its list has rows or is hidden.
    cStaticText* ShownEmptyNotice(std::size_t tab) const;
    cEditControl& SearchField() { return m_searchEdit; }
    // The line under the window saying a typed character was turned away.
    const cFieldNoteLine& SearchNote() const;
    cButton& SearchButton() { return m_searchButton; }
    cButton& ProfileButton() { return m_profileButton; }
    cButton& Blocker() { return m_blocker; }
    cFriendProfile& Profile() { return m_profile; }
    cStaticText& Window() { return m_window; }

    // Row k's tab for a relation state: friends 0, received 1, sent 2;
    // anything else is listed with the friends.
    static std::size_t TabOf(std::uint8_t state);
    static void OnPacket(cStdPacket& packet, void* dialog)
    {
        ForwardReply<cFriendDialog, &cFriendDialog::OnReply>(packet, dialog);
    }

    // The menu bar's maker: a built dialog, open and fetching.
    static std::unique_ptr<cDialog> Make(cClientHost* app, cRenderer* renderer);

private:
    template <typename M> bool Send(const M& message);
    // Entering a mode that waits for the server: its request sent.
    bool RequestList();
    bool RequestDelete();
    bool RequestApprove();
    bool RequestReject();
    bool RequestInvite();
    bool RequestCancelInvite();
    bool RequestSearch();
    void OnReply(cStdPacket& packet);
    bool StepMode();
    bool StepIdle();
    bool StepProfile();
    bool OpenProfile();
    void AfterAnswer(std::size_t tab, bool copy);
    bool MakeRow(const FriendInfo& info, std::size_t kind, FriendRow& row);
    void ClearRows();
    bool Confirm(std::uint32_t textId);
    void ShowMessage(std::uint32_t textId);
    void CopyFriendList();
    bool InputControls(const UIInputEvent* events, int count);

    cClientHost* m_app = nullptr;
    cRenderer* m_renderer = nullptr;
    std::int32_t m_mode = 0;
    std::size_t m_tab = 0;
    std::int32_t m_result = 0;
    bool m_waiting = false;
    bool m_closing = true;
    bool m_updateEnabled = false;
    bool m_renderEnabled = false;
    cReceiverScope m_replies{&cFriendDialog::OnPacket, this};
    FriendInfo m_selected;
    std::vector<FriendInfo> m_friendCopy;
    std::vector<FriendInfo> m_candidates;
    std::array<std::vector<FriendRow>, kTabs> m_rows;
    std::vector<FriendRow> m_candidateRows;
    std::u16string m_titleText;

    cStaticText m_window;
    cButton m_closeButton;
    std::array<cRadioBox, kTabs> m_tabs;
    std::array<cScrollList, kTabs> m_lists;
    std::array<cResizingBox, kTabs> m_frames;
    // Each tab's notice while its list is empty; null when it could not be made.
    std::array<std::unique_ptr<cStaticText>, kTabs> m_emptyNotices;
    cStaticText m_searchBack;
    cEditControl m_searchEdit;
    cFieldNoteLine m_searchNote{true};
    cButton m_searchButton;
    cButton m_profileButton;
    cButton m_blocker;
    cFriendProfile m_profile;
};

} // namespace Lumra
