#include "GameDataFixture.h"

#include "client/social/CharacterBody.h"
#include "client/core/Player.h"

#include <optional>
#include <vector>

namespace Lumra::SocialTest {
namespace {

constexpr char16_t kFigure[] = u"ResourceFiles/Character/Common/assistant_body.lsf";
constexpr char16_t kTop[] = u"ResourceFiles/Character/Common/underwear_top.xml";
constexpr char16_t kBottom[] = u"ResourceFiles/Character/Common/underwear_bottom.xml";
// Costume items of the shipped tables and their layout colours.
constexpr std::uint32_t kTunic = 14, kTrousers = 15, kBoots = 16, kCap = 17, kDress = 24, kCoat = 25;
constexpr std::uint32_t kNavy = 0xFF3F5584u, kTrouserBrown = 0xFF8C6446u, kBootLeather = 0xFF8C5634u,
                        kChestnut = 0xFF8A4F2Du;

TEST(CostumeSlotTest, FlagsMapToLayersPairByPair)
{
    const struct {
        std::uint32_t flags;
        std::optional<std::size_t> layer;
    } cases[] = {{1, std::nullopt},
                 {2, 1},
                 {4, 2},
                 {6, 1},
                 {8, 3},
                 {16, 4},
                 {24, 3},
                 {32, 5},
                 {64, 6},
                 {128, 7},
                 {256, 8},
                 {384, 7},
                 {512, std::nullopt},
                 {0, std::nullopt}};
    for (const auto& c : cases) {
        std::size_t layer = 99;
        EXPECT_EQ(GetCostumeSlot(c.flags, layer), c.layer.has_value()) << c.flags;
        if (c.layer) {
            EXPECT_EQ(layer, *c.layer) << c.flags;
        }
    }
}

class CharacterBodyTest : public GameDataFixture {
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        PlayerInfo info = OnePageBag();
        info.inventory[3] = InvenSlot{kTunic, 1, 1, 0xFF4B9EC2u, 0, 3};
        info.inventory[4] = InvenSlot{kTrousers, 1, 1, 0, 0, 4};
        ASSERT_TRUE(user.SetPlayerInfo(info));
        body.SetDataSources(game, &user);
    }
    // Lina's figure in her default underwear.
    void Dress()
    {
        ASSERT_TRUE(body.LoadBody(&renderer, kFigure, 1));
        ASSERT_TRUE(body.SetUnderwear(1, kTop));
        ASSERT_TRUE(body.SetUnderwear(2, kBottom));
        ASSERT_TRUE(body.ApplyUnderwear());
    }
    // The colours of the quads one composition draws, in drawing order.
    std::vector<std::uint32_t> Composed()
    {
        renderer.draws.clear();
        EXPECT_TRUE(body.Redraw());
        std::vector<std::uint32_t> colours;
        for (const auto& d : renderer.draws) {
            colours.push_back(d.vertices[0].color);
        }
        return colours;
    }
    bool Worn(std::size_t layer) const { return body.Slot(layer).is_equip != 0; }

    cPlayer user;
    cCharacterBody body;
};

TEST_F(CharacterBodyTest, LoadsTheFigureAndItsUnderwear)
{
    Dress();
    EXPECT_EQ(body.GetWidth(), 240u);
    EXPECT_EQ(body.GetHeight(), 520u);
    EXPECT_EQ(body.GetDepth(), 1);
    EXPECT_EQ(body.BodyImage().GetDepth(), 1);
    EXPECT_EQ(body.GetCharacterId(), 1u);
    for (std::size_t layer = 0; layer < cCharacterBody::kLayers; ++layer) {
        EXPECT_EQ(body.IsUnderwearShown(layer), layer < 2) << layer;
        EXPECT_FALSE(Worn(layer));
        // A layer without underwear and without item draws nothing.
        EXPECT_EQ(body.LayerImage(layer).Layers().empty(), layer >= 2) << layer;
    }
    EXPECT_FALSE(body.SetUnderwear(1, nullptr));
    EXPECT_FALSE(body.SetUnderwear(512, kTop));
    EXPECT_FALSE(body.SetUnderwear(4, u""));
    EXPECT_TRUE(body.UnderwearName(2).empty());
    // Figure, then the two underwear layers.
    EXPECT_EQ(Composed().size(), 3u);
    EXPECT_FALSE(body.LoadBody(&renderer, u"ResourceFiles/Character/Common/none.lsf", 1));
}

TEST_F(CharacterBodyTest, LayersComposeByDepthWithCostumesAndHair)
{
    Dress();
    ASSERT_TRUE(body.Equip(1, kTunic, 0, 9, false));
    ASSERT_TRUE(body.Equip(2, kTrousers, 0, 4, false));
    ASSERT_TRUE(body.Equip(16, kBoots, 0, 5, false));
    ASSERT_TRUE(body.SetHairStyle(0));
    EXPECT_FALSE(body.IsUnderwearShown(0));
    // Back hair, figure, boots, trousers, tunic and belt, front hair: the
    // layouts' priorities, ties in layer order.
    const std::vector<std::uint32_t> expected = {kChestnut, 0xFFFFFFFFu, kBootLeather, kTrouserBrown,
                                                 kNavy,     0xFFFFFFFFu, kChestnut};
    EXPECT_EQ(Composed(), expected);
    // The hair takes a dye, and its layout colour back for "none".
    ASSERT_TRUE(body.SetHairColor(0xFFE0BB86u));
    EXPECT_EQ(Composed().front(), 0xFFE0BB86u);
    ASSERT_TRUE(body.SetHairColor(cMultiImageBox::kNoColorVariant));
    EXPECT_EQ(Composed().front(), kChestnut);
    // A new style keeps the dye; its offset comes from the table.
    ASSERT_TRUE(body.SetHairColor(0xFF1E1C1Eu));
    ASSERT_TRUE(body.SetHairStyle(3));
    EXPECT_EQ(body.GetHairStyle(), 3);
    EXPECT_EQ(body.HairImage()->GetColorVariant(), 0xFF1E1C1Eu);
    EXPECT_EQ(body.HairImage()->Layers().front().box->GetY(), -4);
    // The composition goes into the window's own target, cleared transparent,
    // and the shared queue is left as it was.
    EXPECT_EQ(renderer.clearColors.back(), 0u);
    EXPECT_TRUE(cSingleTone<cUIManager>::GetInstance()->Queue().empty());
    // The screen texture the UI effect reads is given back too.
    EXPECT_EQ(GetUIShaderManager()->GetScreenTexture(), nullptr);
}

TEST_F(CharacterBodyTest, DyedItemsTakeTheirInventoryColour)
{
    Dress();
    ASSERT_TRUE(body.Equip(1, kTunic, 0, 3, true));
    EXPECT_EQ(body.LayerImage(0).GetColorVariant(), 0xFF4B9EC2u);
    EXPECT_EQ(body.LayerImage(0).Layers().front().box->GetColor(), 0xFF4B9EC2u);
    // Never dyed (colour 0) or not in the inventory at that place: the layout's colour.
    ASSERT_TRUE(body.Equip(2, kTrousers, 0, 4, true));
    EXPECT_EQ(body.LayerImage(1).Layers().front().box->GetColor(), kTrouserBrown);
    ASSERT_TRUE(body.Equip(1, kTunic, 0, 7, true));
    EXPECT_EQ(body.LayerImage(0).GetColorVariant(), cMultiImageBox::kNoColorVariant);
    EXPECT_EQ(body.LayerImage(0).Layers().front().box->GetColor(), kNavy);
}

// Another keeper's costume at a bag place where we hold a dyed one of the
// same kind is not ours: it shows its own colour, not our dye.
TEST_F(CharacterBodyTest, AForeignWardrobeTakesNoDyeFromOurBag)
{
    Dress();
    body.SetForeignWardrobe(true);
    ASSERT_TRUE(body.Equip(1, kTunic, 0, 3, true));
    EXPECT_EQ(body.LayerImage(0).GetColorVariant(), cMultiImageBox::kNoColorVariant);
    EXPECT_EQ(body.LayerImage(0).Layers().front().box->GetColor(), kNavy);
    body.SetForeignWardrobe(false);
    ASSERT_TRUE(body.Equip(1, kTunic, 0, 3, true));
    EXPECT_EQ(body.LayerImage(0).GetColorVariant(), 0xFF4B9EC2u);
}

TEST_F(CharacterBodyTest, EquipIsExactAboutPlaceAndUnequipBringsTheUnderwearBack)
{
    Dress();
    ASSERT_TRUE(body.Equip(1, kTunic, 0, 3, true));
    EXPECT_TRUE(body.IsEquipped(1, kTunic, 0, 3));
    EXPECT_FALSE(body.IsEquipped(1, kTunic, 0, 4));
    EXPECT_FALSE(body.IsEquipped(1, kTunic, 1, 3));
    EXPECT_FALSE(body.IsEquipped(2, kTunic, 0, 3));
    EXPECT_EQ(body.Slot(0).layer, 30);
    ASSERT_TRUE(body.Unequip(1, true));
    EXPECT_FALSE(Worn(0));
    EXPECT_TRUE(body.IsUnderwearShown(0));
    EXPECT_EQ(body.Slot(0).item_id, 0u);
    // Flags naming no layer change nothing.
    EXPECT_FALSE(body.Equip(512, kTunic, 0, 3, true));
    EXPECT_FALSE(body.Unequip(0, true));
    EXPECT_FALSE(body.IsEquipped(512, kTunic, 0, 3));
    // An unknown item leaves its layer empty and unworn.
    ASSERT_TRUE(body.Equip(8, kCap, 0, 1, false));
    EXPECT_FALSE(body.Equip(8, 999, 0, 1, false));
    EXPECT_FALSE(Worn(3));
    EXPECT_EQ(body.Slot(3).item_id, 0u);
    EXPECT_TRUE(body.LayerImage(3).Layers().empty());
}

TEST_F(CharacterBodyTest, ADressTakesOffTopAndBottomAndBlocksThemWhileWorn)
{
    Dress();
    ASSERT_TRUE(body.Equip(1, kTunic, 0, 3, false));
    ASSERT_TRUE(body.Equip(2, kTrousers, 0, 4, false));
    ASSERT_TRUE(body.Equip(256, kDress, 0, 6, true));
    EXPECT_TRUE(Worn(8));
    for (std::size_t layer : {0u, 1u}) {
        EXPECT_FALSE(Worn(layer));
        EXPECT_TRUE(body.IsUnderwearShown(layer)) << layer;
    }
    // Blocked while the dress is worn: nothing changes.
    EXPECT_FALSE(body.CanEquip(1));
    EXPECT_FALSE(body.CanEquip(3));
    EXPECT_TRUE(body.CanEquip(4));
    std::vector<CostumeSlot> before, after;
    body.GetEquipment(before);
    EXPECT_FALSE(body.Equip(1, kCoat, 0, 2, true));
    body.GetEquipment(after);
    EXPECT_EQ(before, after);
    ASSERT_TRUE(body.Unequip(256, true));
    EXPECT_TRUE(body.Equip(1, kCoat, 0, 2, true));
}

TEST_F(CharacterBodyTest, SetEquipmentDressesAllNineLayersAtOnce)
{
    Dress();
    ASSERT_TRUE(body.Equip(8, kCap, 0, 1, false));
    std::vector<CostumeSlot> list(9);
    EXPECT_FALSE(body.SetEquipment(std::vector<CostumeSlot>(8)));
    EXPECT_TRUE(Worn(3)) << "a wrong list changes nothing";
    list[0] = CostumeSlot{kTunic, 0, 3, 77, 88, 1, 1};
    list[4] = CostumeSlot{kBoots, 0, 5, 0, 0, 0, 1};
    list[1] = CostumeSlot{kTrousers, 0, 4, 0, 0, 0, 0}; // not worn: ignored
    renderer.frames = 0;
    ASSERT_TRUE(body.SetEquipment(list));
    EXPECT_EQ(renderer.frames, 1) << "one composition for the whole list";
    std::vector<CostumeSlot> worn;
    ASSERT_TRUE(body.GetEquipment(worn));
    ASSERT_EQ(worn.size(), 9u);
    // The item's record supplies offsets and layer, not the list.
    EXPECT_EQ(worn[0], (CostumeSlot{kTunic, 0, 3, 0, 0, 30, 1}));
    EXPECT_EQ(worn[4].item_id, kBoots);
    EXPECT_FALSE(Worn(1));
    EXPECT_TRUE(body.IsUnderwearShown(1));
    EXPECT_FALSE(Worn(3));
}

TEST_F(CharacterBodyTest, HairColourBeforeAnyStyleDoesNothing)
{
    Dress();
    renderer.frames = 0;
    EXPECT_TRUE(body.SetHairColor(0xFF112233u));
    EXPECT_EQ(body.HairImage(), nullptr);
    EXPECT_EQ(renderer.frames, 0);
}

TEST_F(CharacterBodyTest, ReleaseEmptiesEverything)
{
    Dress();
    ASSERT_TRUE(body.Equip(1, kTunic, 0, 3, false));
    ASSERT_TRUE(body.SetHairStyle(1));
    ASSERT_TRUE(body.Release());
    EXPECT_EQ(body.HairImage(), nullptr);
    for (std::size_t layer = 0; layer < cCharacterBody::kLayers; ++layer) {
        EXPECT_TRUE(body.UnderwearName(layer).empty());
        EXPECT_FALSE(Worn(layer));
        EXPECT_TRUE(body.LayerImage(layer).Layers().empty());
    }
}

// Every shipped costume and hair layout loads onto the figure.
TEST_F(CharacterBodyTest, EveryShippedCostumeAndHairStyleLoads)
{
    Dress();
    for (const CostumeItemInfo& costume : game->Costumes()) {
        std::size_t layer = 0;
        const std::uint32_t flag = costume.costume_attribute;
        ASSERT_TRUE((flag & 1) != 0 || GetCostumeSlot(flag, layer)) << costume.item_id;
        ASSERT_TRUE(body.SetEquipment(std::vector<CostumeSlot>(9)));
        EXPECT_TRUE(body.Equip(flag, costume.item_id, 0, 0, true)) << costume.item_id;
    }
    for (const HairInfo& hair : game->Hair()) {
        cCharacterBody other;
        other.SetDataSources(game, &user);
        ASSERT_TRUE(other.LoadBody(&renderer, kFigure, hair.char_id));
        ASSERT_TRUE(other.SetHairStyle(hair.hair_id));
        EXPECT_FALSE(other.HairImage()->Layers().empty()) << hair.char_id << "/" << hair.hair_id;
    }
}

// A body nobody gave game data or a bag stands in its underwear: nothing is
// worn, no hair is drawn, and no process-wide model is reached for.
TEST_F(CharacterBodyTest, WithoutDataSourcesOnlyTheUnderwearShows)
{
    cCharacterBody bare;
    EXPECT_FALSE(bare.HasDataSources());
    ASSERT_TRUE(bare.LoadBody(&renderer, kFigure, 1));
    ASSERT_TRUE(bare.SetUnderwear(1, kTop));
    ASSERT_TRUE(bare.ApplyUnderwear());
    EXPECT_FALSE(bare.CanEquip(1));
    EXPECT_FALSE(bare.Equip(1, kTunic, 0, 3, true));
    EXPECT_FALSE(bare.WearsStack(InvenSlot{kTunic, 1, 1, 0, 0, 3}));
    EXPECT_FALSE(bare.SetHairStyle(0));
    EXPECT_EQ(bare.HairImage(), nullptr);
    EXPECT_TRUE(bare.IsUnderwearShown(0));
    EXPECT_EQ(bare.Slot(0).is_equip, 0);
    renderer.draws.clear();
    ASSERT_TRUE(bare.Redraw());
    EXPECT_EQ(renderer.draws.size(), 2u) << "the figure and its top";
    EXPECT_TRUE(body.HasDataSources());
}

} // namespace
} // namespace Lumra::SocialTest
