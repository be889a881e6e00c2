#pragma once

#include "gamedata/CharacterRecords.h"
#include "ui/ImageBox.h"
#include "ui/MultiImageBox.h"
#include "ui/ScreenBox.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cCommonUserData;
class cGameManager;

// The costume layer of body-part flags other than bit 0 (layer 0): 2 or 4
// (2 first) give 1 or 2, 8 or 16 give 3 or 4, 32 or 64 give 5 or 6, 128 or
// 256 give 7 or 8; anything else has none.
bool GetCostumeSlot(std::uint32_t flags, std::size_t& layer);

// One character's figure composed once into its own texture: the bare body,
// nine costume layers (a worn costume item or the character's underwear for
// that layer) and the hair on top. Every dressing operation ends in one
// redraw; the window shows the composition until the next one.
class cCharacterBody : public cWindow {
public:
    static constexpr std::size_t kLayers = 9;

    cCharacterBody();
    ~cCharacterBody() override;

    bool Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height) override;
    bool ProcessInput(const UIInputEvent* events, int count) override;
    bool Release() override;
    // Composes the layers into the window's texture.
    bool RenderContent() override;
    bool DrawContent() override;
    bool Redraw() { return RenderContent(); }
    bool DrawLayers() { return DrawContent(); }

    // The game data and the inventory that dyed items are looked up in, set
    // by whoever makes the body. Without game data nothing can be worn (the
    // body shows only its underwear); without an inventory no dye is found.
    void SetDataSources(const cGameManager* game, const cCommonUserData* user);
    bool HasDataSources() const { return m_game != nullptr && m_user != nullptr; }
    // Another character's wardrobe: its dyes are in that character's bag,
    // not in the one looked up, so dyed items show their own colours.
    void SetForeignWardrobe(bool foreign) { m_foreign = foreign; }
    bool IsForeignWardrobe() const { return m_foreign; }

    bool LoadBody(cRenderer* renderer, const char16_t* path, std::uint32_t characterId);
    bool SetUnderwear(std::uint32_t flags, const char16_t* path);
    bool ApplyUnderwear();
    bool CanEquip(std::uint32_t flags) const;
    bool IsEquipped(std::uint32_t flag, std::uint32_t itemId, std::uint32_t slotIdx, std::uint32_t invenIdx) const;
    // The bag's stack is worn: on its costume's parts (none for what is not
    // a costume), from its place.
    bool WearsStack(const InvenSlot& slot) const;
    bool Equip(std::uint32_t flag, std::uint32_t itemId, std::uint32_t slotIdx, std::uint32_t invenIdx, bool redraw);
    bool Unequip(std::uint32_t flag, bool redraw);
    // Exactly nine entries, layer order; only item ids and positions of the
    // worn ones are used.
    bool SetEquipment(const std::vector<CostumeSlot>& list);
    bool GetEquipment(std::vector<CostumeSlot>& out) const;
    bool SetHairStyle(std::uint16_t hairId);
    bool SetHairColor(std::uint32_t dye);

    std::uint32_t GetCharacterId() const { return m_characterId; }
    std::uint16_t GetHairStyle() const { return m_hairStyle; }
    const CostumeSlot& Slot(std::size_t layer) const { return m_slots[layer]; }
    bool IsUnderwearShown(std::size_t layer) const { return m_underwearShown[layer]; }
    const std::u16string& UnderwearName(std::size_t layer) const { return m_underwear[layer]; }
    const cMultiImageBox& LayerImage(std::size_t layer) const { return m_layers[layer]; }
    const cMultiImageBox* HairImage() const { return m_hair.get(); }
    const cImageBox& BodyImage() const { return m_body; }

private:
    static bool LayerOf(std::uint32_t flag, std::size_t& layer);
    bool LoadLayout(std::size_t layer, const std::u16string& path);
    bool ShowUnderwear(std::size_t layer);
    void ClearLayer(std::size_t layer);
    void PlaceLayers();
    void PlaceHair();
    bool IsShown(std::size_t layer) const { return m_slots[layer].is_equip != 0 || m_underwearShown[layer]; }

    cImageBox m_body;
    std::array<std::u16string, kLayers> m_underwear;
    std::array<CostumeSlot, kLayers> m_slots{};
    std::array<bool, kLayers> m_underwearShown{};
    std::array<cMultiImageBox, kLayers> m_layers;
    std::unique_ptr<cMultiImageBox> m_hair;
    std::uint32_t m_characterId = 0;
    std::uint16_t m_hairStyle = 0;
    const cGameManager* m_game = nullptr;
    const cCommonUserData* m_user = nullptr;
    bool m_foreign = false;
};

} // namespace Lumra
