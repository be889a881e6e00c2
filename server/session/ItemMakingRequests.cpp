// The workshops: learning recipes from order sheets, ordering items and
// collecting them once made.
#include "server/session/BrisaleSession.h"

#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/CharacterRecords.h"
#include "gamedata/GameDraws.h"
#include "gamedata/GameManager.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/ItemRecords.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/ItemMakingMessages.h"
#include "server/db/DBCare.h"
#include "server/db/DBConventions.h"
#include "server/db/DBItemMaking.h"
#include "server/session/PlayerChange.h"
#include "server/user/BrisaleUser.h"

#include <cstdint>
#include <vector>

namespace Lumra {

namespace {

// Runs the workshops for the session's character: an order turns ingredients and gold into a
// making entry, an order sheet adds recipes to a shop, and a finished entry is exchanged for its
// item. The handlers check the request against the game tables, the database and the user's memory
// before they change anything, so a refusal at that stage costs the player nothing. The id
// answered to an order is what the collecting request names later. Changes go through a
// transaction, and learning and collecting also repair their own list in memory when it fails.
// Successful answers carry the inventory and gold as they stand afterwards.
bool IsShopKind(std::uint32_t kind)
{
    return kind == kMakingWeapons || kind == kMakingLooks || kind == kMakingCures;
}

// The item attribute of an order sheet for each shop kind.
std::uint32_t OrderSheetAttribute(std::uint32_t kind)
{
    // The 0 for other kinds is no real attribute: callers must test IsShopKind first, or a sheet
    // whose attribute is 0 would match an unknown shop.
    return kind == kMakingWeapons ? 16 : kind == kMakingLooks ? 32 : kind == kMakingCures ? 64 : 0;
}

} // namespace

bool cBrisaleSession::RequestItemMakingReq(cStdPacket& request, Msg::RequestItemMakingReq& body)
{
    // A count of 0 would need no ingredients and no gold, and a negative one would give a negative
    // price that any purse covers, so both stop here.
    if (!IsShopKind(body.shop_kind) || body.selection < 0 || body.count < 1) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    std::vector<MakingItemInfo> recipes;
    // The selection is a position in the character's own recipe list for this shop, so with 5
    // recipes only 0 to 4 pass.
    if (!m_user->GetShopMakingList(body.shop_kind, recipes) ||
        static_cast<std::size_t>(body.selection) >= recipes.size()) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    const MakingItemInfo& recipe = recipes[static_cast<std::size_t>(body.selection)];
    // Needs in 64 bits: a large count must not wrap into a small demand.
    bool enough = true;
    for (const MakingIngredient& ingredient : recipe.ingredients) {
        std::uint32_t held = 0;
        m_user->GetItemTotalCnt(ingredient.ingredient_item_id, held);
        // With 4 required and a count of 1,073,741,824 the need is 4,294,967,296, which 32 bits
        // would turn into 0.
        const std::uint64_t need =
            static_cast<std::uint64_t>(ingredient.number_of_required) * static_cast<std::uint64_t>(body.count);
        enough = enough && held >= need;
    }
    // One factor is widened before the multiplication: 3,000 gold times 1,000,000 pieces is
    // 3,000,000,000, beyond a signed 32-bit value. Gold exactly equal to the price is enough.
    const std::int64_t price = static_cast<std::int64_t>(recipe.price) * body.count;
    if (!enough || m_user->GetPlayerInfo().gold < price) {
        return Fail(request, eBRPE_WRONG_STATE);
    }
    // Pays, takes the ingredients and writes the order in one transaction of
    // its own, putting memory back when a step fails.
    std::uint32_t makingId = 0;
    if (!m_user->SetRequestItem(body.shop_kind, recipe, body.count, &makingId)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    return SendLargeAnswer(
        request, Msg::RequestItemMakingAns{m_user->GetPlayerInfo().inventory, m_user->GetPlayerInfo().gold, makingId});
}

bool cBrisaleSession::RequestItemOrderReq(cStdPacket& request, Msg::RequestItemOrderReq& body)
{
    ItemInfo sheet;
    if (!cSingleTone<cGameManager>::GetInstance()->GetItemInfo(body.order_sheet_id, sheet, false)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // The whole attribute is compared, not single bits, so a sheet marked 48 (16 and 32 together)
    // fits neither of those shops.
    if (!IsShopKind(body.shop_kind) || sheet.attribute != OrderSheetAttribute(body.shop_kind)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // A sheet that teaches nothing counts as fully learnt.
    std::vector<std::uint32_t> taught;
    if (!DB::GetOrderSheetItems(body.order_sheet_id, taught)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    if (taught.empty()) {
        return Fail(request, eBRPE_NOTHING_TO_DO);
    }
    bool allKnown = false;
    if (!DB::CheckPCOrderSheet(m_user->GetUserId(), m_user->GetServerNum(), m_user->GetSlotNum(), body.order_sheet_id,
                               allKnown)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    if (allKnown) {
        return Fail(request, eBRPE_NOTHING_TO_DO);
    }

    // The sheet is taken from the named bag place before its recipes are added; if either step
    // fails, neither may last, or a sheet would be lost or learnt for free.
    if (!ChangePlayerInTransaction(*m_user, [&] {
            return m_user->PopItem(body.order_sheet_id, 1, body.slot_idx, body.inven_idx) &&
                   m_user->AddItemMakingList(body.shop_kind, body.order_sheet_id);
        })) {
        // The recipe list is read back as stored.
        std::vector<MakingItemInfo> stored;
        // AddItemMakingList may already have changed the list in memory when a later step fails.
        // If this read fails too, the list in memory stays as it is.
        if (DB::GetPCMakingItemList(m_user->GetUserId(), m_user->GetServerNum(), m_user->GetSlotNum(), body.shop_kind,
                                    stored)) {
            m_user->SetShopMakingList(body.shop_kind, stored);
        }
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    Msg::RequestItemOrderAns answer{m_user->GetPlayerInfo().inventory, m_user->GetPlayerInfo().gold, {}};
    m_user->GetShopMakingList(body.shop_kind, answer.recipes);
    return SendLargeAnswer(request, answer);
}

bool cBrisaleSession::RequestItemReceiveReq(cStdPacket& request, Msg::RequestItemReceiveReq& body)
{
    int index = -1;
    if (!m_user->FindItemMakingState(body.shop_kind, body.making_id, index)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    const ItemMakingState state = m_user->GetItemMakingList()[static_cast<std::size_t>(index)];
    if (state.is_complete == 0) {
        // An unfinished order is refused with its progress in the reply, so this path builds the
        // failure itself instead of calling Fail, and still returns false.
        cStdPacket reply = BeginFailure(request, eBRPE_OUT_OF_STEP);
        Msg::RequestItemReceiveNotReady{state.progress}.Write(reply);
        SendReply(reply);
        return false;
    }
    // The range is tested before the count is narrowed to 16 bits, where 65,536 would become 0 and
    // ask for no space at all.
    if (state.item_cnt < 0 || state.item_cnt > 0xFFFF ||
        !m_user->CheckInventorySpace(state.item_id, static_cast<std::uint16_t>(state.item_cnt))) {
        return Fail(request, eBRPE_INVENTORY_FULL);
    }
    InvenSlot made;
    made.item_id = state.item_id;
    made.current_lev = 0;
    made.count = static_cast<std::uint16_t>(state.item_cnt);
    made.dyeing_color = kUndyedColor;
    const cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    if (game->IsCostumeItem(state.item_id)) {
        CostumeItemInfo costume;
        if (!game->GetCostumeItemInfo(state.item_id, costume)) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
        if (costume.enable_dyeing) {
            // A dyeable costume comes out in one of the colours open at the
            // assistant's level; with none open it is refused, not left undyed.
            std::vector<DyeOption> colours;
            std::size_t pick = 0;
            if (!game->GetCostumeDyeingSet(m_user->GetAssistantStatus().level, state.item_id, colours) ||
                !game->GetRandomDyeingIdx(colours, kUndyedColor, pick)) {
                return Fail(request, eBRPE_PROCESS_ERROR);
            }
            made.dyeing_color = colours[pick].color;
        }
    }

    // The order leaves and the item arrives together, or neither does.
    const std::vector<ItemMakingState> makingBefore = m_user->GetItemMakingList();
    // The index found earlier must still point at the same order here, so nothing between the
    // lookup and this call may reorder the making list.
    if (!ChangePlayerInTransaction(*m_user,
                                   [&] { return m_user->DeleteItemMakingProgress(index) && m_user->PushItem(made); })) {
        m_user->SetItemMakingList(makingBefore);
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    return SendLargeAnswer(request,
                           Msg::RequestItemReceiveAns{m_user->GetPlayerInfo().inventory, m_user->GetPlayerInfo().gold});
}

} // namespace Lumra
