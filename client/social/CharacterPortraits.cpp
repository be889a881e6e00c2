#include "client/social/CharacterPortraits.h"

#include "client/core/ScreenKit.h"
#include "client/social/Character.h"
#include "framework/SingleTone.h"
#include "graphics/AnimationBox.h"
#include "gamedata/GameManager.h"
#include "ui/ScreenBox.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <string>

namespace Lumra {

cCharacterPortraits::cCharacterPortraits(cClientHost* app, cRenderer* renderer, const cGameManager& game,
                                         const cCommonUserData* user, std::function<std::int32_t()> topStrip)
    : m_app(app), m_renderer(renderer), m_game(game), m_user(user), m_topStrip(std::move(topStrip))
{
}

const char16_t* cCharacterPortraits::FolderOf(std::uint32_t n) const
{
    // Two assistants share the assistant's place; the keeper chose one of them.
    if (n == cPlayer::kAssistantPortrait && m_user != nullptr && n < m_game.Characters().size()) {
        const std::uint32_t own = m_user->GetAssistantInfo().char_id;
        for (const CharacterInfo& row : m_game.Characters()) {
            if (own != 0 && row.id == own) {
                return row.file_name.c_str();
            }
        }
    }
    return m_game.GetCharacterFileName(n);
}

std::uint32_t cCharacterPortraits::IdOf(std::uint32_t n) const
{
    // The name plate and the hair tables know a character by its id, not
    // by its row; the assistant's row is the keeper's own assistant.
    const auto& rows = m_game.Characters();
    if (n == cPlayer::kAssistantPortrait && m_user != nullptr && n < rows.size()) {
        const std::uint32_t own = m_user->GetAssistantInfo().char_id;
        for (const CharacterInfo& row : rows) {
            if (own != 0 && row.id == own) {
                return own;
            }
        }
    }
    return n < rows.size() ? rows[n].id : n;
}

cCharacterPortraits::~cCharacterPortraits() = default;

void cCharacterPortraits::DressEveryday(cCharacter& portrait, std::uint32_t charId) const
{
    // A figure drawn whole has no hair table; one put together from parts
    // would otherwise stand bald in its underwear until someone dresses it
    // (the keeper's own assistant is dressed again by the player model).
    const char16_t* hair = m_game.GetHairFileName(charId, 0);
    if (hair == nullptr || *hair == u'\0') {
        return;
    }
    cCharacterBody& body = portrait.Body();
    body.SetHairStyle(0);
    for (const std::uint32_t item : kEverydayOutfit) {
        CostumeItemInfo costume;
        if (m_game.GetCostumeItemInfo(item, costume)) {
            body.Equip(costume.costume_attribute, item, kNotInABag, kNotInABag, false);
        }
    }
    body.Redraw();
}

cCharacter* cCharacterPortraits::Portrait(std::uint32_t n) const
{
    return n < m_list.size() ? m_list[n].get() : nullptr;
}

bool cCharacterPortraits::Drawing(std::uint32_t n, PortraitDrawing& out) const
{
    cCharacter* portrait = Portrait(n);
    if (portrait == nullptr || !portrait->IsVisible() || !portrait->Body().IsCreated()) {
        return false;
    }
    out = {};
    out.body = &portrait->Body();
    const auto add = [](cSpeechBubble& bubble, std::vector<const cUIBoxWithFP*>& boxes) {
        boxes.insert(boxes.end(), bubble.Pieces().begin(), bubble.Pieces().end());
        boxes.push_back(&bubble.Label());
    };
    cSpeechBubble& upper = portrait->UpperBubble();
    cSpeechBubble& bar = portrait->TalkBar();
    add(upper, out.own);
    add(bar, out.own);
    out.own.push_back(&portrait->NamePlate());
    if (upper.IsVisible() && upper.GetTotalChars() > 0) {
        add(upper, out.speech);
    }
    if (portrait->IsTalkBarShown() && bar.GetTotalChars() > 0) {
        add(bar, out.speech);
    }
    for (const EmotionEntry& emotion : portrait->Emotions()) {
        out.faces.emplace_back(emotion.animation->GetX(), emotion.animation->GetY());
    }
    return true;
}

bool cCharacterPortraits::Show(std::uint32_t n)
{
    const char16_t* folder = FolderOf(n);
    // A row without a folder is a character not drawn yet.
    if (folder == nullptr || *folder == u'\0') {
        return false;
    }
    if (m_list.size() <= n) {
        m_list.resize(n + 1);
    }
    if (m_list[n] == nullptr) {
        auto portrait = std::make_unique<cCharacter>();
        // Her costumes are looked up in this keeper's own bag, or the client's.
        portrait->Body().SetDataSources(&m_game, m_user != nullptr ? m_user : &ClientPlayer());
        const std::u16string path = u"ResourceFiles/Character/" + std::u16string(folder);
        if (!portrait->Init(m_app, m_renderer, path.c_str(), IdOf(n))) {
            return false;
        }
        DressEveryday(*portrait, IdOf(n));
        // Left quarter of the screen, feet under the menu bar's strip.
        const LogicalSize& screen = LogicalScreenSize();
        const std::int32_t strip = m_topStrip ? m_topStrip() : 0;
        const std::int32_t x = std::int32_t(screen.width) / 4 - portrait->GetWidth() / 2;
        const std::int32_t y = std::min(strip - portrait->GetHeight() + 1192, 328);
        portrait->SetPosition(x, y);
        m_list[n] = std::move(portrait);
    }
    m_list[n]->SetEnable(true);
    m_list[n]->SetVisible(true);
    return true;
}

void cCharacterPortraits::Hide(std::uint32_t n)
{
    if (cCharacter* portrait = Portrait(n)) {
        portrait->SetVisible(false);
        portrait->SetEnable(false);
        portrait->UpperBubble().SetText(u"");
        // A hidden portrait cannot be clicked: a line left in its talk bar
        // would count as shown for good and hold its event.
        portrait->SetTalkBarText(u"");
    }
}

void cCharacterPortraits::Delete(std::uint32_t n)
{
    if (n < m_list.size()) {
        m_list[n].reset();
    }
}

bool cCharacterPortraits::Exists(std::uint32_t n) const
{
    return Portrait(n) != nullptr;
}

void cCharacterPortraits::SetDepth(std::uint32_t n, std::int32_t depth)
{
    if (cCharacter* portrait = Portrait(n)) {
        portrait->SetDepth(depth);
    }
}

void cCharacterPortraits::SetLineDepth(std::uint32_t n, std::int32_t depth)
{
    if (cCharacter* portrait = Portrait(n)) {
        portrait->UpperBubble().SetDepth(depth);
    }
}

bool cCharacterPortraits::SetLine(std::uint32_t n, const std::u16string& text)
{
    cCharacter* portrait = Portrait(n);
    if (portrait == nullptr) {
        return false;
    }
    // The upper bubble stays empty while the talk bar speaks.
    if (portrait->TalkBar().IsVisible()) {
        return portrait->UpperBubble().SetText(std::u16string_view());
    }
    // Its plate is one line high: a two-line text is drawn as one line
    // (Japanese sentences run on without a space).
    std::u16string line;
    for (const char16_t c : text) {
        if (c != u'\n') {
            line += c;
        } else if (!line.empty() && line.back() < u'\u3000') {
            line += u' ';
        }
    }
    return portrait->UpperBubble().SetText(line) && portrait->PlaceUpperBubble();
}

bool cCharacterPortraits::SetPosition(std::uint32_t n, std::int32_t x, std::int32_t y)
{
    cCharacter* portrait = Portrait(n);
    return portrait != nullptr && portrait->SetPosition(x, y);
}

std::int32_t cCharacterPortraits::GetHeight(std::uint32_t n) const
{
    const cCharacter* portrait = Portrait(n);
    return portrait != nullptr ? portrait->GetHeight() : 0;
}

std::int32_t cCharacterPortraits::GetWidth(std::uint32_t n) const
{
    const cCharacter* portrait = Portrait(n);
    return portrait != nullptr ? portrait->GetWidth() : 0;
}

bool cCharacterPortraits::Update()
{
    for (auto& portrait : m_list) {
        if (portrait != nullptr && !portrait->Update()) {
            return false;
        }
    }
    return true;
}

bool cCharacterPortraits::Render()
{
    bool talk = false;
    for (auto& portrait : m_list) {
        if (portrait != nullptr && !portrait->RenderFigure()) {
            return false;
        }
        talk = talk || (portrait != nullptr && portrait->IsTalkBarShown());
    }
    // A talk line and its speaker's name lie over every figure, whatever
    // the figures' depths.
    if (talk) {
        UiManager().BeginLayer();
    }
    for (auto& portrait : m_list) {
        if (portrait != nullptr && !portrait->RenderTalk()) {
            return false;
        }
    }
    return true;
}

void cCharacterPortraits::Dress(std::uint32_t n, const std::vector<CostumeSlot>& costumes, std::uint16_t hairId,
                                std::uint32_t hairColor)
{
    cCharacter* portrait = Portrait(n);
    if (portrait == nullptr) {
        return;
    }
    if (!costumes.empty()) {
        portrait->Body().SetEquipment(costumes);
    }
    portrait->Body().SetHairStyle(hairId);
    portrait->Body().SetHairColor(hairColor);
}

bool cCharacterPortraits::SetTalk(std::uint32_t n, const std::u16string& text)
{
    cCharacter* portrait = Portrait(n);
    if (portrait == nullptr) {
        return false;
    }
    portrait->UpperBubble().SetText(u"");
    return portrait->SetTalkBarText(text.c_str());
}

bool cCharacterPortraits::SetEmotion(std::uint32_t n, std::uint32_t emotion)
{
    cCharacter* portrait = Portrait(n);
    return portrait != nullptr && portrait->SetEmotion(emotion);
}

bool cCharacterPortraits::IsTalkShown(std::uint32_t n) const
{
    cCharacter* portrait = Portrait(n);
    return portrait != nullptr && portrait->TalkBar().IsVisible();
}

bool cCharacterPortraits::IsLineBeingWritten() const
{
    const auto writing = [](const cSpeechBubble& line) { return line.IsVisible() && !line.IsTypingDone(); };
    return std::any_of(m_list.begin(), m_list.end(), [&](const std::unique_ptr<cCharacter>& portrait) {
        return portrait != nullptr && portrait->IsVisible() &&
               (writing(portrait->UpperBubble()) || writing(portrait->TalkBar()));
    });
}

} // namespace Lumra
