/*
 * Shows a modal box through SDL and returns the id of the chosen button. The button list is built
 * first and also carries the fallback answers: its front is used when no box can be shown, its
 * back when the box is closed without a choice. The box then runs under a watch that tells how it
 * ended, which is logged before the answer is returned.
 */
#include "platform/sdl/SdlMessageBox.h"

#include "framework/Log.h"
#include "framework/Text.h"
#include "platform/sdl/BoxProcess.h"
#include "platform/sdl/DisplayLoss.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/TerminationSignals.h"

#include <SDL.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {

namespace {

void SayHowTheBoxEnded(eBoxEnd end, int signal)
{
    switch (end) {
    case eBoxEnd::Signalled:
        GetLog()->Write(kLogWarn, u"cSdlAPI, the message box's process was ended by a signal (%s)",
                        TerminationSignalName(signal));
        break;
    case eBoxEnd::WindowGone:
        GetLog()->Write(kLogWarn, u"cSdlAPI, the message box was destroyed by another program");
        break;
    case eBoxEnd::ConnectionLost:
        GetLog()->Write(kLogWarn, u"cSdlAPI, the display closed the message box's connection");
        break;
    case eBoxEnd::DisplayLost:
        NoteDisplayLostUnderBox();
        break;
    case eBoxEnd::None:
    case eBoxEnd::Ended:
        // A signal's end is said where it is taken.
        break;
    }
}

} // namespace

int cSdlMessageBox::Show(std::u16string_view text, std::u16string_view caption, int buttons)
{
    // The box data holds bare pointers into these strings and the button list, so they must all
    // outlive SDL_ShowMessageBox.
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
        // A lone button takes both the Return and the Escape role, so front and back are the same
        // entry and each way out answers kIDOk.
        data = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kIDOk, "OK"}};
        break;
    }
    const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION,    nullptr,     title.c_str(), message.c_str(),
                                    static_cast<int>(data.size()), data.data(), nullptr};
    int answer = data.front().buttonid;
    // A display that went has no screen to show a box on; nor have the
    // dummy and offscreen drivers. A game asked to end asks nothing more.
    if (DisplayLost() || TerminationRequested()) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
        return data.front().buttonid;
    }
    const cSdlVideo video;
    const char* driver = video.Ok() ? SDL_GetCurrentVideoDriver() : nullptr;
    const bool screen =
        driver != nullptr && std::string_view(driver) != "dummy" && std::string_view(driver) != "offscreen";
    if (!screen) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
        return data.front().buttonid;
    }
    eBoxEnd end = eBoxEnd::None;
    int signal = 0;
    int shown = 0;
    {
        // The watch covers SDL's call alone; its findings are copied out before the scope ends it,
        // and logging waits until after.
        const cBoxProcessWatch watch;
        shown = SDL_ShowMessageBox(&box, &answer);
        end = watch.End();
        signal = watch.Signal();
    }
    SayHowTheBoxEnded(end, signal);
    if (shown != 0) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
        return data.front().buttonid;
    }
    // Closing the box without a button: its escape answer.
    if (answer < 0) {
        // For kMBYesNo this gives kIDNo, so new button sets must keep their Escape button last.
        answer = data.back().buttonid;
    }
    return answer;
}

} // namespace Lumra
