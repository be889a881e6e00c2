#pragma once

#include "client/core/ClientEventView.h"
#include "framework/Root.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra {

class cClientHost;
class cPlayer;

// Plays the talk lines of scripted events on the NPC portraits: each line
// shows only its speaker, with the line typing out in the speaker's talk bar
// and the speaker's emotion; when the talk ends every portrait goes back to
// the visibility it had before. The message boxes and the quest popup of the
// events go to the view it is given, and so does a line whose speaker has no
// portrait to show, so that no line is lost.
class cTalkManager final : public cRoot, public cClientEventView {
public:
    cTalkManager(cPlayer& player, cClientEventView& boxes);
    ~cTalkManager() override;
    cTalkManager(const cTalkManager&) = delete;
    cTalkManager& operator=(const cTalkManager&) = delete;

    // False for a null application; clears the talk. The manager that was
    // initialised last is the one the screens ask whether a talk shows.
    bool Init(cClientHost* app);
    // Records the enabled state of every portrait slot, replacing the last record.
    void SaveCharacterStates();

    void Talk(const std::u16string& text, std::uint32_t speaker, std::uint32_t emotion) override;
    void EndTalk() override;
    bool IsTalkClickedThrough(std::uint32_t portrait) override;
    int ShowMessageBox(const std::u16string& text, int buttons) override;
    void ShowQuestComplete(const std::u16string& heading, const std::u16string& name,
                           const std::vector<QuestPopupReward>& rewards, std::uint32_t colour) override;

    bool IsTalking() const { return m_talking; }
    // The current line went to the boxes' view (its speaker could not be shown).
    bool IsLineInBox() const { return m_lineInBox; }
    const std::vector<std::uint8_t>& SavedStates() const { return m_saved; }

    // The manager initialised last, or null.
    static cTalkManager* Current();

private:
    cPlayer& m_player;
    cClientEventView& m_boxes;
    cClientHost* m_app = nullptr;
    std::vector<std::uint8_t> m_saved;
    bool m_talking = false;
    bool m_lineInBox = false;
};

// While a talk line shows, the screens draw only their background and
// portraits and take no input of their own.
bool IsTalkShowing();

} // namespace Lumra
