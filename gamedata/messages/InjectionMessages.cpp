/*
 * Turns a dragon's skill record into the entry an injection reply carries.
 */
#include "gamedata/messages/InjectionMessages.h"

namespace Lumra::Msg {

InjectionSkill MakeInjectionSkill(const DragonSkill& skill)
{
    // The 1 sets the listed flag; with 0, Fields would leave out the values.
    return {skill.skill_id, 1, skill.value, skill.current_level, skill.is_training, skill.end_training, skill.is_learn};
}

} // namespace Lumra::Msg
