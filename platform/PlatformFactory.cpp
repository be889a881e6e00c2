#include "platform/PlatformFactory.h"

#include "platform/MessageBox.h"
#include "platform/Store.h"
#include "platform/Window.h"
#include "platform/WindowInput.h"

namespace Lumra {

namespace {

class cUnansweredConfigDialog : public cConfigDialog {
public:
    // False means the player did not choose to play; config and language keep the caller's values.
    bool Show(PcConfigData&, std::uint8_t&) override { return false; }
};

} // namespace

cKeyboard* cPlatformFactory::CreateKeyboard(cAPI& window)
{
    return new cWindowKeyboard(window.InputState());
}

cMouse* cPlatformFactory::CreateMouse(cAPI& window)
{
    return new cWindowMouse(window.InputState());
}

cStore* cPlatformFactory::CreateStore()
{
    return new cNullStore;
}

cSystemMessageBox* cPlatformFactory::CreateMessageBox()
{
    return new cNullMessageBox;
}

cConfigDialog* cPlatformFactory::CreateConfigDialog()
{
    return new cUnansweredConfigDialog;
}

} // namespace Lumra
