/*
 * Writes a skill request with its optional target and reads that target as a separate step.
 */
#include "gamedata/messages/ItemUseMessages.h"

namespace Lumra::Msg {

bool UsingSkillReq::Write(cStdPacket& packet) const
{
    cFieldWriter io(packet);
    Fields(io, *this);
    // Without a target its bytes are absent, not zero.
    if (has_target) {
        TargetFields(io, *this);
    }
    return io.Ok();
}

bool UsingSkillReq::ReadTarget(cStdPacket& packet)
{
    cFieldReader io(packet);
    TargetFields(io, *this);
    // A failed read also clears a flag set earlier.
    has_target = io.Ok();
    return has_target;
}

} // namespace Lumra::Msg
