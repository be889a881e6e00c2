/*
 * Builds the condition that selects one character's rows, in the column names of the per-character
 * tables or of pc_info; it carries neither the where keyword nor a semicolon, so callers can
 * extend it.
 */
#include "server/db/DBCharacterKey.h"

#include "server/db/SafeFormat.h"

namespace Lumra::DB {

std::u16string CharacterScope(const CharacterKey& key)
{
    std::u16string scope;
    SafeFormat(scope, u"user_id = %u and pc_server_num = %u and pc_char_slot_num = %u", key.user_id, key.server_num,
               key.char_slot_num);
    return scope;
}

std::u16string PcInfoScope(const CharacterKey& key)
{
    std::u16string scope;
    SafeFormat(scope, u"user_id = %u and server_num = %u and char_slot_num = %u", key.user_id, key.server_num,
               key.char_slot_num);
    return scope;
}

} // namespace Lumra::DB
