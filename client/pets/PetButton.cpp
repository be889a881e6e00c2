#include "client/pets/PetButton.h"

#include "client/core/ScreenKit.h"
#include "client/pets/PetThumbnail.h"
#include "framework/SingleTone.h"
#include "ui/GageBox.h"
#include "ui/PageList.h"
#include "ui/UIManager.h"

namespace Lumra {

namespace {

struct GaugeImages {
    const char16_t* background;
    const char16_t* bar;
    const char16_t* growing;
    const char16_t* shrinking;
};

constexpr GaugeImages kHpGauge{
    u"ResourceFiles/Adventure/adv_deck_hp_bar_bg.lsf", u"ResourceFiles/Adventure/adv_deck_hp_bar_v1.lsf",
    u"ResourceFiles/Adventure/adv_deck_hp_bar_pos_v1.lsf", u"ResourceFiles/Adventure/adv_deck_hp_bar_neg_v1.lsf"};
constexpr GaugeImages kMpGauge{
    u"ResourceFiles/Adventure/adv_deck_mp_bar_bg.lsf", u"ResourceFiles/Adventure/adv_deck_mp_bar.lsf",
    u"ResourceFiles/Adventure/adv_deck_mp_bar_pos.lsf", u"ResourceFiles/Adventure/adv_deck_mp_bar_neg.lsf"};

std::int32_t Centred(std::int32_t origin, std::uint32_t outer, std::uint32_t inner)
{
    return origin + std::int32_t(outer) / 2 - std::int32_t(inner) / 2;
}

} // namespace

cPetButton::cPetButton() = default;

cPetButton::~cPetButton()
{
    cPetButton::Release();
}

bool cPetButton::Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height)
{
    if (!cStaticText::Create(renderer, width, height) || !InitSounds()) {
        return false;
    }
    m_disabledFrame = 6;
    if (!m_label.Create(renderer, width, height)) {
        return false;
    }
    m_label.SetTextOnly(true);
    return true;
}

bool cPetButton::Release()
{
    cStaticText::Release();
    ReleaseSounds();
    m_thumbnail.reset();
    m_label.Release();
    m_gauges.clear();
    m_icon.reset();
    m_retireMark.reset();
    return true;
}

void cPetButton::SetPetId(std::uint32_t petId)
{
    m_petId = petId;
    m_empty = petId == kNoPet;
    if (m_empty) {
        Clear();
    }
}

void cPetButton::Clear()
{
    m_petId = kNoPet;
    m_fromDna = false;
    m_thumbnail.reset();
    m_icon.reset();
    m_retireMark.reset();
    m_leader = false;
    EraseText();
    m_label.EraseText();
}

bool cPetButton::MakeThumbnail()
{
    m_thumbnail = std::make_unique<cPetThumbnail>();
    if (!m_thumbnail->Create(m_renderer, GetWidth(), GetHeight())) {
        return false;
    }
    m_thumbnail->SetClearColor(m_clear[0], m_clear[1], m_clear[2], m_clear[3]);
    m_thumbnail->SetRootScale(m_thumbScaleX, m_thumbScaleY);
    m_thumbnail->SetOffset(m_thumbOffsetX, std::int32_t(GetHeight()) / 2 + m_thumbOffsetY);
    m_thumbnail->SetDepth(m_depth);
    SetThumbnailSize(m_thumbWidth, m_thumbHeight);
    return true;
}

bool cPetButton::SetFromUserPet(std::uint32_t dragonId, std::int32_t mode)
{
    m_thumbnail.reset();
    if (m_empty) {
        return true;
    }
    // Filling with no dragon empties the slot and stops: a picture of
    // nothing would mark the slot taken again.
    if (dragonId == kNoPet) {
        SetPetId(kNoPet);
        return true;
    }
    m_petId = dragonId;
    m_fromDna = false;
    if (!MakeThumbnail() || !m_thumbnail->SetFromUserPet(dragonId, mode)) {
        return false;
    }
    m_attribute = m_thumbnail->GetAttribute();
    m_empty = false;
    m_own = true;
    return true;
}

bool cPetButton::SetFromDna(std::uint32_t petKey, const DnaRecord* record, std::uint16_t petType, std::int32_t mode)
{
    m_thumbnail.reset();
    if (m_empty) {
        return true;
    }
    if (!MakeThumbnail() || !m_thumbnail->SetFromDna(petKey, record, petType, mode)) {
        return false;
    }
    m_fromDna = true;
    m_dnaKey = petKey;
    m_dna = *record;
    m_dnaType = petType;
    m_attribute = m_thumbnail->GetAttribute();
    m_empty = false;
    m_own = false;
    return true;
}

void cPetButton::SetThumbnailSize(std::int32_t width, std::int32_t height)
{
    m_thumbWidth = width;
    m_thumbHeight = height;
    if (m_thumbnail != nullptr) {
        m_thumbnail->SetSize(std::uint32_t(std::max(width, 1)), std::uint32_t(std::max(height, 1)));
        Replace();
    }
}

void cPetButton::SetThumbnailOffset(std::int32_t x, std::int32_t y)
{
    m_thumbOffsetX = x;
    m_thumbOffsetY = y;
    Replace();
}

bool cPetButton::MirrorThumbnail()
{
    return m_thumbnail == nullptr || m_thumbnail->FlipHorizontal();
}

bool cPetButton::SetIcon(std::u16string_view sprite)
{
    m_icon = std::make_unique<cImageBox>();
    const bool ok = m_icon->Create(m_renderer, 1, 1) && m_icon->SetImageFile(0, sprite);
    m_icon->SetDepth(m_depth);
    Replace();
    return ok;
}

bool cPetButton::ShowRetireMark()
{
    m_retireMark = std::make_unique<cImageBox>();
    const bool ok = m_retireMark->Create(m_renderer, 1, 1) && m_retireMark->SetImageFile(0, kRetireMarkImage);
    m_retireMark->SetDepth(m_depth);
    Replace();
    m_retireMark->SetEnable(false);
    m_retireMark->SetVisible(false);
    return ok;
}

bool cPetButton::CreateStatusBars()
{
    m_gauges.clear();
    bool ok = true;
    for (const GaugeImages* images : {&kHpGauge, &kMpGauge}) {
        auto gauge = std::make_unique<cGageBox>();
        if (!gauge->Create(m_renderer, 1, 1, nullptr, 0)) {
            return false;
        }
        gauge->SetBackgroundFirst(true);
        if (images == &kHpGauge) {
            // The HP background is the gauge's whole back, shown in white.
            ok = ok && gauge->SetBgMiddleImage(images->background, 0);
            gauge->BgMiddle().SetVisible(true);
            gauge->BgMiddle().SetColor(0xFFFFFFFFu);
        } else {
            ok = ok && gauge->SetBgMiddleImage(images->background, 0);
        }
        ok = ok && gauge->SetMainMiddleImage(images->bar, 0) && gauge->SetIncreaseImage(images->growing) &&
             gauge->SetDecreaseImage(images->shrinking);
        gauge->SetDepth(m_depth);
        m_gauges.push_back(std::move(gauge));
        if (!ok) {
            break;
        }
    }
    Replace();
    return ok;
}

bool cPetButton::SetLabelText(std::int32_t x, std::int32_t y, std::u16string_view text, std::uint32_t colour,
                              bool replace)
{
    return m_label.DrawTextW(x, y, text, colour, replace, true);
}

bool cPetButton::OnNotify(std::uint32_t code)
{
    if (code == kPageItemShown) {
        if (!m_empty && m_thumbnail == nullptr) {
            return m_fromDna ? SetFromDna(m_dnaKey, &m_dna, m_dnaType, 0) : SetFromUserPet(m_petId, 0);
        }
    } else if (code == kPageItemHidden) {
        m_icon.reset();
        m_thumbnail.reset();
    }
    return true;
}

bool cPetButton::ProcessInput(const UIInputEvent* events, int count)
{
    if (!IsEnable() || m_placeOnly) {
        return true;
    }
    cButton::ProcessInput(events, count);
    if (m_state == kControlSelected) {
        Select(true);
    }
    for (const auto& gauge : m_gauges) {
        if (!gauge->ProcessInput(events, count)) {
            return false;
        }
    }
    if (m_icon != nullptr && !m_icon->ProcessInput(events, count)) {
        return false;
    }
    if (m_retireMark != nullptr && !m_retireMark->ProcessInput(events, count)) {
        return false;
    }
    if (m_thumbnail != nullptr && !m_thumbnail->ProcessInput(events, count)) {
        return false;
    }
    return m_label.ProcessInput(events, count);
}

bool cPetButton::Render()
{
    if (!IsVisible()) {
        return true;
    }
    cUIManager* ui = &UiManager();
    if (m_thumbUnder != 0 && m_thumbnail != nullptr) {
        ui->AddToQueue(m_thumbnail.get());
    }
    ui->AddToQueue(this);
    if (m_thumbUnder == 0 && m_thumbnail != nullptr) {
        ui->AddToQueue(m_thumbnail.get());
    }
    ui->AddToQueue(&m_label);
    for (const auto& gauge : m_gauges) {
        if (!gauge->Render()) {
            return false;
        }
    }
    if (m_retireMark != nullptr && !m_retireMark->Render()) {
        return false;
    }
    return m_icon == nullptr || m_icon->Render();
}

bool cPetButton::SetPosition(std::int32_t x, std::int32_t y)
{
    if (!cStaticText::SetPosition(x, y)) {
        return false;
    }
    m_label.SetPosition(x, y);
    if (m_icon != nullptr) {
        m_icon->SetPosition(x, y);
    }
    if (m_thumbnail != nullptr) {
        m_thumbnail->SetPosition(Centred(x, GetWidth(), m_thumbnail->GetWidth()),
                                 Centred(y, GetHeight(), m_thumbnail->GetHeight()));
    }
    if (m_retireMark != nullptr) {
        m_retireMark->SetPosition(Centred(x, GetWidth(), m_retireMark->GetWidth()),
                                  Centred(y, GetHeight(), m_retireMark->GetHeight()));
    }
    std::int32_t top = y + std::int32_t(GetHeight()) + 1;
    for (const auto& gauge : m_gauges) {
        gauge->SetPosition(x, top);
        top += std::int32_t(gauge->GetHeight());
    }
    return true;
}

bool cPetButton::SetSize(std::uint32_t width, std::uint32_t height)
{
    // The images are drawn at the box's size, so they follow it.
    if (!cStaticText::SetSize(width, height)) {
        return false;
    }
    if (m_label.IsCreated()) {
        m_label.SetSize(width, height);
    }
    return Replace();
}

bool cPetButton::SetEnable(bool enabled)
{
    if (enabled != IsEnable()) {
        SetImageFrame(enabled ? m_normalFrame : m_disabledFrame, false);
        cImageBox::SetEnable(enabled);
        SetState(kControlNormal);
    }
    return m_thumbnail == nullptr || m_thumbnail->SetEnable(enabled);
}

void cPetButton::SetDepth(std::int32_t depth)
{
    cStaticText::SetDepth(depth);
    if (m_thumbnail != nullptr) {
        m_thumbnail->SetDepth(depth);
    }
    if (m_icon != nullptr) {
        m_icon->SetDepth(depth);
    }
    if (m_retireMark != nullptr) {
        m_retireMark->SetDepth(depth);
    }
    m_label.SetDepth(depth);
    for (const auto& gauge : m_gauges) {
        gauge->SetDepth(depth);
    }
}

} // namespace Lumra
