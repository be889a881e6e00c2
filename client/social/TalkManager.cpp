/*
 * Plays event talk lines on character portraits and puts the portraits back afterwards. Init must
 * run before Current and IsTalkShowing can find the manager. The first Talk of a conversation
 * records which portraits were shown, later ones swap the speaker, and EndTalk restores from that
 * record. m_lineInBox tells whether the current line went to the other view, which decides who
 * answers IsTalkClickedThrough.
 */
#include "client/social/TalkManager.h"

#include "client/core/Player.h"

namespace Lumra {
namespace {

cTalkManager* g_current = nullptr;

} // namespace

cTalkManager::cTalkManager(cPlayer& player, cClientEventView& boxes) : m_player(player), m_boxes(boxes) {}

cTalkManager::~cTalkManager()
{
    // A manager initialised later may have replaced this one, and its registration must survive
    // this destructor.
    if (g_current == this) {
        g_current = nullptr;
    }
}

cTalkManager* cTalkManager::Current()
{
    return g_current;
}

bool IsTalkShowing()
{
    const cTalkManager* talk = cTalkManager::Current();
    return talk != nullptr && talk->IsTalking();
}

bool cTalkManager::Init(cClientHost* app)
{
    if (app == nullptr) {
        return false;
    }
    m_app = app;
    m_talking = false;
    m_lineInBox = false;
    m_saved.clear();
    g_current = this;
    return true;
}

void cTalkManager::SaveCharacterStates()
{
    const std::size_t count = m_player.GetPortraitCount();
    m_saved.assign(count, 0);
    for (std::uint32_t n = 0; n < count; ++n) {
        m_saved[n] = m_player.IsCharacterShown(n) ? 1 : 0;
    }
}

void cTalkManager::Talk(const std::u16string& text, std::uint32_t speaker, std::uint32_t emotion)
{
    const std::uint32_t portrait = m_player.SpeakerPortrait(speaker);
    // Recorded on the first line only: a second line would otherwise save the talk's own hiding,
    // and EndTalk would bring back just the previous speaker.
    if (!m_talking) {
        SaveCharacterStates();
        m_player.HideAllCharacters();
    }
    // Only the current speaker is ever visible during a talk.
    m_player.HideAllCharacters();
    if (m_lineInBox) {
        m_boxes.EndTalk();
        m_lineInBox = false;
    }
    // The text is tried only once the portrait shows; a failure of either step sends the line to
    // the box.
    const bool spoken = m_player.ShowCharacter(portrait) && m_player.SetCharacterTalk(portrait, text);
    if (spoken) {
        m_player.SetCharacterEmotion(portrait, emotion);
    } else {
        // No portrait to speak through (a row past the table, or no portraits
        // at all): the line goes to the message box instead of holding the
        // event forever.
        m_boxes.Talk(text, speaker, emotion);
        m_lineInBox = true;
    }
    m_talking = true;
}

bool cTalkManager::IsTalkClickedThrough(std::uint32_t speaker)
{
    if (!m_talking) {
        return false;
    }
    if (m_lineInBox) {
        return m_boxes.IsTalkClickedThrough(speaker);
    }
    // A talk bar that is no longer shown counts as clicked through, so the caller must pass the
    // same speaker as to Talk.
    return !m_player.IsCharacterTalkShown(m_player.SpeakerPortrait(speaker));
}

void cTalkManager::EndTalk()
{
    if (!m_talking) {
        return;
    }
    if (m_lineInBox) {
        m_boxes.EndTalk();
        m_lineInBox = false;
    }
    for (std::uint32_t n = 0; n < m_saved.size(); ++n) {
        if (m_saved[n] != 0) {
            m_player.ShowCharacter(n);
        } else {
            m_player.HideCharacter(n);
        }
        // The talk bar of the last speaker empties with the talk.
        m_player.SetCharacterTalk(n, u"");
        m_player.SetCharacterEmotion(n, 0);
    }
    // Dropping the flag makes the next Talk take a fresh record.
    m_talking = false;
    m_saved.clear();
}

int cTalkManager::ShowMessageBox(const std::u16string& text, int buttons)
{
    return m_boxes.ShowMessageBox(text, buttons);
}

void cTalkManager::ShowQuestComplete(const std::u16string& heading, const std::u16string& name,
                                     const std::vector<QuestPopupReward>& rewards, std::uint32_t colour)
{
    m_boxes.ShowQuestComplete(heading, name, rewards, colour);
}

} // namespace Lumra
