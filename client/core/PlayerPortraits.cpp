/*
 * Keeps which portraits are shown and at what depth, one slot per row of the character table, and
 * passes each change on to the portrait host. The flags and depths live here rather than in the
 * host, so they can be set before a portrait is made or while no host is set. The first successful
 * show makes the portrait and hands it what was stored until then. The assistant is row 1 and has
 * a present flag and a shown flag of her own, which decide whether her row is shown.
 */
#include "client/core/Player.h"

#include "gamedata/GameManager.h"

#include <algorithm>

namespace Lumra {

std::size_t cPlayer::GetPortraitCount() const
{
    return m_game != nullptr ? m_game->Characters().size() : 0;
}

// Runs before the slots are written, so the lists follow the table once it is loaded. New slots
// start hidden at depth 0 and existing ones keep their values. Only the size of m_shown is tested,
// so both lists must be resized and cleared together. Without a game manager the count is 0 and no
// row is valid.
void cPlayer::SizePortraitSlots()
{
    const std::size_t count = GetPortraitCount();
    if (m_shown.size() != count) {
        m_shown.resize(count, 0);
        m_depths.resize(count, 0);
    }
}

bool cPlayer::ShowCharacter(std::uint32_t n)
{
    SizePortraitSlots();
    if (n >= m_shown.size()) {
        return false;
    }
    if (m_portraits != nullptr) {
        // Asked before Show, which makes the portrait: afterwards a new one could not be told from
        // an old one.
        const bool first = !m_portraits->Exists(n);
        // When the host cannot show it, the flag stays as it was.
        if (!m_portraits->Show(n)) {
            return false;
        }
        if (first) {
            m_portraits->SetDepth(n, m_depths[n]);
            if (n == kAssistantPortrait) {
                DressAssistantPortrait();
            }
        }
    }
    m_shown[n] = 1;
    return true;
}

bool cPlayer::HideCharacter(std::uint32_t n)
{
    SizePortraitSlots();
    return TakeDownPortrait(n, false);
}

void cPlayer::HideAllCharacters()
{
    SizePortraitSlots();
    for (std::uint32_t n = 0; n < m_shown.size(); ++n) {
        HideCharacter(n);
    }
}

bool cPlayer::DeleteCharacter(std::uint32_t n)
{
    SizePortraitSlots();
    // With an empty table there is nothing to delete and any row succeeds, while HideCharacter
    // returns false for it.
    if (m_shown.empty()) {
        return true;
    }
    return TakeDownPortrait(n, true);
}

bool cPlayer::TakeDownPortrait(std::uint32_t n, bool drop)
{
    if (n >= m_shown.size()) {
        return false;
    }
    // The depth is left alone, so a portrait deleted and shown again comes back at its old depth.
    m_shown[n] = 0;
    if (m_portraits != nullptr) {
        if (drop) {
            m_portraits->Delete(n);
        } else {
            m_portraits->Hide(n);
        }
    }
    return true;
}

// Cannot size the slots, being const; until something else has, each row reads as not shown.
bool cPlayer::IsCharacterShown(std::uint32_t n) const
{
    return n < m_shown.size() && m_shown[n] != 0;
}

bool cPlayer::SetCharacterLine(std::uint32_t n, const std::u16string& text)
{
    if (n >= GetPortraitCount() || m_portraits == nullptr || !m_portraits->Exists(n)) {
        return false;
    }
    return m_portraits->SetLine(n, text);
}

// The depth is not written to m_depths, which is why the next SetCharacterDepth undoes it.
void cPlayer::SetCharacterLineDepth(std::uint32_t n, std::int32_t depth)
{
    if (m_portraits != nullptr && m_portraits->Exists(n)) {
        m_portraits->SetLineDepth(n, depth);
    }
}

void cPlayer::SetCharacterDepth(std::uint32_t n, std::int32_t depth)
{
    SizePortraitSlots();
    if (n >= m_depths.size()) {
        return;
    }
    m_depths[n] = depth;
    if (m_portraits != nullptr && m_portraits->Exists(n)) {
        m_portraits->SetDepth(n, depth);
    }
}

std::int32_t cPlayer::GetCharacterDepth(std::uint32_t n) const
{
    return n < m_depths.size() ? m_depths[n] : 0;
}

bool cPlayer::PlaceCharacter(std::uint32_t n, std::int32_t x, std::int32_t y)
{
    return m_portraits != nullptr && m_portraits->Exists(n) && m_portraits->SetPosition(n, x, y);
}

// `n` is a row but char_id is an id, so the two are compared through the table. If her char_id is
// 7 and row 12 has id 7, a talk naming row 12 goes to portrait 1. A char_id of 0 matches no row.
std::uint32_t cPlayer::SpeakerPortrait(std::uint32_t n) const
{
    if (!m_assistantPresent || m_game == nullptr || n >= m_game->Characters().size()) {
        return n;
    }
    const std::uint32_t own = GetAssistantInfo().char_id;
    return own != 0 && m_game->Characters()[n].id == own ? kAssistantPortrait : n;
}

// With a bar of 60, a portrait 1000 high gets 60 - 1000 + 1204 = 264, while one 700 high would get
// 564 and is held at 328. One not made has height 0 and also ends at 328.
std::int32_t cPlayer::AssistantHomeY(std::int32_t quickBarHeight) const
{
    // The screens were laid out for a taller figure standing 1204 below the bar.
    return std::min(quickBarHeight - GetCharacterHeight(kAssistantPortrait) + 1204, kPortraitLowestY);
}

// Fails until her portrait has been made, so show her first.
bool cPlayer::PlaceAssistantAtHome(std::int32_t quickBarHeight)
{
    return PlaceCharacter(kAssistantPortrait, kAssistantHomeX, AssistantHomeY(quickBarHeight));
}

std::int32_t cPlayer::GetCharacterHeight(std::uint32_t n) const
{
    return m_portraits != nullptr && m_portraits->Exists(n) ? m_portraits->GetHeight(n) : 0;
}

bool cPlayer::ShowAssistant(bool show)
{
    // Asking to show her while the character has no assistant hides her instead.
    m_assistantShown = show && m_assistantPresent;
    if (m_assistantShown) {
        ShowCharacter(kAssistantPortrait);
    } else {
        HideCharacter(kAssistantPortrait);
    }
    return true;
}

bool cPlayer::SetAssistantLine(const std::u16string& text)
{
    return !m_assistantShown || SetCharacterLine(kAssistantPortrait, text);
}

void cPlayer::SetAssistantCostumes(const std::vector<CostumeSlot>& costumes)
{
    // Stored first, because DressAssistantPortrait reads the member.
    m_assistantCostumes = costumes;
    if (m_portraits != nullptr && m_portraits->Exists(kAssistantPortrait)) {
        DressAssistantPortrait();
    }
}

void cPlayer::SetHairStyle(std::uint16_t hairId)
{
    m_assistant.hair_id = hairId;
    if (m_portraits != nullptr && m_portraits->Exists(kAssistantPortrait)) {
        // The empty costume list keeps what she wears. Dress takes both hair values together, so
        // the unchanged colour is sent along.
        m_portraits->Dress(kAssistantPortrait, {}, m_assistant.hair_id, m_assistant.hair_color);
    }
}

void cPlayer::SetHairDye(std::uint32_t colour)
{
    m_assistant.hair_color = colour;
    if (m_portraits != nullptr && m_portraits->Exists(kAssistantPortrait)) {
        m_portraits->Dress(kAssistantPortrait, {}, m_assistant.hair_id, m_assistant.hair_color);
    }
}

// Callers have already checked that a host is set.
void cPlayer::DressAssistantPortrait()
{
    const AssistantInfo& assistant = GetAssistantInfo();
    m_portraits->Dress(kAssistantPortrait, m_assistantCostumes, assistant.hair_id, assistant.hair_color);
}

bool cPlayer::SetCharacterTalk(std::uint32_t n, const std::u16string& text)
{
    // CharacterExists is also the null check for the host, so it has to come first.
    return CharacterExists(n) && m_portraits->SetTalk(n, text);
}

bool cPlayer::SetCharacterEmotion(std::uint32_t n, std::uint32_t emotion)
{
    return CharacterExists(n) && m_portraits->SetEmotion(n, emotion);
}

bool cPlayer::IsCharacterTalkShown(std::uint32_t n) const
{
    return CharacterExists(n) && m_portraits->IsTalkShown(n);
}

bool cPlayer::IsCharacterLineBeingWritten() const
{
    return m_portraits != nullptr && m_portraits->IsLineBeingWritten();
}

std::int32_t cPlayer::GetCharacterWidth(std::uint32_t n) const
{
    return CharacterExists(n) ? m_portraits->GetWidth(n) : 0;
}

bool cPlayer::CharacterExists(std::uint32_t n) const
{
    return n < GetPortraitCount() && m_portraits != nullptr && m_portraits->Exists(n);
}

bool cPlayer::UpdatePortraits()
{
    return m_portraits == nullptr || m_portraits->Update();
}

// The host's portraits go first, since the loop counts the slots that are cleared after it. Her
// costumes and the present flag stay.
void cPlayer::ReleasePortraits()
{
    if (m_portraits != nullptr) {
        for (std::uint32_t n = 0; n < m_shown.size(); ++n) {
            m_portraits->Delete(n);
        }
    }
    m_shown.clear();
    m_depths.clear();
    m_assistantShown = false;
}

} // namespace Lumra
