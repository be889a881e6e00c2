// The names and then the full records of the character's dragons, sent after
// the character load from the server's copy of the character.
#include "server/session/BrisaleSession.h"

#include "framework/StdPacket.h"
#include "gamedata/CharacterRecords.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/DragonListMessages.h"
#include "server/user/BrisaleUser.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Lumra {

bool cBrisaleSession::GetPlayerDragonListReq(cStdPacket& request)
{
    cBrisaleUser* user = m_user;
    if (user == nullptr) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    const std::size_t count = user->GetDragonCount();
    Msg::GetPlayerDragonListAns answer;
    answer.names.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t dragonId = 0;
        const DragonInfo* dragon = nullptr;
        if (user->GetDragonID(static_cast<int>(i), dragonId)) {
            dragon = user->FindDragonInfo(dragonId);
        }
        if (dragon == nullptr) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
        answer.names.push_back(Msg::DragonNameField(*dragon));
    }
    if (user->GetDragonCount() != count) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    return SendAnswer(request, answer);
}

bool cBrisaleSession::GetPlayerPetListReq(cStdPacket& request)
{
    cBrisaleUser* user = m_user;
    if (user == nullptr) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // The ids and the last-batch flag must be in the body; nothing is
    // reserved for a count the body cannot hold.
    Msg::GetPlayerPetListReq body;
    if (!ReadRequest(request, body)) {
        return false;
    }

    Msg::GetPlayerPetListAns answer;
    answer.dragons.resize(body.dragon_ids.size());
    for (std::size_t i = 0; i < body.dragon_ids.size(); ++i) {
        if (!user->GetDragonInfo(body.dragon_ids[i], answer.dragons[i])) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
    }
    for (const DragonInfo& dragon : answer.dragons) {
        // Skills are sent as usable: the dragon must still be the character's.
        int index = -1;
        if (!dragon.skills.empty() && !user->GetDragonIdx(dragon.id, index)) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
    }
    cStdPacket reply = BeginReply(request);
    answer.Write(reply);
    if (!SendReply(reply)) {
        return false;
    }
    if (body.last_batch != 0) {
        user->SetUpdate(1);
    }
    return true;
}

} // namespace Lumra
