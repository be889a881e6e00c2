#pragma once

#include "client/core/HostBinding.h"

#include "client/core/DialogState.h"
#include "client/core/Dialog.h"
#include "client/core/ReceiverScope.h"
#include "client/social/GiftDialog.h"
#include "framework/Root.h"
#include "ui/Button.h"
#include "ui/InstallButton.h"
#include "ui/PageList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cClientHost;
class cStdPacket;

// One mail of the listed page.
struct MailRecord {
    std::uint64_t id = 0;
    std::uint32_t senderUserId = 0; // not sent to the client
    std::uint16_t senderSlot = 0;   // not sent to the client
    std::uint8_t received = 0;
    std::uint8_t expired = 0;
    std::int32_t mailNumber = 0;
    std::vector<std::uint32_t> itemIds; // one entry per attached piece
    std::int32_t gold = 0;
    std::int32_t cash = 0;
    std::int32_t token = 0;
    std::u16string shipmentDate;
    std::u16string senderName;
    std::int32_t daysLeft = 0; // -1 once expired
};

// The row texts of a mail, as the mail box draws them.
std::uint32_t MailStatusText(const MailRecord& mail);
std::u16string MailSenderLine(const MailRecord& mail, const std::u16string& ownName);
// The attached items counted per id in order of first appearance, then
// gold, cash and tokens; not shortened.
std::u16string MailContentsLine(const MailRecord& mail);

// The mail window of the main menu bar: the character's mails four at a
// time, fetched from the server page by page, each row taking a mail's
// contents into the bag when clicked; the compose button opens the gift
// dialog.
class cMailBox : public cRoot, public cDialogState, public cHostBinding {
public:
    enum eMode : std::int32_t { kModeIdle = 0, kModeList = 1, kModeRows = 2, kModeCompose = 3, kModeReceive = 4 };
    enum eDirection : std::int32_t { kFirstPage = 0, kPreviousPage = 1, kNextPage = 2 };
    static constexpr std::int32_t kRowsPerPage = 4;
    static constexpr std::int32_t kFrameWidth = 571;
    static constexpr std::int32_t kFrameHeight = 561;
    static constexpr std::int32_t kNoLowest = 2147483647;
    static constexpr std::int32_t kNoHighest = -2147483647 - 1;

    cMailBox();
    ~cMailBox() override;
    cMailBox(const cMailBox&) = delete;
    cMailBox& operator=(const cMailBox&) = delete;

    virtual bool Init(cClientHost* app, cRenderer* renderer);
    using cDialog::Update;
    bool Update(const UIInputEvent* events, int count) override;
    bool Render() override;
    bool Release() override;
    bool Contains(std::int32_t x, std::int32_t y) const override;

    void SetPosition(std::int32_t x, std::int32_t y);
    // Shown and taking input, asks for the first page; always opens.
    bool Open() override;
    // Hides the box and its gift dialog and stops their input.
    void Close() override;
    bool SetMode(std::int32_t mode);
    static void OnPacket(cStdPacket& packet, void* context);

    // The main menu bar makes, opens and places it.
    static std::unique_ptr<cDialog> Make(cClientHost* app, cRenderer* renderer);

    std::int32_t GetMode() const { return m_mode; }
    std::int32_t GetResult() const { return m_result; }
    std::int32_t GetDirection() const { return m_direction; }
    bool HasPrevious() const { return m_hasPrevious != 0; }
    bool HasNext() const { return m_hasNext != 0; }
    std::int32_t LowestMailNumber() const { return m_lowest; }
    std::int32_t HighestMailNumber() const { return m_highest; }
    std::int32_t SelectedMail() const { return m_selected; }
    const std::vector<MailRecord>& Mails() const { return m_mails; }
    // One row per mail, in mail order.
    const std::vector<std::unique_ptr<cInstallButton>>& Rows() const { return m_rows; }
    // What each row shows: status, sender line, contents line.
    const std::vector<std::u16string>& RowStatus() const { return m_rowStatus; }
    const std::vector<std::u16string>& RowSender() const { return m_rowSender; }
    const std::vector<std::u16string>& RowContents() const { return m_rowContents; }
    cPageList& List() { return m_list; }
    cButton& ComposeButton() { return m_compose; }
    cGiftDialog& Gift() { return m_gift; }

    // A request is out.
    bool IsWaiting() const { return m_waiting; }

private:
    bool RequestMailList();
    bool RequestReceiveMail();
    bool BuildRows();
    bool FillRow(std::size_t index);
    bool OpenGift();
    void OnMailList(cStdPacket& packet);
    void OnReceiveMail(cStdPacket& packet);
    void StoreUnread(std::uint32_t unread);
    bool HandleMode();
    void DeleteRows();
    void SetDepth(std::int32_t depth);

    cButton m_compose;
    std::vector<std::unique_ptr<cInstallButton>> m_rows;
    std::int32_t m_selected = -1;
    cPageList m_list;
    cStaticText m_title;
    std::int32_t m_direction = kFirstPage;
    std::uint8_t m_hasPrevious = 0, m_hasNext = 0;
    std::int32_t m_lowest = kNoLowest, m_highest = kNoHighest;
    cGiftDialog m_gift;
    cReceiverScope m_replies{&cMailBox::OnPacket, this};
    std::int32_t m_mode = kModeRows;
    std::int32_t m_result = 0;
    std::vector<MailRecord> m_mails;
    std::vector<std::u16string> m_rowStatus, m_rowSender, m_rowContents;
    std::int32_t m_x = 0, m_y = 0;
    bool m_waiting = false;
};

} // namespace Lumra
