#pragma once

// The manager's message box as the game shows it, for GL screenshot tests: the
// real box waits in its modal loop, reading the mouse from the test's window,
// and each step of the loop is the test's frame (the game queues the box
// first, then draws the screen under it).

#include "client/core/MessagePrompt.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "platform/Window.h"
#include "ui/MessageBox.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra::TestKit {

class cModalShotPrompt final : public cMessagePrompt, public cMessageBoxHost {
public:
    // One step of the box's loop: false stops it unanswered.
    std::function<bool(cMessageBox&)> step;
    cRenderer* renderer = nullptr;
    cAPI* window = nullptr;
    cSoundFactory* factory = nullptr;
    std::vector<std::u16string> shown;
    std::vector<std::int32_t> answers;

    std::int32_t Ask(std::u16string_view text, std::int32_t kind) override
    {
        shown.emplace_back(text);
        cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
        const auto textOf = [&game](std::uint32_t id) {
            const char16_t* text = game.GetString(id);
            return text != nullptr ? text : u"";
        };
        cMessageBox box;
        if (!box.Create(this, renderer, u"ResourceFiles/Common/PopupWnd.xml", 446, 229, game.GetFontFile(1, 0), 1,
                        0xFF282828u, textOf(kTextMessageBoxTitle), kMessageBoxTitleColour, textOf(kTextMessageBoxYes),
                        textOf(kTextMessageBoxNo), textOf(kTextMessageBoxOk), 2, 0xFF000000u) ||
            !box.SetButtonImage(u"ResourceFiles/Common/PopupYesBtn.lsf")) {
            return -1;
        }
        m_box = &box;
        const std::int32_t answer = box.Show(text, kind, 0xFF282828u);
        m_box = nullptr;
        answers.push_back(answer);
        return answer;
    }
    bool GetMouseEvent(UIInputEvent* event, int* count) override
    {
        if (window == nullptr) {
            *count = 0;
            return true;
        }
        return window->GetMouseState(event, count);
    }
    bool Step() override { return m_box != nullptr && step && step(*m_box); }
    cSoundFactory* SoundFactory() override { return factory; }

private:
    cMessageBox* m_box = nullptr;
};

} // namespace Lumra::TestKit
