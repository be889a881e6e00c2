#include "platform/sdl/SdlMessageBox.h"

#include "framework/Text.h"
#include "platform/sdl/DisplayLoss.h"
#include "platform/sdl/SdlVideo.h"

#include <SDL.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {

int cSdlMessageBox::Show(std::u16string_view text, std::u16string_view caption, int buttons)
{
    const std::string message = ToUtf8(text);
    const std::string title = ToUtf8(caption);
    std::vector<SDL_MessageBoxButtonData> data;
    switch (buttons) {
    case kMBOkCancel:
        data = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kIDOk, "OK"},
                {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kIDCancel, "Cancel"}};
        break;
    case kMBYesNo:
        data = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kIDYes, "Yes"},
                {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kIDNo, "No"}};
        break;
    default:
        data = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kIDOk, "OK"}};
        break;
    }
    const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION,    nullptr,     title.c_str(), message.c_str(),
                                    static_cast<int>(data.size()), data.data(), nullptr};
    int answer = data.front().buttonid;
    // A display that went has no screen to show a box on; nor have the
    // dummy and offscreen drivers.
    if (DisplayLost()) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
        return data.front().buttonid;
    }
    const cSdlVideo video;
    const char* driver = video.Ok() ? SDL_GetCurrentVideoDriver() : nullptr;
    const bool screen =
        driver != nullptr && std::string_view(driver) != "dummy" && std::string_view(driver) != "offscreen";
    if (!screen || SDL_ShowMessageBox(&box, &answer) != 0) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
        return data.front().buttonid;
    }
    // Closing the box without a button: its escape answer.
    if (answer < 0) {
        answer = data.back().buttonid;
    }
    return answer;
}

} // namespace Lumra
