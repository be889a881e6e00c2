#pragma once

#include "framework/Root.h"

#include <string>
#include <string_view>

namespace Lumra {

// Button sets and answers of a modal message box (the values the game's code
// has always used).
enum eMessageBoxButtons : int { kMBOk = 0, kMBOkCancel = 1, kMBYesNo = 4 };
enum eMessageBoxAnswer : int { kIDOk = 1, kIDCancel = 2, kIDYes = 6, kIDNo = 7 };

class cSystemMessageBox : public cRoot {
public:
    // Shows the text and waits for the player's answer.
    virtual int Show(std::u16string_view text, std::u16string_view caption, int buttons) = 0;
};

// No one to ask: every box answers as its first button (OK or Yes).
class cNullMessageBox : public cSystemMessageBox {
public:
    int Show(std::u16string_view, std::u16string_view, int buttons) override;
};

} // namespace Lumra
