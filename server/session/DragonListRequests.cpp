// The names and then the full records of the character's dragons, sent after
// the character load from the server's copy of the character.
#include "server/session/BrisaleSession.h"
#include "gamedata/DragonRecord.h"
#include "gamedata/ReplyCodes.h"

#include "framework/StdPacket.h"
#include "gamedata/CharacterRecords.h"
#include "server/user/BrisaleUser.h"

#include <cstdint>
#include <vector>

namespace Lumra {

namespace {

// The name field of the name list: 16 units, zero-padded, no terminator when full.
constexpr std::size_t kNameFieldUnits = 16;

} // namespace

bool cBrisaleSession::GetPlayerDragonListReq(cStdPacket& request)
{
    cBrisaleUser* user = m_user;
    if (user == nullptr) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    const std::size_t count = user->GetDragonCount();
    cStdPacket reply = BeginReply(request);
    reply.WriteU32(static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t dragonId = 0;
        const DragonInfo* dragon = nullptr;
        if (user->GetDragonID(static_cast<int>(i), dragonId)) {
            dragon = user->FindDragonInfo(dragonId);
        }
        if (dragon == nullptr) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
        for (std::size_t unit = 0; unit < kNameFieldUnits; ++unit) {
            reply.WriteU16(static_cast<std::uint16_t>(dragon->name[unit]));
        }
    }
    if (user->GetDragonCount() != count) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    return SendReply(reply);
}

bool cBrisaleSession::GetPlayerPetListReq(cStdPacket& request)
{
    cBrisaleUser* user = m_user;
    if (user == nullptr) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    std::uint32_t count = 0;
    request.ReadU32(count);
    // The ids and the last-batch flag must be in the body; nothing is
    // reserved for a count the body cannot hold.
    if (RejectShort(request)) {
        return false;
    }
    if (request.Remaining() < 1 || count > (request.Remaining() - 1) / 4) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    std::vector<std::uint32_t> ids(count);
    for (std::uint32_t& id : ids) {
        request.ReadU32(id);
    }
    std::uint8_t lastBatch = 0;
    request.ReadU8(lastBatch);
    if (RejectShort(request)) {
        return false;
    }

    std::vector<DragonInfo> dragons(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (!user->GetDragonInfo(ids[i], dragons[i])) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
    }
    cStdPacket reply = BeginReply(request);
    reply.WriteU32(count);
    for (const DragonInfo& dragon : dragons) {
        // Skills are sent as usable: the dragon must still be the character's.
        int index = -1;
        if (!dragon.skills.empty() && !user->GetDragonIdx(dragon.id, index)) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
        WriteDragonRecord(reply, dragon);
    }
    if (!SendReply(reply)) {
        return false;
    }
    if (lastBatch != 0) {
        user->SetUpdate(1);
    }
    return true;
}

} // namespace Lumra
