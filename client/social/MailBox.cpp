/*
 * Lists the player's mails a page at a time, takes their contents and opens the gift dialog to
 * write a new one. It runs as a set of modes: SetMode enters one through a table of steps, a step
 * may send a request and set m_waiting, and OnPacket stores the answer and clears it. Update does
 * nothing while m_waiting is set, so HandleMode sees m_result only after the reply. Rows are
 * rebuilt from m_mails whenever the rows mode is entered, and m_rows keeps the same order as
 * m_mails so one index serves both.
 */
#include "client/core/ModeSwitch.h"
#include "client/social/MailBox.h"

#include "client/core/ScreenKit.h"
#include "client/core/CentredCaption.h"
#include "client/core/SendRequest.h"
#include "client/core/ScreenInput.h"
#include "client/core/DialogFrame.h"
#include "client/social/SocialLook.h"
#include "client/social/OpenPanel.h"
#include "client/core/ReadReply.h"
#include "client/core/RefusalTexts.h"
#include "client/core/ClientHost.h"
#include "client/core/GameState.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/QuickDialog.h"
#include "client/core/TextEllipsis.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/StringUtil.h"
#include "framework/Text.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/FormatText.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/MailMessages.h"
#include "ui/ScreenBox.h"

#include <algorithm>

namespace Lumra {

namespace {

constexpr char16_t kMailFrameLayout[] = u"ResourceFiles/MailBox/mailbox_mail_wnd.xml";
constexpr char16_t kItemImage[] = u"ResourceFiles/MailBox/mailbox_mail_btn02.lsf";
constexpr char16_t kRowBackground[] = u"ResourceFiles/MailBox/mailbox_mail_btn_bg.lsf";
constexpr char16_t kExpiredFace[] = u"ResourceFiles/MailBox/mailbox_mail_btn01.lsf";
constexpr char16_t kReceivedFace[] = u"ResourceFiles/MailBox/mailbox_mail_btn03.lsf";
constexpr char16_t kComposeImage[] = u"ResourceFiles/MailBox/mailbox_write_btn.lsf";
constexpr char16_t kRowSound[] = u"ResourceFiles/Sounds/select04.wav";

enum : std::uint32_t {
    kTextBagFull = 31,
    kMailTextTitle = 85,
    kTextReceived = 243,
    kTextExpired = 244,
    kTextReceive = 245,
    kTextFromServer = 1542,
    kTextFrom = 1543,
    kTextExpiredNote = 1544,
    kTextDaysLeft = 1545,
    kTextToken = 1546,
    kTextCompose = 1592,
    kTextNoMail = 2050,
};

// Extra wording for the receive request only; the list request looks its refusals up without this
// table.
constexpr RefusalText kMailReceiveRefusals[] = {{eBRPE_INVENTORY_FULL, kTextBagFull}};
constexpr std::uint32_t kLanguageEnglish = 2;
constexpr std::int32_t kMailRowGap = 13;
constexpr std::int32_t kContentsWidth = 380;
// The row's label: the two lines of a mail left of the status face.
constexpr std::uint32_t kMailLabelWidth = 382;
constexpr std::uint32_t kLabelHeight = 96;
constexpr std::int32_t kFaceGap = 0;
constexpr std::int32_t kSenderY = 14;
constexpr std::int32_t kDepth = 1001;
constexpr std::uint32_t kContentsColour = 0xFF404040u;
constexpr std::uint32_t kSenderColour = 0xFF3B2519u;
// The face frames a row shows: 0 normal, 4 expired, 5 received.
constexpr std::int32_t kFaceExpired = 4;
constexpr std::int32_t kFaceReceived = 5;

struct ItemTally {
    std::uint32_t itemId = 0;
    std::uint32_t count = 0;
};

// Counts one more piece of `itemId`, keeping the order of first appearance.
void AddItemCount(std::vector<ItemTally>& tallies, std::uint32_t itemId)
{
    // A linear search keeps the tallies in the order the items were met, which a sorted map would
    // lose.
    auto it = std::find_if(tallies.begin(), tallies.end(), [&](const ItemTally& t) { return t.itemId == itemId; });
    if (it == tallies.end()) {
        tallies.push_back({itemId, 1});
    } else {
        ++it->count;
    }
}

void AppendPart(std::u16string& line, const std::u16string& part)
{
    if (!line.empty()) {
        line += u", ";
    }
    line += part;
}

} // namespace

std::uint32_t MailStatusText(const MailRecord& mail)
{
    // Received is tested before expired, so a mail that was taken and has since expired still
    // reads as received. FillRow picks the face in the same order, and the two must agree.
    if (mail.received != 0) {
        return kTextReceived;
    }
    return mail.expired != 0 ? kTextExpired : kTextReceive;
}

std::u16string MailSenderLine(const MailRecord& mail, const std::u16string& ownName)
{
    cTextStream sender;
    // A mail that carries the player's own name as sender is shown as coming from the server.
    if (mail.senderName == ownName) {
        sender.Put(TextOf(kTextFromServer));
    } else {
        FormatText(sender, TextOf(kTextFrom), mail.senderName);
    }
    std::u16string line = sender.str() + u" " + mail.shipmentDate;
    // The ending depends on both flags: an unexpired mail shows its days left, even when already
    // received; an expired one shows the expiry note only if it was never received; one both
    // received and expired ends at the date.
    if (mail.expired == 0) {
        cTextStream left;
        FormatText(left, TextOf(kTextDaysLeft), mail.daysLeft);
        line += u" " + left.str();
    } else if (mail.received == 0) {
        line += u" " + std::u16string(TextOf(kTextExpiredNote));
    }
    return line;
}

std::u16string MailContentsLine(const MailRecord& mail)
{
    // itemIds holds one entry per piece, so equal ids are added up first. Ids 7, 9, 7 give two
    // parts: item 7 with x2, then item 9 with x1. Gold, cash and token follow, each left out when
    // it is not above zero.
    std::vector<ItemTally> tallies;
    for (const std::uint32_t id : mail.itemIds) {
        AddItemCount(tallies, id);
    }
    std::u16string line;
    for (const ItemTally& tally : tallies) {
        // An id without a name still gets its part, made of the count alone, so the piece is not
        // silently dropped from the line.
        const char16_t* name = Game().GetItemName(tally.itemId);
        AppendPart(line, std::u16string(name != nullptr ? name : u"") + u" x" + ToU16(tally.count));
    }
    if (mail.gold > 0) {
        AppendPart(line, FormatThousands(mail.gold) + u" " + TextOf(SocialLook::kTextGold));
    }
    if (mail.cash > 0) {
        AppendPart(line, FormatThousands(mail.cash) + u" " + TextOf(SocialLook::kTextCash));
    }
    if (mail.token > 0) {
        AppendPart(line, FormatThousands(mail.token) + u" " + TextOf(kTextToken));
    }
    return line;
}

cMailBox::cMailBox() : cDialogState(true, true) {}

cMailBox::~cMailBox()
{
    // Close gives the packet receiver back while the members are still alive. Release calls Close
    // again, which is harmless because m_closed makes the second call return early.
    Close();
    cMailBox::Release();
}

std::unique_ptr<cDialog> cMailBox::Make(cClientHost* app, cRenderer* renderer)
{
    auto box = MakeOpenPanel<cMailBox>(app, renderer);
    if (box == nullptr) {
        return nullptr;
    }
    const LogicalSize screen = LogicalScreenSize();
    box->SetPosition(std::int32_t(screen.width) / 2 - kFrameWidth / 2,
                     std::int32_t(screen.height) / 2 - kFrameHeight / 2);
    return box;
}

bool cMailBox::Init(cClientHost* app, cRenderer* renderer)
{
    if (!Attach(app, renderer)) {
        return false;
    }
    cGameStateManager& manager = Manager();
    const LogicalSize screen = LogicalScreenSize();
    const auto W = std::int32_t(screen.width);
    const auto H = std::int32_t(screen.height);
    const std::string font = UiFontFile();
    // Korean (language 1) reads at 16; the others at 14.
    const std::int32_t itemFontSize = Game().m_languageId == 1 ? 16 : 14;
    // The list gets four fifths of the screen, the width rounded and the height cut down: 1366 by
    // 768 gives 1093 by 614.
    if (!m_list.Create(manager.Window(), renderer, std::int32_t(float(W) * 0.8f + 0.5f), std::int32_t(float(H) * 0.8f),
                       font, itemFontSize, font, 12)) {
        return false;
    }
    // Arrows that do not load leave the pages to the keys.
    DressPageArrows(m_list, manager.Sounds());
    if (!m_list.LoadFrame(kMailFrameLayout, kFrameWidth, kFrameHeight)) {
        return false;
    }
    m_list.SetItemImage(kItemImage);

    if (!m_title.Create(renderer, 128, 64) || !m_title.LoadFont(font, 20)) {
        return false;
    }
    m_title.SetTextOnly(true);
    m_title.SetTextStyle(kTextShadow);
    m_title.SetOutlineColor(kBlack);
    const std::u16string title = TextOf(kMailTextTitle);
    // Centres the title in its 128 by 64 box: text 50 wide starts at 64 - 25 = 39. SetPosition
    // relies on the same half width of 64.
    m_title.DrawTextW(64 - m_title.MeasureText(title) / 2, 32 - m_title.GetLineHeight() / 2, title, kWhite, true, true);

    m_list.SetItemOrigin(10, 51);
    m_list.SetRowGap(kMailRowGap);
    m_list.SetRowCount(kRowsPerPage);
    m_list.SetColumnCount(1);
    m_list.PageBox().Label().SetVisible(false);
    if (!m_list.SetEmptyText(TextOf(kTextNoMail))) {
        return false;
    }
    m_list.SetPosition(W - kFrameWidth, H / 2 - kFrameHeight / 2);

    // The compose button opens the gift dialog.
    if (!m_compose.Create(renderer, 16, 16) || !m_compose.LoadFont(font, 16)) {
        return false;
    }
    // A missing image is not a failure: the button stays without its picture and caption, and the
    // mail box still opens.
    if (m_compose.AddImageFile(kComposeImage)) {
        const std::u16string label = TextOf(kTextCompose);
        // Dark on the gold button, as on every coloured button: white
        // washes out on it, outlined or not.
        DrawCentredCaption(m_compose, label, UiLook::kButtonInk);
    }
    m_compose.SetSound(kControlPressed, UiLook::kSelect03, manager.Sounds());
    // Hidden until BuildRows shows it together with the rows.
    Show(m_compose, false);

    if (!m_gift.Init(app, renderer)) {
        return false;
    }
    m_gift.SetShown(false);
    m_gift.SetPosition(0, 0);
    m_gift.SetMode(cGiftDialog::kModeIdle);
    // Comes last because it passes the depth on to the title, the compose button and the gift
    // dialog, which must have been created by then.
    SetDepth(kDepth);
    return true;
}

bool cMailBox::Release()
{
    Close();
    // Rows go before the list is released, since the list was given bare pointers to them.
    DeleteRows();
    m_list.Release();
    m_title.Release();
    m_compose.Release();
    m_gift.Release();
    return true;
}

void cMailBox::SetDepth(std::int32_t depth)
{
    // The frame lies at `depth` and its contents one above it. Rows made later miss this call, so
    // BuildRows repeats it.
    m_list.Frame().SetDepth(depth);
    m_list.PageBox().PrevButton().SetDepth(depth + 1);
    m_list.PageBox().NextButton().SetDepth(depth + 1);
    m_list.PageBox().Label().SetDepth(depth + 1);
    m_title.SetDepth(depth + 1);
    m_compose.SetDepth(depth + 1);
    for (auto& row : m_rows) {
        row->SetDepth(depth + 1);
    }
    m_gift.SetDepth(depth + 1);
}

void cMailBox::SetPosition(std::int32_t x, std::int32_t y)
{
    m_list.SetPosition(x, y);
    m_list.Frame().SetPosition(x, y);
    m_list.UpdateLayout();
    const std::int32_t fw = m_list.Frame().GetWidth();
    const std::int32_t fh = m_list.Frame().GetHeight();
    // The title box is 128 wide, so 64 to the left of the frame's middle centres it; it sits 13
    // above the frame's top edge.
    m_title.SetPosition(x + fw / 2 - 64, y - 13);
    m_compose.SetPosition(x + fw - std::int32_t(m_compose.GetWidth()) - 7,
                          y + fh - std::int32_t(m_compose.GetHeight()) - 7);
    // Centres the gift dialog on the frame by its fixed size: with a frame 500 wide it starts at x
    // + 250 - 162 = x + 88.
    m_gift.SetPosition(x + fw / 2 - cGiftDialog::kWidth / 2, y + fh / 2 - cGiftDialog::kHeight / 2);
    // Kept because Open places the box again at the last position.
    m_x = x;
    m_y = y;
}

bool cMailBox::Contains(std::int32_t x, std::int32_t y) const
{
    auto& self = const_cast<cMailBox&>(*this);
    // Hidden pieces do not count: while the gift dialog is open the list is hidden, so a point on
    // the bare frame lies outside.
    return (self.m_list.IsVisible() && self.m_list.Frame().HitTest(x, y)) ||
           (m_compose.IsVisible() && m_compose.HitTest(x, y)) || (m_gift.IsShown() && m_gift.Contains(x, y));
}

bool cMailBox::Open()
{
    // The receiver is taken before the request below goes out, so the answer cannot arrive while
    // packets still go elsewhere.
    m_replies.Take();
    SetPosition(m_x, m_y);
    m_closed = false;
    m_shown = m_active = true;
    // Forgets the paging of the last visit. Without this, reopening would ask for a page relative
    // to the mails seen then.
    m_direction = kFirstPage;
    m_hasPrevious = m_hasNext = 0;
    m_lowest = kNoLowest;
    m_highest = kNoHighest;
    m_mails.clear();
    // A request that cannot be sent still opens the box, in idle mode and with no mails; the
    // return value does not report it.
    if (RequestMailList()) {
        m_mode = kModeList;
    } else {
        m_mode = kModeIdle;
    }
    return true;
}

void cMailBox::Close()
{
    // The flags drop even when the box is already closed; the rest runs once per opening. The gift
    // dialog, which has a receiver scope of its own, is closed before this box gives its receiver
    // back.
    m_shown = m_active = false;
    if (m_closed) {
        return;
    }
    m_gift.Close();
    m_replies.RestoreAlways();
    m_closed = true;
}

bool cMailBox::SetMode(std::int32_t mode)
{
    // Each mode with the step that enters it; idle has none. A new mode needs a row here and a
    // case in HandleMode.
    static constexpr ModeEntry<cMailBox> kModes[] = {{kModeIdle, nullptr},
                                                     {kModeList, &cMailBox::RequestMailList},
                                                     {kModeRows, &cMailBox::BuildRows},
                                                     {kModeCompose, &cMailBox::OpenGift},
                                                     {kModeReceive, &cMailBox::RequestReceiveMail}};
    return SwitchMode(*this, kModes, mode, m_mode);
}

bool cMailBox::RequestMailList()
{
    Show(m_list, true);
    m_gift.SetShown(false);
    // Callers choose the page beforehand through m_direction and the two bounds. With mails 41 to
    // 46 on show, first is 41 and last is 46, and the direction says which side of them is wanted.
    Msg::ReadMailBoxReq request;
    request.mode = std::uint32_t(m_direction);
    request.first = m_lowest;
    request.last = m_highest;
    request.page_size = kRowsPerPage;
    if (!SendRequest(request)) {
        return false;
    }
    // Set only once the request is out. Setting it after a failed send would stop Update for good,
    // as no answer would come to clear it.
    m_waiting = true;
    return true;
}

bool cMailBox::RequestReceiveMail()
{
    // m_selected is a row index used directly on m_mails, which works because BuildRows makes one
    // row per mail in the same order.
    if (m_selected < 0 || std::size_t(m_selected) >= m_mails.size()) {
        return false;
    }
    if (!SendRequest(Msg::ReceiveMailReq{m_mails[std::size_t(m_selected)].id})) {
        return false;
    }
    m_waiting = true;
    return true;
}

void cMailBox::OnPacket(cStdPacket& packet, void* context)
{
    auto* self = static_cast<cMailBox*>(context);
    if (self == nullptr) {
        return;
    }
    // The context is the mail box registered with the receiver. Other packet ids are ignored and
    // leave m_waiting as it was.
    if (packet.GetId() == Msg::ReadMailBoxAns::kId) {
        self->OnMailList(packet);
    } else if (packet.GetId() == Msg::ReceiveMailAns::kId) {
        self->OnReceiveMail(packet);
    }
}

void cMailBox::StoreUnread(std::uint32_t unread)
{
    cGameStateManager& manager = Manager();
    // The count is stored before the bar refreshes its alarms. The current screen is told only
    // when there is a bar, its refresh returns true and a state is running.
    manager.Player().SetMailCount(unread);
    if (cQuickDialog* bar = manager.QuickDialog()) {
        if (bar->RefreshAlarms(true) && manager.CurrentState() != nullptr) {
            // The screen redraws its own mail balloon.
            manager.CurrentState()->OnNotify(kNoticeRefresh);
        }
    }
}

void cMailBox::OnMailList(cStdPacket& packet)
{
    Msg::ReadMailBoxAns answer;
    // A refusal changes only m_result: the mails and bounds of the page on show stay, and
    // HandleMode picks the message on the next update.
    if (const std::uint32_t code = ReadReply(packet, answer); code != 0) {
        m_result = std::int32_t(code);
    } else {
        // An answer without mails keeps the present page and its bounds but still updates the
        // paging flags and the unread count.
        if (!answer.mails.empty()) {
            m_mails.clear();
            // The bounds start over so that they span this page alone. Mail numbers 12, 9, 15 end
            // with lowest 9 and highest 15, which the next request sends.
            m_lowest = kNoLowest;
            m_highest = kNoHighest;
            for (const Msg::MailEntry& entry : answer.mails) {
                MailRecord mail;
                mail.id = entry.id;
                mail.received = entry.received;
                mail.expired = entry.expired;
                mail.mailNumber = entry.mail_number;
                mail.itemIds = entry.item_ids;
                mail.gold = entry.gold;
                mail.cash = entry.cash;
                mail.token = entry.token;
                mail.shipmentDate = entry.shipment_date;
                mail.senderName = entry.sender_name;
                mail.daysLeft = entry.days_left;
                m_lowest = std::min(m_lowest, mail.mailNumber);
                m_highest = std::max(m_highest, mail.mailNumber);
                m_mails.push_back(std::move(mail));
            }
        }
        // The previous arrow leads to newer mails and the next arrow to older ones.
        m_hasPrevious = answer.newer;
        m_hasNext = answer.older;
        StoreUnread(answer.unread);
        m_result = 0;
    }
    // Cleared on both paths; otherwise Update would go on skipping frames.
    m_waiting = false;
}

void cMailBox::OnReceiveMail(cStdPacket& packet)
{
    Msg::ReceiveMailAns answer;
    if (const std::uint32_t code = ReadReply(packet, answer); code != 0) {
        m_result = std::int32_t(code);
    } else {
        cPlayer& player = Manager().Player();
        // Works on copies of the player's records and writes them back whole. Inventory, gold,
        // cash and token are the server's new totals, so nothing from the mail is added here. Cash
        // sits in the account record, which is why two records are written.
        PlayerInfo info = player.GetPlayerInfo();
        info.inventory = answer.inventory;
        info.gold = answer.gold;
        UserInfo account = player.GetUserInfo();
        account.cash = answer.cash;
        player.SetUserInfo(account);
        info.token = answer.token;
        player.ApplyPlayerInfo(info);
        // The mail is found by the id in the answer rather than by m_selected. Marking it received
        // makes the next BuildRows draw it disabled.
        for (MailRecord& mail : m_mails) {
            if (mail.id == answer.mail_id) {
                mail.received = 1;
            }
        }
        StoreUnread(answer.unread);
        m_result = 0;
    }
    m_waiting = false;
}

void cMailBox::DeleteRows()
{
    // The list must let go of its pointers before the rows are released and destroyed. The three
    // text vectors run parallel to m_rows and are cleared with it.
    m_list.RemoveAllItems();
    for (auto& row : m_rows) {
        row->Release();
    }
    m_rows.clear();
    m_rowStatus.clear();
    m_rowSender.clear();
    m_rowContents.clear();
}

bool cMailBox::BuildRows()
{
    Show(m_list, true);
    m_gift.SetShown(false);
    Show(m_compose, true);
    DeleteRows();
    // The server does the paging, so the list control holds just one page and returns to its
    // first.
    m_list.PageBox().SetCurrentPage(0);
    cSoundFactory* sounds = Manager().Sounds();
    for (std::size_t i = 0; i < m_mails.size(); ++i) {
        auto row = std::make_unique<cInstallButton>();
        if (!m_list.SetupItem(row.get())) {
            return false;
        }
        Show(row->Icon(), false);
        row->Icon().SetSize(8, 8);
        row->Frame().SetPlate(true);
        // A background that does not load is hidden and the row is used without it.
        const bool framed = row->Frame().AddImageFile(kRowBackground);
        row->Frame().SetEnable(framed);
        row->Frame().SetVisible(framed);
        cStaticText& label = row->Label();
        label.LoadFont(UiFontFile(), 13);
        label.SetSize(kMailLabelWidth, kLabelHeight);
        // Loads the two faded faces into the frames that FillRow selects by the same constants.
        row->SetImageFile(kFaceExpired, kExpiredFace);
        row->SetImageFile(kFaceReceived, kReceivedFace);
        if (Game().m_languageId == kLanguageEnglish) {
            // English runs long: the row and its lines are set narrower.
            row->SetCharScale(56, 64);
            label.SetCharScale(56, 64);
        }
        // The status reads on the blue Receive button as on the dark ones,
        // and keeps its white on a received or expired mail's faded face.
        row->SetTextStyle(kTextOutline);
        row->SetOutlineColor(UiLook::kInk);
        row->SetTextDims(false);
        row->SetSound(kControlPressed, kRowSound, sounds);
        row->SetIconOffset(0, 0);
        row->SetFaceOffset(kFaceGap, 0);
        row->ResizeProgressBar();
        row->UpdateLayout();
        // The row and its three text slots are added together, so FillRow can write to any of them
        // by the mail's index.
        m_rows.push_back(std::move(row));
        m_rowStatus.emplace_back();
        m_rowSender.emplace_back();
        m_rowContents.emplace_back();
    }
    // The reply's last mail is the newest: it heads the list.
    for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it) {
        // The list gets a bare pointer while m_rows keeps ownership. Only the display order is
        // turned round: rows 0, 1, 2 are listed as 2, 1, 0, and a click on the top one still
        // selects mail 2.
        if (m_list.AddItem(it->get()) == 0) {
            return false;
        }
    }
    m_list.SetRowCount(kRowsPerPage);
    m_list.ArrangeItems();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        FillRow(i);
    }
    // Gives the new rows their depth, which SetDepth could not do before they were in m_rows.
    SetDepth(kDepth);
    return true;
}

bool cMailBox::FillRow(std::size_t index)
{
    const MailRecord& mail = m_mails[index];
    cInstallButton& row = *m_rows[index];
    const std::uint32_t status = MailStatusText(mail);
    if (mail.received != 0) {
        row.SetNormalFrame(kFaceReceived);
        // HandleMode takes clicks from enabled rows only, so a received mail cannot be asked for
        // again; an expired one is barred likewise.
        row.SetEnable(false);
        row.SetImageFrame(kFaceReceived, true);
    } else if (mail.expired != 0) {
        row.SetNormalFrame(kFaceExpired);
        row.SetEnable(false);
        row.SetImageFrame(kFaceExpired, true);
    } else {
        row.SetNormalFrame(0);
        row.SetEnable(true);
    }
    const std::u16string statusText = TextOf(status);
    const auto faceWidth = std::int32_t(row.GetFaceWidth());
    const auto faceHeight = std::int32_t(row.GetFaceHeight());
    // Centred on the face, less one: a face 100 wide with text 40 wide starts at 50 - 20 - 1 = 29.
    row.DrawTextW(faceWidth / 2 - row.MeasureText(statusText) / 2 - 1, faceHeight / 2 - row.GetLineHeight() / 2,
                  statusText, kWhite, true, true);
    Show(row.ProgressBar(), false);

    cStaticText& label = row.Label();
    const PlayerInfo& info = Manager().Player().GetPlayerInfo();
    const std::u16string sender = MailSenderLine(mail, info.char_name);
    // A long sender line is set a size smaller rather than run under the face.
    label.SetFontSize(label.MeasureText(sender) > std::int32_t(kMailLabelWidth) - 14 ? 12 : 13);
    label.DrawTextW(12, kSenderY, sender, kSenderColour, true, true);
    // Back to 13 before the contents are measured, or a long sender line would change where the
    // second line is cut.
    label.SetFontSize(13);

    std::u16string contents = MailContentsLine(mail);
    // The test is on the drawn width, but the cut is a fixed limit. English, set narrower in
    // BuildRows, gets the larger one.
    if (label.MeasureText(contents) > kContentsWidth) {
        EllipsizeText(contents, Game().m_languageId == kLanguageEnglish ? 40 : 23);
    }
    // The second line is centred on y = 62: with a line height of 16 it starts at 54.
    label.DrawTextW(14, 62 - label.GetLineHeight() / 2, contents, kContentsColour, false, true);
    m_rowStatus[index] = statusText;
    m_rowSender[index] = sender;
    m_rowContents[index] = contents;
    return true;
}

bool cMailBox::OpenGift()
{
    // The list and button give way to the gift dialog and return through BuildRows once it closes.
    // Closing it before opening ends whatever an earlier use left running.
    Show(m_compose, false);
    Show(m_list, false);
    m_gift.Close();
    return m_gift.Open();
}

bool cMailBox::Update(const UIInputEvent* events, int count)
{
    // While a reply is out the frame is skipped; the bar keeps running.
    if (m_waiting || !m_active) {
        return true;
    }
    // Input is processed before HandleMode, which reads the click states the controls have just
    // set.
    if (!m_list.ProcessInput() || !m_compose.ProcessInput(events, count)) {
        return false;
    }
    // A false from the gift dialog counts as a failure only when it is not waiting for a reply of
    // its own.
    if (m_gift.IsActive() && !m_gift.Update(events, count) && !m_gift.IsWaiting()) {
        return false;
    }
    return HandleMode();
}

bool cMailBox::HandleMode()
{
    cGameStateManager& manager = Manager();
    switch (m_mode) {
    case kModeList:
        // Entering the rows mode builds the rows at once, so a fresh page shows in the same update
        // that sees its result.
        if (m_result == 0) {
            SetMode(kModeRows);
        } else if (const std::uint32_t refusal = RefusalTextOf(m_result); refusal != 0) {
            manager.ShowText(int(refusal));
            SetMode(kModeIdle);
        }
        return true;
    case kModeRows:
        // One action per update, tested in this order: compose, previous, next, then the rows. An
        // arrow counts only when the last answer reported mails on that side.
        if (m_compose.IsEnable() && m_compose.GetState() == kControlClicked) {
            SetMode(kModeCompose);
        } else if (m_hasPrevious != 0 && m_list.PageBox().PrevButton().GetState() == kControlClicked) {
            m_direction = kPreviousPage;
            SetMode(kModeList);
        } else if (m_hasNext != 0 && m_list.PageBox().NextButton().GetState() == kControlClicked) {
            m_direction = kNextPage;
            SetMode(kModeList);
        } else {
            for (std::size_t i = 0; i < m_rows.size(); ++i) {
                if (m_rows[i]->IsEnable() && m_rows[i]->GetState() == kControlClicked) {
                    m_selected = std::int32_t(i);
                    SetMode(kModeReceive);
                    break;
                }
            }
        }
        return true;
    case kModeCompose:
        // Returning from the gift dialog rebuilds the rows from the mails already held; no new
        // list is requested.
        if (m_gift.Closed()) {
            SetMode(kModeRows);
        }
        return true;
    case kModeReceive:
        if (m_result == eBRPE_INVALID_VALUE) {
            // Taken or expired meanwhile: the page is asked for again.
            manager.ShowText(kTextRefused);
            m_direction = kFirstPage;
            m_lowest = kNoLowest;
            m_highest = kNoHighest;
            SetMode(kModeList);
        } else if (const std::uint32_t refusal = RefusalTextOf(m_result, kMailReceiveRefusals);
                   m_result == 0 || refusal != 0) {
            // Reached on success and on a refusal that has a text. Both go back to the rows: after
            // success the mail appears as received, after a full bag it is still enabled and can
            // be tried again.
            if (refusal != 0) {
                manager.ShowText(int(refusal));
            }
            SetMode(kModeRows);
        }
        return true;
    default:
        return true;
    }
}

bool cMailBox::Render()
{
    if (!m_shown) {
        return true;
    }
    // The title belongs to the list and is drawn only with it, so it disappears while a gift is
    // being written.
    if (m_list.IsVisible() && (!m_list.Render() || !m_title.Render())) {
        return false;
    }
    return m_compose.Render() && m_gift.Render();
}

} // namespace Lumra
