/*
 * Runs the configuration dialog as a blocking loop on one SDL window. The view paints into a
 * canvas held in memory, Present copies that canvas to the window, and clicks, wheel turns and
 * keys go back to the view, which answers with an action. The loop sleeps until an event comes and
 * repaints only when the picture is marked dirty. It ends at the first action other than kNone,
 * and only kPlay hands the caller's config and language to the model.
 */
#include "platform/sdl/SdlConfigDialog.h"

#include "framework/Log.h"
#include "framework/Text.h"
#include "platform/sdl/ConfigDialogView.h"
#include "platform/sdl/SdlVideo.h"

#include <SDL.h>

namespace Lumra {

namespace {

void Present(SDL_Window* window, const cCanvas& canvas)
{
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (target == nullptr) {
        return;
    }
    // The surface borrows the canvas's pixels instead of copying them, so it must be freed while
    // the canvas is alive. Rows are 4 bytes a pixel: 100 pixels make a pitch of 400. The
    // const_cast only suits SDL's signature, as the blit just reads.
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(canvas.pixels.data()), canvas.width,
                                           canvas.height, 32, canvas.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (source != nullptr) {
        SDL_BlitSurface(source, nullptr, target, nullptr);
        SDL_FreeSurface(source);
    }
    SDL_UpdateWindowSurface(window);
}

} // namespace

bool cSdlConfigDialog::Show(PcConfigData& config, std::uint8_t& language)
{
    // Held until Show returns: SDL counts holders, so the shorter hold inside SdlDisplayModes can
    // end without closing video under the dialog's window.
    const cSdlVideo video;
    if (!video.Ok()) {
        GetLog()->Write(kLogFail, u"cSdlConfigDialog::Show, no display for the dialog: %s", video.Error());
        return false;
    }
    cDialogFont latin, japanese;
    if ((latinFace.empty() || !latin.Open(latinFace)) && !latin.Open(cDialogFont::DefaultPath())) {
        GetLog()->Write(kLogWarn, u"cSdlConfigDialog::Show, %s does not open; the dialog has no text",
                        cDialogFont::DefaultPath());
    }
    if (!japaneseFace.empty() && !japanese.Open(japaneseFace)) {
        GetLog()->Write(kLogWarn, u"cSdlConfigDialog::Show, %s does not open; the dialog speaks English", japaneseFace);
    }
    SDL_Window* window = SDL_CreateWindow(kCaption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          cConfigDialogView::kWidth, cConfigDialogView::kHeight, 0);
    if (window == nullptr) {
        GetLog()->Write(kLogFail, u"cSdlConfigDialog::Show, the dialog window cannot be created: %s", SDL_GetError());
        return false;
    }
    // The dialog's own frame tells what the game window's frame will take.
    cConfigDialogModel model(SdlDisplayModes(), config, language, SdlWorkArea(window));
    cConfigDialogView view(model);
    const std::uint32_t id = SDL_GetWindowID(window);
    cCanvas canvas(cConfigDialogView::kWidth, cConfigDialogView::kHeight);
    cConfigDialogView::Action action = cConfigDialogView::kNone;
    bool dirty = true;
    while (action == cConfigDialogView::kNone) {
        if (dirty) {
            view.Paint(canvas, latin, japanese);
            // A click can change the shown language, so the caption is compared at each repaint
            // and set only when it differs.
            const std::string caption = ToUtf8(cConfigDialogView::Texts(view.ShownLanguage()).caption);
            if (caption != SDL_GetWindowTitle(window)) {
                SDL_SetWindowTitle(window, caption.c_str());
            }
            Present(window, canvas);
            dirty = false;
            if (afterPaint) {
                afterPaint(window, view);
            }
        }
        SDL_Event e;
        // Zero means that waiting itself failed; ending as Exit keeps the loop from spinning on
        // the error.
        if (SDL_WaitEvent(&e) == 0) {
            action = cConfigDialogView::kExit;
            break;
        }
        switch (e.type) {
        case SDL_QUIT:
            action = cConfigDialogView::kExit;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID == id) {
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    action = cConfigDialogView::kExit;
                } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    dirty = true;
                }
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT) {
                // When the click gives an action, the while test ends the loop before the dirty
                // picture would be painted.
                action = view.Click(e.button.x, e.button.y);
                dirty = true;
            }
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.windowID == id) {
                // A flipped wheel reports the opposite sign, so a y of 1 is passed on as -1.
                view.Wheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
                dirty = true;
            }
            break;
        case SDL_KEYDOWN:
            action = view.Key(e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER,
                              e.key.keysym.sym == SDLK_ESCAPE);
            dirty = true;
            break;
        default:
            break;
        }
    }
    // The window goes before the video hold, which is let go when Show returns.
    SDL_DestroyWindow(window);
    if (action != cConfigDialogView::kPlay) {
        return false;
    }
    if (!model.Play(config, language, m_path)) {
        // The game still plays with the choices; they are lost at exit.
        GetLog()->Write(kLogWarn, u"cSdlConfigDialog::Show, %s cannot be written", m_path);
    }
    return true;
}

} // namespace Lumra
