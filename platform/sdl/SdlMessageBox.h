#pragma once

#include "platform/MessageBox.h"

namespace Lumra {

// SDL2 message boxes. Without a display the text goes to standard error and
// the box answers as its first button.
class cSdlMessageBox : public cSystemMessageBox {
public:
    int Show(std::u16string_view text, std::u16string_view caption, int buttons) override;
};

} // namespace Lumra
