/*
 * Looks the setting up in the environment on each call and converts its UTF-8 bytes to UTF-16.
 */
#include "client/core/AccountPassword.h"

#include "framework/Text.h"

#include <cstdlib>

namespace Lumra {

std::u16string LocalAccountPassword()
{
    const char* value = std::getenv("WYRM_ACCOUNT_PASSWORD");
    if (value == nullptr || *value == '\0') {
        return kDefaultAccountPassword;
    }
    return FromUtf8(value);
}

} // namespace Lumra
