#pragma once

#include <string>

namespace Lumra {

// The password every account made on the login screen gets, and the one the
// account list logs in with. It is a setting: the environment variable
// WYRM_ACCOUNT_PASSWORD (when set and not empty) replaces the built-in value.
// It is never written to the settings file.
std::u16string LocalAccountPassword();

inline constexpr char16_t kDefaultAccountPassword[] = u"Qm3tLp7Zk9Rv5Yh2Nc8Bd";

} // namespace Lumra
