#pragma once

#include "ui/MultiSelectButton.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Lumra {

class cImageBox;
class cPetThumbnail;
struct DnaRecord;

// A multi-select button carrying any number of dragon pictures made from
// genome records at chosen offsets, and images drawn above them.
class cMultiSelectButtonWithPetThumbnail : public cMultiSelectButton {
public:
    struct Point {
        std::int32_t x = 0, y = 0;
    };
    struct Scale {
        float x = 1.0f, y = 1.0f;
    };
    struct ThumbnailEntry {
        std::unique_ptr<cPetThumbnail> thumbnail;
        std::int32_t offsetX = 0, offsetY = 0;
        std::int32_t rootX = 0, rootY = 0;
        float scaleX = 1.0f, scaleY = 1.0f;
    };
    struct ImageEntry {
        std::int32_t offsetX = 0, offsetY = 0;
        std::unique_ptr<cImageBox> image;
        std::uint8_t above = 1;
    };

    cMultiSelectButtonWithPetThumbnail();
    ~cMultiSelectButtonWithPetThumbnail() override;

    bool ProcessInput(const UIInputEvent* events, int count) override;
    bool Render() override;
    bool Release() override;
    bool Draw() override;
    bool SetPosition(std::int32_t x, std::int32_t y) override;

    // clear: 0xAARRGGBB background of the picture; fit: non-zero, the
    // dragon stands whole this many pixels inside it (PetThumbnailLook::fit).
    bool AddPetThumbnail(std::int32_t width, std::int32_t height, Point root, Scale scale, std::int32_t* index,
                         const DnaRecord* record, std::uint16_t petType, std::uint32_t clear, std::uint8_t fit = 0);
    bool SetThumbnailOffset(std::int32_t index, std::int32_t x, std::int32_t y);
    bool AddImage(const char16_t* sprite, Point offset);

    const std::vector<ThumbnailEntry>& Thumbnails() const { return m_thumbnails; }
    const std::vector<ImageEntry>& Images() const { return m_imageEntries; }

private:
    bool Replace() { return SetPosition(GetX(), GetY()); }

    std::vector<ThumbnailEntry> m_thumbnails;
    std::vector<ImageEntry> m_imageEntries;
};

} // namespace Lumra
