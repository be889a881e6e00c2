/*
 * Extends the multi-select button with dragon pictures and images that it owns and that follow it.
 * Adding a part stores its offset and then sets the button's position again, which places all
 * parts in one go. Input, rendering and drawing go to the button first, then to the thumbnails,
 * then to the images, and end at the first failure. Pictures and images are handled while hidden
 * only for input.
 */
#include "client/pets/MultiSelectPetButton.h"

#include "client/pets/PetThumbnail.h"
#include "ui/ImageBox.h"

namespace Lumra {
namespace {

// `step` on every thumbnail, then every picture, until one fails.
template <typename Step> bool EachPetButtonPart(const cMultiSelectButtonWithPetThumbnail& button, Step step)
{
    // The order is also the drawing order: images come second and so lie above the pictures.
    for (const auto& entry : button.Thumbnails()) {
        if (!step(*entry.thumbnail)) {
            return false;
        }
    }
    for (const auto& entry : button.Images()) {
        if (!step(*entry.image)) {
            return false;
        }
    }
    return true;
}

// After the button itself (`own`, false when it failed): its parts, while it shows.
template <typename Step> bool ShownPetButtonParts(const cMultiSelectButtonWithPetThumbnail& button, bool own, Step step)
{
    if (!own) {
        return false;
    }
    // A hidden button counts as success, since leaving out its parts is no failure.
    return !button.IsVisible() || EachPetButtonPart(button, step);
}

} // namespace

// Defined here, where the thumbnail and image types are complete; the header only declares them,
// and unique_ptr needs the full type to delete.
cMultiSelectButtonWithPetThumbnail::cMultiSelectButtonWithPetThumbnail() = default;

cMultiSelectButtonWithPetThumbnail::~cMultiSelectButtonWithPetThumbnail()
{
    m_thumbnails.clear();
    m_imageEntries.clear();
}

bool cMultiSelectButtonWithPetThumbnail::AddPetThumbnail(std::int32_t width, std::int32_t height, Point root,
                                                         Scale scale, std::int32_t* index, const DnaRecord* record,
                                                         std::uint16_t petType, std::uint32_t clear, std::uint8_t fit)
{
    // The reference holds only until the next emplace_back on this list.
    ThumbnailEntry& entry = m_thumbnails.emplace_back();
    entry.rootX = root.x;
    entry.rootY = root.y;
    entry.scaleX = scale.x;
    entry.scaleY = scale.y;
    entry.thumbnail = std::make_unique<cPetThumbnail>();
    cPetThumbnail& thumbnail = *entry.thumbnail;
    if (!thumbnail.Create(m_renderer, std::uint32_t(std::max(width, 1)), std::uint32_t(std::max(height, 1)))) {
        return false;
    }
    // The colour is taken apart into red, green, blue, alpha: 0x80102030 passes 0x10, 0x20, 0x30,
    // 0x80.
    thumbnail.SetClearColor(std::uint8_t(clear >> 16), std::uint8_t(clear >> 8), std::uint8_t(clear),
                            std::uint8_t(clear >> 24));
    thumbnail.SetOffset(root.x, root.y);
    thumbnail.SetRootScale(scale.x, scale.y);
    thumbnail.SetFit(fit);
    thumbnail.SetDepth(GetDepth());
    if (!thumbnail.SetFromDna(0, record, petType, 0)) {
        return false;
    }
    // Written only when all went well; it is the number SetThumbnailOffset takes.
    if (index != nullptr) {
        *index = std::int32_t(m_thumbnails.size()) - 1;
    }
    return Replace();
}

bool cMultiSelectButtonWithPetThumbnail::SetThumbnailOffset(std::int32_t index, std::int32_t x, std::int32_t y)
{
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    if (index < 0 || std::size_t(index) >= m_thumbnails.size()) {
        return false;
    }
    m_thumbnails[std::size_t(index)].offsetX = x;
    m_thumbnails[std::size_t(index)].offsetY = y;
    return Replace();
}

bool cMultiSelectButtonWithPetThumbnail::AddImage(const char16_t* sprite, Point offset)
{
    if (sprite == nullptr) {
        return false;
    }
    ImageEntry& entry = m_imageEntries.emplace_back();
    entry.image = std::make_unique<cImageBox>();
    // The result is kept for the end, so offset, depth and place are set even when the sprite
    // fails.
    const bool ok = entry.image->Create(m_renderer, 1, 1) && entry.image->SetImageFile(0, sprite);
    entry.offsetX = offset.x;
    entry.offsetY = offset.y;
    entry.above = 1;
    entry.image->SetDepth(GetDepth());
    Replace();
    return ok;
}

bool cMultiSelectButtonWithPetThumbnail::ProcessInput(const UIInputEvent* events, int count)
{
    return cMultiSelectButton::ProcessInput(events, count) &&
           EachPetButtonPart(*this, [&](auto& part) { return part.ProcessInput(events, count); });
}

bool cMultiSelectButtonWithPetThumbnail::Render()
{
    return ShownPetButtonParts(*this, cMultiSelectButton::Render(), [](auto& part) { return part.Render(); });
}

bool cMultiSelectButtonWithPetThumbnail::Draw()
{
    return ShownPetButtonParts(*this, cMultiSelectButton::Draw(), [](auto& part) { return part.Draw(); });
}

bool cMultiSelectButtonWithPetThumbnail::SetPosition(std::int32_t x, std::int32_t y)
{
    // The button moves first; if it refuses, the parts stay with it at the old place.
    if (!cMultiSelectButton::SetPosition(x, y)) {
        return false;
    }
    for (const ThumbnailEntry& entry : m_thumbnails) {
        entry.thumbnail->SetPosition(x + entry.offsetX, y + entry.offsetY);
    }
    for (const ImageEntry& entry : m_imageEntries) {
        entry.image->SetPosition(x + entry.offsetX, y + entry.offsetY);
    }
    return true;
}

bool cMultiSelectButtonWithPetThumbnail::Release()
{
    // The parts go even when the button's own release fails, and thumbnail indices handed out
    // before are void from here on.
    const bool ok = cMultiSelectButton::Release();
    m_thumbnails.clear();
    m_imageEntries.clear();
    return ok;
}

} // namespace Lumra
