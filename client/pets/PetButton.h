#pragma once

#include "gamedata/DnaRecord.h"
#include "ui/Button.h"
#include "ui/StaticText.h"
#include "ui/UIShader.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Lumra {

class cGageBox;
class cPetThumbnail;
struct DnaRecord;

constexpr std::uint32_t kNoPet = 0xFFFFFFFFu;
constexpr char16_t kRetireMarkImage[] = u"ResourceFiles/Battle/battle_retire1.lsf";

// The part of a card its captions leave for the dragon: cut from `area`
// above, below or beside each caption it meets (beside it only while three
// quarters of the area's width are left), whichever leaves the room a dragon of
// `dragonWidth` x `dragonHeight` is drawn largest in. Rects are in the
// card's pixels, right and bottom exclusive.
UIBounds PetPictureWindow(const UIBounds& area, const std::vector<UIBounds>& captions, std::int32_t dragonWidth,
                          std::int32_t dragonHeight);

// One pet slot of a list, habitat or deck: the dragon's picture centred on a
// radio button, a label canvas over it, an optional icon and retire mark,
// and optional HP and MP gauges stacked under it. The picture is made
// lazily when the page list shows the button.
class cPetButton : public cRadioBox {
public:
    cPetButton();
    ~cPetButton() override;

    bool Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height) override;
    bool ProcessInput(const UIInputEvent* events, int count) override;
    bool Render() override;
    bool Release() override;
    bool SetPosition(std::int32_t x, std::int32_t y) override;
    bool SetSize(std::uint32_t width, std::uint32_t height) override;
    // The button alone: gauges below it are not counted.
    std::uint32_t GetHeight() const override { return m_height; }
    bool SetEnable(bool enabled) override;
    void SetDepth(std::int32_t depth) override;
    bool OnNotify(std::uint32_t code) override;

    void SetPetId(std::uint32_t petId);
    bool SetFromUserPet(std::uint32_t dragonId, std::int32_t mode);
    bool SetFromDna(std::uint32_t petKey, const DnaRecord* record, std::uint16_t petType, std::int32_t mode);
    void Clear();
    void SetThumbnailSize(std::int32_t width, std::int32_t height);
    void SetThumbnailOffset(std::int32_t x, std::int32_t y);
    void SetThumbnailScale(float sx, float sy)
    {
        m_thumbScaleX = sx;
        m_thumbScaleY = sy;
    }
    void SetThumbnailClearColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
    {
        m_clear[0] = r;
        m_clear[1] = g;
        m_clear[2] = b;
        m_clear[3] = a;
    }
    // Whether the dragon stands on an opaque dark ground of its own (the
    // party card's grey), which the name at the card's foot is written on.
    bool OnDarkGround() const
    {
        return m_clear[3] == 0xFF && m_clear[0] < 0x80 && m_clear[1] < 0x80 && m_clear[2] < 0x80;
    }
    void SetThumbnailUnder(bool under) { m_thumbUnder = under ? 1 : 0; }
    bool SetIcon(std::u16string_view sprite);
    bool ShowRetireMark();
    bool CreateStatusBars();
    bool SetLabelText(std::int32_t x, std::int32_t y, std::u16string_view text, std::uint32_t colour, bool replace);
    // Erases the label's text and the room its captions kept.
    bool EraseLabel();
    // The dragon is drawn only where the label's captions leave room: in the
    // part of the card they leave (PetPictureWindow), made smaller where it
    // would not fit, so no caption is written across it. A caption drawn
    // after the picture was made has it made again for the room left.
    void SetPictureClearOfCaptions(bool clear);
    // How far inside the picture's area the dragon keeps: past a frame
    // drawn over the picture's edge.
    void SetPictureInset(std::int32_t inset) { m_pictureInset = inset; }
    bool PictureClearOfCaptions() const { return m_clearOfCaptions; }
    // Captions drawn while the picture is held move it once, when the last
    // hold ends, not once a caption.
    bool HoldPicture(bool hold);
    // A text over the picture's room (a hint) is drawn on a plate of its
    // own: the plate hides the dragon under it. Width 0 takes the plate away.
    bool SetLabelPlate(std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height, std::uint32_t argb);
    const cUIBoxWithShader* LabelPlate() const { return m_plate.get(); }
    // Where the picture is drawn, in the card's pixels (right and bottom
    // exclusive): the centred thumbnail area, or the captions' window.
    UIBounds PictureWindow() const;
    // Mirrors the picture left to right (deck slots face the other way).
    bool MirrorThumbnail();

    std::uint32_t GetPetId() const { return m_petId; }
    std::uint32_t GetAttribute() const { return m_attribute; }
    void SetAttribute(std::uint32_t attribute) { m_attribute = attribute; }
    cPetThumbnail* Thumbnail() const { return m_thumbnail.get(); }
    // The genome a genome-made picture shows; null for a keeper's own dragon.
    const DnaRecord* ShownGenome() const { return m_fromDna ? &m_dna : nullptr; }
    cImageBox* Icon() const { return m_icon.get(); }
    cImageBox* RetireMark() const { return m_retireMark.get(); }
    cStaticText& Label() { return m_label; }
    const cStaticText& Label() const { return m_label; }
    const std::vector<std::unique_ptr<cGageBox>>& Gauges() const { return m_gauges; }
    std::int32_t ThumbnailWidth() const { return m_thumbWidth; }
    std::int32_t ThumbnailHeight() const { return m_thumbHeight; }
    std::int32_t ThumbnailOffsetX() const { return m_thumbOffsetX; }
    std::int32_t ThumbnailOffsetY() const { return m_thumbOffsetY; }

    // Set by the owning view: a place without a dragon, a dragon of the
    // player's own (not a record of someone else's or of the book), and the
    // deck's leader.
    bool IsEmpty() const { return m_empty; }
    void SetEmpty(bool empty) { m_empty = empty; }
    bool IsOwn() const { return m_own; }
    void SetOwn(bool own) { m_own = own; }
    bool IsLeader() const { return m_leader; }
    void SetLeader(bool leader) { m_leader = leader; }
    // Shown as a place, not a control: drawn as it is, it takes no press.
    bool IsPlaceOnly() const { return m_placeOnly; }
    void SetPlaceOnly(bool place) { m_placeOnly = place; }

private:
    bool Replace() { return SetPosition(GetX(), GetY()); }
    bool MakeThumbnail();
    // Makes the picture again when the captions' window moved since it was made.
    bool FollowCaptions();
    // Where the caption just drawn in `line` put its ink, in the card's pixels.
    UIBounds CaptionInk(const UIBounds& line) const;

    std::uint32_t m_petId = kNoPet;
    bool m_empty = true;
    bool m_own = true;
    bool m_placeOnly = false;
    bool m_leader = false;
    std::uint32_t m_attribute = 0;
    std::unique_ptr<cPetThumbnail> m_thumbnail;
    std::unique_ptr<cImageBox> m_icon;
    std::unique_ptr<cImageBox> m_retireMark;
    cStaticText m_label;
    std::int32_t m_thumbUnder = 0;
    std::int32_t m_thumbWidth = 64, m_thumbHeight = 64;
    float m_thumbScaleX = 1.0f, m_thumbScaleY = 1.0f;
    std::int32_t m_thumbOffsetX = 0, m_thumbOffsetY = 0;
    std::vector<std::unique_ptr<cGageBox>> m_gauges;
    std::uint8_t m_clear[4] = {0, 0, 0, 0};
    bool m_clearOfCaptions = false;
    std::int32_t m_pictureInset = 3;
    std::int32_t m_pictureHolds = 0;
    // Each caption's box as drawn, in the card's pixels.
    std::vector<UIBounds> m_captions;
    // The window the current picture was made for.
    UIBounds m_madeWindow{0, 0, 0, 0};
    std::int32_t m_mode = 0;
    bool m_mirror = false;
    bool m_thumbMirrored = false;
    std::unique_ptr<cUIBoxWithShader> m_plate;
    std::int32_t m_plateX = 0, m_plateY = 0;
    // What a genome-made picture was made from, so that showing the button
    // again draws the same dragon rather than a player's dragon of that id.
    bool m_fromDna = false;
    std::uint32_t m_dnaKey = 0;
    DnaRecord m_dna;
    std::uint16_t m_dnaType = 0;
};

} // namespace Lumra
