// Accounts, login and character slots: the requests before a character is loaded.
#include "server/session/BrisaleSession.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/LoginMessages.h"

#include "framework/GameDatabases.h"
#include "framework/Log.h"
#include "framework/SQLite.h"
#include "server/db/DBAccounts.h"
#include "server/db/DBAssistant.h"
#include "server/db/DBCharacterDeletion.h"
#include "server/db/DBConventions.h"
#include "server/user/BrisaleUser.h"
#include "server/user/BrisaleUserManager.h"

#include <string>
#include <vector>

namespace Lumra {

namespace {

constexpr std::uint16_t kSlotsPerServer = 3;
constexpr std::size_t kMinNameLength = 3;
constexpr std::size_t kMaxNameLength = 16;
constexpr std::size_t kMinPasswordLength = 8;
constexpr std::size_t kMaxPasswordLength = 32;

// Names go to the database bound, but a text that escaping would change is
// still refused: stored names keep the form every other reader expects.
bool EscapeKeepsText(std::u16string_view text)
{
    return !text.empty() && cBrisaleSession::IsPlainName(text);
}

bool ValidText(std::u16string_view text, std::size_t minLength, std::size_t maxLength)
{
    return text.size() >= minLength && text.size() <= maxLength && EscapeKeepsText(text);
}

} // namespace

bool cBrisaleSession::LoadUserListReq(cStdPacket& packet)
{
    Msg::LoadUserListAns answer;
    if (!DB::GetUserIDList(answer.names)) {
        return Fail(packet, eBRPE_PROCESS_ERROR);
    }
    return SendAnswer(packet, answer);
}

bool cBrisaleSession::UserJoinReq(cStdPacket& packet, Msg::UserJoinReq& body)
{
    const std::u16string& name = body.name;
    const std::u16string& password = body.password;
    if (!ValidText(name, kMinNameLength, kMaxNameLength) ||
        !ValidText(password, kMinPasswordLength, kMaxPasswordLength)) {
        return Fail(packet, eBRPE_INVALID_VALUE);
    }
    bool exists = false;
    if (!DB::CheckUserID(name, exists)) {
        return Fail(packet, eBRPE_PROCESS_ERROR);
    }
    if (exists) {
        return Fail(packet, eBRPE_NOT_FOUND);
    }
    if (!DB::CreateUserID(name, password)) {
        return Fail(packet, eBRPE_PROCESS_ERROR);
    }
    return SendAnswer(packet, Msg::UserJoinAns{});
}

bool cBrisaleSession::CheckUserInfoReq(cStdPacket& packet, Msg::CheckUserInfoReq& body)
{
    const std::u16string& name = body.name;
    const std::u16string& password = body.password;
    // No account can carry a name that does not fit or that escaping changes.
    if (name.empty() || name.size() > kMaxNameLength || password.size() > kMaxPasswordLength ||
        !EscapeKeepsText(name)) {
        return Fail(packet, eBRPE_NOT_FOUND);
    }
    UserInfo stored;
    if (!DB::GetUserInfo(name, stored)) {
        return Fail(packet, eBRPE_PROCESS_ERROR);
    }
    if (stored.login_name[0] == u'\0' || name != stored.login_name) {
        return Fail(packet, eBRPE_NOT_FOUND);
    }
    // The stored hash decides; a wrong password reads like an unknown account.
    bool matches = false;
    if (!DB::CheckUserPassword(name, password, matches)) {
        return Fail(packet, eBRPE_PROCESS_ERROR);
    }
    if (!matches) {
        GetLog()->Write(kLogFail, u"cBrisaleSession::CheckUserInfoReq, wrong password (%u)", stored.id);
        return Fail(packet, eBRPE_NOT_FOUND);
    }

    // Another account's user goes first: left with the user manager it would
    // go on updating and pushing to this session.
    if (m_user != nullptr && m_user->GetUserId() != stored.id && !DetachUser()) {
        return Fail(packet, eBRPE_PROCESS_ERROR);
    }
    m_accountId = stored.id;
    cBrisaleUser* user = GetUserManager()->AddUser(stored.id, this);
    if (user == nullptr || !AttachUser(stored.id, user)) {
        return Fail(packet, eBRPE_PROCESS_ERROR);
    }
    UserInfo account = user->GetUserInfo();
    account.cash = stored.cash;
    std::copy(std::begin(stored.login_name), std::end(stored.login_name), std::begin(account.login_name));
    user->SetUserInfo(account);

    Msg::CheckUserInfoAns answer;
    answer.account_id = stored.id;
    answer.cash = stored.cash;
    answer.name = stored.login_name;
    return SendAnswer(packet, answer);
}

bool cBrisaleSession::GetUserPCSlotInfoReq(cStdPacket& packet, Msg::GetUserPCSlotInfoReq& body)
{
    std::vector<DB::PCSlotEntry> slots;
    if (!DB::GetPCSlotList(body.user_id, body.server_num, slots)) {
        return Fail(packet, eBRPE_PROCESS_ERROR);
    }
    Msg::GetUserPCSlotInfoAns answer;
    answer.slots.reserve(slots.size());
    for (const DB::PCSlotEntry& slot : slots) {
        answer.slots.push_back({static_cast<std::uint16_t>(slot.char_slot_num), slot.char_name});
    }
    return SendAnswer(packet, answer);
}

bool cBrisaleSession::CreatePCSlotReq(cStdPacket& packet, Msg::CreatePCSlotReq& body)
{
    const std::uint32_t userId = body.user_id;
    const std::uint16_t serverNum = body.server_num;
    const std::uint16_t slotNum = body.slot_num;
    const std::u16string& name = body.name;
    if (!ValidText(name, kMinNameLength, kMaxNameLength)) {
        return Fail(packet, eBRPE_INVALID_VALUE);
    }
    cBrisaleUser* user = m_user;
    if (user == nullptr || userId != user->GetUserId() || serverNum != user->GetServerNum() ||
        slotNum >= kSlotsPerServer) {
        return Fail(packet, eBRPE_INVALID_VALUE);
    }
    bool taken = false;
    if (!DB::CheckPCSlotName(serverNum, name, taken)) {
        return Fail(packet, eBRPE_PROCESS_ERROR);
    }
    if (taken) {
        return Fail(packet, eBRPE_NOT_FOUND);
    }
    if (DB::CheckPCSlot(userId, serverNum, slotNum)) {
        return Fail(packet, eBRPE_INVALID_VALUE);
    }

    // The character is read and its stats applied on a draft user: the
    // attached one changes only once the creation is committed, and no state
    // of a character loaded before (its jewels) can leak into the new stats.
    cBrisaleUser draft;
    PlayerInfo player;
    std::vector<AssistantInfo> assistants;
    AssistantStatus status;
    DB::cTransaction transaction;
    bool ok = transaction.IsActive() && draft.Init(userId, nullptr);
    if (ok) {
        draft.SetCharacterKey(serverNum, slotNum);
        ok = DB::CreatePCSlotInfo(userId, serverNum, slotNum, name) &&
             DB::GetPCInfo(userId, serverNum, slotNum, player) && draft.SetPlayerInfo(player) &&
             DB::GetAssistantInfo(userId, serverNum, slotNum, assistants, true, 0) && !assistants.empty();
    }
    if (ok) {
        draft.SetAssistantRecord(assistants.front());
        ok = draft.ApplyStatInEquipItem(status);
    }
    if (!ok || !transaction.Commit()) {
        transaction.Rollback();
        GetLog()->Write(kLogFail, u"cBrisaleSession::CreatePCSlotReq, db/CreatePCSlotInfo (%u, %u)", userId, slotNum);
        return Fail(packet, eBRPE_PROCESS_ERROR);
    }
    user->SetCharacterKey(serverNum, slotNum);
    user->SetPlayerInfo(player);
    user->SetAssistantRecord(draft.GetAssistantInfo());
    return SendAnswer(packet, Msg::CreatePCSlotAns{});
}

bool cBrisaleSession::EraseASlotReq(cStdPacket& packet, Msg::EraseASlotReq& body)
{
    const std::u16string& name = body.name;
    std::vector<DB::CharacterKey> characters;
    if (name.empty() || !DB::GetPCIDInfo(name.c_str(), characters)) {
        return Fail(packet, eBRPE_PROCESS_ERROR);
    }
    // Erasing the account logged in here (the account screen is reached again
    // after a login) detaches its user first: with ids given out as the
    // highest plus one, the next new account could otherwise be handed it.
    if (!characters.empty() && m_user != nullptr && m_user->GetUserId() == characters.front().user_id &&
        !DetachUser()) {
        return Fail(packet, eBRPE_PROCESS_ERROR);
    }
    for (const DB::CharacterKey& key : characters) {
        if (!DB::DeleteTheUser(key.user_id, key.server_num, key.char_slot_num)) {
            return Fail(packet, eBRPE_PROCESS_ERROR);
        }
    }
    Msg::LoadUserListAns answer;
    if (!DB::GetUserIDList(answer.names)) {
        return Fail(packet, eBRPE_PROCESS_ERROR);
    }
    return SendAnswer(packet, answer);
}

} // namespace Lumra
