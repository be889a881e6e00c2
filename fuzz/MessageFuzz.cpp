// Every message struct both halves exchange. The first two bytes are a packet
// id: each message with that id reads the rest as its body (an id no message
// has picks one by its remainder). A body that reads writes back to bytes
// that read again and write the same bytes; a read never runs past the body.

#include "FuzzCheck.h"
#include "FuzzTarget.h"
#include "framework/StdPacket.h"
#include "gamedata/messages/AdventureMessages.h"
#include "gamedata/messages/ArenaMessages.h"
#include "gamedata/messages/BattleMessages.h"
#include "gamedata/messages/CareMessages.h"
#include "gamedata/messages/CharacterLoadMessages.h"
#include "gamedata/messages/CultivationMessages.h"
#include "gamedata/messages/DeckMessages.h"
#include "gamedata/messages/DragonListMessages.h"
#include "gamedata/messages/EventMessages.h"
#include "gamedata/messages/EventRunnerMessages.h"
#include "gamedata/messages/ExchangeMessages.h"
#include "gamedata/messages/FriendMessages.h"
#include "gamedata/messages/HabitatMessages.h"
#include "gamedata/messages/HospitalMessages.h"
#include "gamedata/messages/InjectionMessages.h"
#include "gamedata/messages/ItemMakingMessages.h"
#include "gamedata/messages/ItemUseMessages.h"
#include "gamedata/messages/JewelMessages.h"
#include "gamedata/messages/LoginMessages.h"
#include "gamedata/messages/LooksMessages.h"
#include "gamedata/messages/MailMessages.h"
#include "gamedata/messages/MatingMessages.h"
#include "gamedata/messages/MoneyShopMessages.h"
#include "gamedata/messages/OutingMessages.h"
#include "gamedata/messages/PushMessages.h"
#include "gamedata/messages/SaleBoardMessages.h"
#include "gamedata/messages/ServiceMessages.h"
#include "gamedata/messages/ShopMessages.h"
#include "gamedata/messages/WorldMessages.h"

#include <algorithm>
#include <vector>

using namespace Lumra;

namespace {

// Runs message types through read, write, read and write again on fuzz bytes and compares the two
// written bodies. The types are reached through a table of plain function pointers, each one an
// instance of the same template bound to a type and listed beside that type's id. The entry point
// takes an id from the input, walks the whole table for matches and falls back to a position in
// the table when there are none. The table is the only state kept here between inputs; packets and
// messages are made afresh for each check.
struct MessageEntry {
    // Copied from the type's kId when the table is built. It is not a unique key: several entries
    // may carry the same value and the lookup runs each of them, so a map holding one entry per id
    // would drop messages.
    std::uint16_t id;
    // Holds the address of one Check instance, which lets unrelated message types sit in one
    // vector and be called alike. The body is borrowed for the length of the call. The size may be
    // 0 and must not exceed cStdPacket::kMaxBody, a limit the entry point applies before calling.
    void (*check)(const std::uint8_t* body, std::size_t size);
};

// Copies a body out so that two packets can be compared by value. Vector equality covers the
// length as well as the bytes, so a body that grew or shrank is caught just like a changed byte.
// The end pointer is the start plus the body size, hence a packet without a body gives an empty
// vector. The packet header stays out of the comparison.
std::vector<std::uint8_t> Body(const cStdPacket& packet)
{
    return std::vector<std::uint8_t>(packet.GetBody(), packet.GetBody() + packet.GetBodySize());
}

// Works for a type that can be default-constructed and has a static kId, a Read that takes a
// packet and a Write that fills one, both with a result that can be tested. It needs three
// packets: the input, the first writing and the second. No common base class is asked for, since
// the template is instantiated for each type by name.
template <typename M> void Check(const std::uint8_t* body, std::size_t size)
{
    // The packet gets the type's own id, not the one found in the input. That matters on the
    // fallback path, where the input's id belongs to no entry: the message still reads from a
    // packet marked with its own id.
    cStdPacket packet(M::kId);
    // Relies on the caller having cut the length to kMaxBody. A refused write would fail here,
    // before the message's Read had been tried at all.
    FUZZ_CHECK(packet.WriteBytes(body, size));
    M message;
    // Arbitrary bytes may well be refused, for example when a body is too short for its fields, so
    // a failed read is a normal end and not a failed check. The message may be only partly filled
    // at that point, so nothing below may run on it.
    if (!message.Read(packet)) {
        return;
    }
    // Looked at only after Read has reported success, to catch a Read that accepts a body while
    // its position has gone beyond the written end. Equal positions mean the whole body was used.
    // A smaller read position is allowed: a message that takes 6 bytes of a 10-byte body passes
    // with 4 left over.
    FUZZ_CHECK(packet.GetReadPos() <= packet.GetWritePos());
    // Compared as bytes: a NaN read is a NaN written.
    cStdPacket written(M::kId);
    // Whatever Read accepted must also be writable. A Read with looser limits than its Write, say
    // on the length of a list, shows up here.
    FUZZ_CHECK(message.Write(written));
    // A new object rather than the first one reused: a field that Write puts out but Read forgets
    // to fill would otherwise keep its old value, and the two writings would agree by accident.
    M again;
    // No rewind is needed, because writing appends to the body and leaves the read position at its
    // start. Keep other reads of this packet from slipping in before this line, or the message
    // would start in the middle of its fields.
    FUZZ_CHECK(again.Read(written));
    // The second writing needs its own empty packet. Written into the earlier one, it would be
    // added after the first body, and there would be nothing separate to compare.
    cStdPacket rewritten(M::kId);
    FUZZ_CHECK(again.Write(rewritten));
    // The two writings are compared with each other and not with the input, since an accepted
    // input need not be in the form Write produces. With 4 unread bytes after a 6-byte message,
    // the input has 10 bytes while both writings may have 6. What must hold is that one pass
    // through Read and Write settles the bytes, so that a second pass changes nothing.
    FUZZ_CHECK(Body(written) == Body(rewritten));
}

// Ties a type's id to its check in one place, so the two cannot be mismatched in the table. M
// appears nowhere in the parameters and so cannot be deduced; each use has to name it.
template <typename M> MessageEntry Entry()
{
    // Taking the address instantiates Check for this type, so a message lacking a usable Read or
    // Write fails to compile once it is listed. The braces also refuse a constant id that does not
    // fit in 16 bits, where a plain conversion would cut it short.
    return {M::kId, &Check<M>};
}

// Builds the table on the first call and returns the same one afterwards, so later inputs pay
// nothing for it. A new message is not found by itself: it is exercised only once its header is
// included above and an Entry for it is added to this list. The reference stays good between
// calls, as the vector is static and const.
const std::vector<MessageEntry>& Messages()
{
    // The order carries meaning for ids that match nothing, because those pick an entry by
    // position. Adding, removing or moving an entry can therefore send a saved input of that kind
    // to another message; inputs whose id is in the table are not affected by order. The list must
    // not be empty, since the fallback divides by its size.
    static const std::vector<MessageEntry> messages = {Entry<Msg::ReadAdventureStageListReq>(),
                                                       Entry<Msg::ReadAdventureStageListAns>(),
                                                       Entry<Msg::SelectAdventureStageReq>(),
                                                       Entry<Msg::SelectAdventureStageAns>(),
                                                       Entry<Msg::GiveUpAdventureStageReq>(),
                                                       Entry<Msg::GiveUpAdventureStageAns>(),
                                                       Entry<Msg::RestartAdventureStageReq>(),
                                                       Entry<Msg::RestartAdventureStageHead>(),
                                                       Entry<Msg::GetReportListReq>(),
                                                       Entry<Msg::GetReportListAns>(),
                                                       Entry<Msg::StartAdventureStageStepReq>(),
                                                       Entry<Msg::OpenAdventureStageItemBoxReq>(),
                                                       Entry<Msg::StartAdventureStageStepAns>(),
                                                       Entry<Msg::OpenAdventureStageItemBoxAns>(),
                                                       Entry<Msg::GetMatchCharReq>(),
                                                       Entry<Msg::GetMatchCharAns>(),
                                                       Entry<Msg::GetRankingAns>(),
                                                       Entry<Msg::GetRankingReq>(),
                                                       Entry<Msg::RequestMatchReq>(),
                                                       Entry<Msg::RequestMatchAns>(),
                                                       Entry<Msg::GetBattleCmdReq>(),
                                                       Entry<Msg::GetBattleCmdAns>(),
                                                       Entry<Msg::DragonVictualReq>(),
                                                       Entry<Msg::DragonVictualAns>(),
                                                       Entry<Msg::DragonShowerReq>(),
                                                       Entry<Msg::DragonShowerAns>(),
                                                       Entry<Msg::GetPlayerInfoReq>(),
                                                       Entry<Msg::GetPlayerInfoAns>(),
                                                       Entry<Msg::GetCultivationReq>(),
                                                       Entry<Msg::GetCultivationAns>(),
                                                       Entry<Msg::GetCultivationNotReady>(),
                                                       Entry<Msg::UpgradeCultivationSystemReq>(),
                                                       Entry<Msg::UpgradeCultivationSystemAns>(),
                                                       Entry<Msg::SelDeckIDReq>(),
                                                       Entry<Msg::SelDeckIDAns>(),
                                                       Entry<Msg::SetDeckReq>(),
                                                       Entry<Msg::SetDeckAns>(),
                                                       Entry<Msg::GetPlayerDragonListReq>(),
                                                       Entry<Msg::GetPlayerDragonListAns>(),
                                                       Entry<Msg::GetPlayerPetListReq>(),
                                                       Entry<Msg::GetPlayerPetListAns>(),
                                                       Entry<Msg::EventSetEventReq>(),
                                                       Entry<Msg::EventTalkReq>(),
                                                       Entry<Msg::EventBreakReq>(),
                                                       Entry<Msg::EventJumpAndBreakReq>(),
                                                       Entry<Msg::EventCompleatReq>(),
                                                       Entry<Msg::EventOpenReq>(),
                                                       Entry<Msg::EventRewardReq>(),
                                                       Entry<Msg::EventTextPopupReq>(),
                                                       Entry<Msg::EventAdventureModeOpenReq>(),
                                                       Entry<Msg::EventCharExpReq>(),
                                                       Entry<Msg::EventMoneyReq>(),
                                                       Entry<Msg::EventCheckActionReq>(),
                                                       Entry<Msg::EventPopupYesNoReq>(),
                                                       Entry<Msg::EventValueParams>(),
                                                       Entry<Msg::GetEventListReq>(),
                                                       Entry<Msg::GetEventListAns>(),
                                                       Entry<Msg::EventStartReq>(),
                                                       Entry<Msg::CheckPlayerStateReq>(),
                                                       Entry<Msg::CheckPlayerStateAns>(),
                                                       Entry<Msg::SetStateIDReq>(),
                                                       Entry<Msg::EventSetEvent>(),
                                                       Entry<Msg::EventTalk>(),
                                                       Entry<Msg::EventBreak>(),
                                                       Entry<Msg::EventJumpAndBreak>(),
                                                       Entry<Msg::EventCompleat>(),
                                                       Entry<Msg::EventOpen>(),
                                                       Entry<Msg::EventReward>(),
                                                       Entry<Msg::EventTextPopup>(),
                                                       Entry<Msg::EventYesNoPopup>(),
                                                       Entry<Msg::EventAdventureModeOpen>(),
                                                       Entry<Msg::EventCharExp>(),
                                                       Entry<Msg::EventMoney>(),
                                                       Entry<Msg::EventCheckAction>(),
                                                       Entry<Msg::EventCondition>(),
                                                       Entry<Msg::WriteItemExchangeReq>(),
                                                       Entry<Msg::WriteItemExchangeAns>(),
                                                       Entry<Msg::LoadItemExchangeListReq>(),
                                                       Entry<Msg::LoadItemExchangeListAns>(),
                                                       Entry<Msg::CancelItemExchangeReq>(),
                                                       Entry<Msg::CancelItemExchangeAns>(),
                                                       Entry<Msg::BuyingItemExchangeReq>(),
                                                       Entry<Msg::BuyingItemExchangeAns>(),
                                                       Entry<Msg::GetFriendListReq>(),
                                                       Entry<Msg::GetFriendListAns>(),
                                                       Entry<Msg::FriendDeleteReq>(),
                                                       Entry<Msg::FriendRequestApproveReq>(),
                                                       Entry<Msg::FriendRequestRejectReq>(),
                                                       Entry<Msg::InviteAFriendReq>(),
                                                       Entry<Msg::InviteAFriendCancelReq>(),
                                                       Entry<Msg::FriendDeleteAns>(),
                                                       Entry<Msg::FriendRequestApproveAns>(),
                                                       Entry<Msg::FriendRequestRejectAns>(),
                                                       Entry<Msg::InviteAFriendCancelAns>(),
                                                       Entry<Msg::InviteAFriendAns>(),
                                                       Entry<Msg::FindFriendAns>(),
                                                       Entry<Msg::FindFriendReq>(),
                                                       Entry<Msg::WriteSelfIntroductionReq>(),
                                                       Entry<Msg::WriteSelfIntroductionAns>(),
                                                       Entry<Msg::DragonHabitatToMoveReq>(),
                                                       Entry<Msg::DragonHabitatToMoveAns>(),
                                                       Entry<Msg::DragonHatchingReq>(),
                                                       Entry<Msg::DragonHatchingAns>(),
                                                       Entry<Msg::SetHospitalizationReq>(),
                                                       Entry<Msg::SetHospitalizationAns>(),
                                                       Entry<Msg::LeaveHospitalReq>(),
                                                       Entry<Msg::LeaveHospitalDragonAns>(),
                                                       Entry<Msg::LeaveHospitalAssistantAns>(),
                                                       Entry<Msg::LeaveHospitalNotCured>(),
                                                       Entry<Msg::DNAInjectionReq>(),
                                                       Entry<Msg::DNAInjectionAns>(),
                                                       Entry<Msg::RequestItemMakingReq>(),
                                                       Entry<Msg::RequestItemMakingAns>(),
                                                       Entry<Msg::RequestItemOrderReq>(),
                                                       Entry<Msg::RequestItemOrderAns>(),
                                                       Entry<Msg::RequestItemReceiveReq>(),
                                                       Entry<Msg::RequestItemReceiveAns>(),
                                                       Entry<Msg::RequestItemReceiveNotReady>(),
                                                       Entry<Msg::UsingSkillReq>(),
                                                       Entry<Msg::UsingSkillAns>(),
                                                       Entry<Msg::UsingItemReq>(),
                                                       Entry<Msg::UsingItemAns>(),
                                                       Entry<Msg::UsingItemForFriendReq>(),
                                                       Entry<Msg::UsingItemForFriendAns>(),
                                                       Entry<Msg::EquipJewelReq>(),
                                                       Entry<Msg::ClearJewelReq>(),
                                                       Entry<Msg::EquipJewelAns>(),
                                                       Entry<Msg::ClearJewelAns>(),
                                                       Entry<Msg::LoadUserListReq>(),
                                                       Entry<Msg::LoadUserListAns>(),
                                                       Entry<Msg::UserJoinReq>(),
                                                       Entry<Msg::UserJoinAns>(),
                                                       Entry<Msg::CheckUserInfoReq>(),
                                                       Entry<Msg::CheckUserInfoAns>(),
                                                       Entry<Msg::GetUserPCSlotInfoReq>(),
                                                       Entry<Msg::GetUserPCSlotInfoAns>(),
                                                       Entry<Msg::CreatePCSlotReq>(),
                                                       Entry<Msg::CreatePCSlotAns>(),
                                                       Entry<Msg::EraseASlotReq>(),
                                                       Entry<Msg::EnhanceItemReq>(),
                                                       Entry<Msg::EnhanceItemAns>(),
                                                       Entry<Msg::SetAssistantCostumeReq>(),
                                                       Entry<Msg::SetAssistantCostumeAns>(),
                                                       Entry<Msg::DyeCostumeReq>(),
                                                       Entry<Msg::DyeCostumeAns>(),
                                                       Entry<Msg::DyeHairReq>(),
                                                       Entry<Msg::DyeHairAns>(),
                                                       Entry<Msg::ChangingHairstyleReq>(),
                                                       Entry<Msg::ChangingHairstyleAns>(),
                                                       Entry<Msg::SendMailReq>(),
                                                       Entry<Msg::SendMailAns>(),
                                                       Entry<Msg::ReadMailBoxReq>(),
                                                       Entry<Msg::ReadMailBoxAns>(),
                                                       Entry<Msg::ReceiveMailReq>(),
                                                       Entry<Msg::ReceiveMailAns>(),
                                                       Entry<Msg::CreatePetReq>(),
                                                       Entry<Msg::CreatePetAns>(),
                                                       Entry<Msg::AdoptionEggReq>(),
                                                       Entry<Msg::AdoptionEggAns>(),
                                                       Entry<Msg::BuyHabitatReq>(),
                                                       Entry<Msg::BuyHabitatAns>(),
                                                       Entry<Msg::DragonHabitatAdditionReq>(),
                                                       Entry<Msg::DragonHabitatAdditionAns>(),
                                                       Entry<Msg::CashPurchaseReq>(),
                                                       Entry<Msg::CashPurchaseAns>(),
                                                       Entry<Msg::CashExchangeReq>(),
                                                       Entry<Msg::CashExchangeAns>(),
                                                       Entry<Msg::DrawALotteryReq>(),
                                                       Entry<Msg::DrawALotteryAns>(),
                                                       Entry<Msg::SetGatherReq>(),
                                                       Entry<Msg::SetGatherAns>(),
                                                       Entry<Msg::GatheringCompleteReq>(),
                                                       Entry<Msg::GatheringCompleteAns>(),
                                                       Entry<Msg::GatheringNotDone>(),
                                                       Entry<Msg::SetFreeActivitiesReq>(),
                                                       Entry<Msg::SetFreeActivitiesAns>(),
                                                       Entry<Msg::FreeActivitiesingCompleteReq>(),
                                                       Entry<Msg::FreeActivitiesingCompleteAns>(),
                                                       Entry<Msg::FreeActivitiesNotDone>(),
                                                       Entry<Msg::Connected>(),
                                                       Entry<Msg::ErrorNotice>(),
                                                       Entry<Msg::RemovedDragon>(),
                                                       Entry<Msg::DragonStatsUpdated>(),
                                                       Entry<Msg::DragonsAdded>(),
                                                       Entry<Msg::JewelInfo>(),
                                                       Entry<Msg::LoadSaleBoardListReq>(),
                                                       Entry<Msg::LoadSaleBoardListAns>(),
                                                       Entry<Msg::WriteSaleBoardReq>(),
                                                       Entry<Msg::WriteSaleBoardAns>(),
                                                       Entry<Msg::CancleSaleBoardReq>(),
                                                       Entry<Msg::CancleSaleBoardAns>(),
                                                       Entry<Msg::ModificationSaleBoardReq>(),
                                                       Entry<Msg::ModificationSaleBoardAns>(),
                                                       Entry<Msg::DragonFarewellReq>(),
                                                       Entry<Msg::DragonFarewellAns>(),
                                                       Entry<Msg::StaminaRecoveryReq>(),
                                                       Entry<Msg::StaminaRecoveryAns>(),
                                                       Entry<Msg::RenameOfPetReq>(),
                                                       Entry<Msg::RenameOfPetAns>(),
                                                       Entry<Msg::InventoryExpansionReq>(),
                                                       Entry<Msg::InventoryExpansionAns>(),
                                                       Entry<Msg::BuyItemAcceptReq>(),
                                                       Entry<Msg::BuyItemAcceptAns>(),
                                                       Entry<Msg::SellItemAcceptReq>(),
                                                       Entry<Msg::SellItemAcceptAns>(),
                                                       Entry<Msg::LoadLocalListReq>(),
                                                       Entry<Msg::LoadLocalListAns>(),
                                                       Entry<Msg::GetCompOfEveryDayReq>(),
                                                       Entry<Msg::GetCompOfEveryDayAns>(),
                                                       Entry<Msg::GetBookInfoReq>(),
                                                       Entry<Msg::GetBookInfoAns>()};
    return messages;
}

} // namespace

// The two id bytes only choose the message and are not passed on as part of the body. Both ways of
// choosing hand over the same bytes and the same length, so a message sees the same body whether
// it was matched by id or picked by position.
WYRM_FUZZ_TARGET(FuzzMessages)
{
    // Both id bytes must be there before data[1] is read. The test also guards the subtraction
    // below: with a size of 1, size - 2 would wrap round to a huge unsigned number and the body
    // would seem to run far beyond the input.
    if (size < 2) {
        return 0;
    }
    // The low byte comes first, so the bytes 0x34 0x12 give 0x1234. The shift binds tighter than
    // the OR and works on a value widened to int, so the high byte is not lost; the result is at
    // most 0xFFFF and the cast drops nothing.
    const std::uint16_t id = static_cast<std::uint16_t>(data[0] | data[1] << 8);
    // An input of exactly 2 bytes gives length 0, so messages are also tried on an empty body.
    // Bytes beyond kMaxBody are ignored rather than making the input invalid. The constant is
    // converted to size_t because std::min needs both arguments to have one type.
    const std::size_t length = std::min(size - 2, std::size_t(cStdPacket::kMaxBody));
    const std::vector<MessageEntry>& messages = Messages();
    bool known = false;
    // The loop goes on after a match, so that messages sharing an id are all tried on the same
    // bytes. Each check copies the body into its own packet, so one reader's position cannot
    // affect the next. Stopping at the first match would leave later entries with that id
    // reachable only through the fallback, which never runs for an id that is in the table.
    for (const MessageEntry& entry : messages) {
        if (entry.id == id) {
            // Refusal by the message still counts as a match: check returns nothing, and the flag
            // is set whether or not the body could be read. The fallback is therefore for unknown
            // ids only, not for bodies that failed.
            entry.check(data + 2, length);
            known = true;
        }
    }
    if (!known) {
        // Spends an input with an unknown id on some message instead of throwing it away. The
        // remainder is always a valid index: in a table of 200 entries, id 1234 would give 1234 %
        // 200 = 34, the 35th entry. Just one entry is run here, even if others share its id.
        messages[id % messages.size()].check(data + 2, length);
    }
    return 0;
}
