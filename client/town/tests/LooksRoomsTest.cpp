// The dye rooms, the hairstyle room and the property room driven through the
// game-state manager against the real server half: previews on the
// assistant's portrait, paid requests, refusals, and what the replies leave in
// the player model and the user database.

#include "client/testkit/PortraitHostStandIn.h"
#include "client/social/Character.h"
#include "framework/LoadFailure.h"
#include "framework/Text.h"
#include "client/social/CharacterPortraits.h"
#include "client/social/ScrollDS.h"
#include "client/town/AssistantMenu.h"
#include "client/town/ChangingHairstyle.h"
#include "client/town/DyeingTheRoom.h"
#include "client/town/PropertyRoom.h"
#include "client/town/tests/TownFixture.h"
#include "gamedata/messages/LooksMessages.h"
#include "ui/AlarmButton.h"
#include "ui/ButtonBar.h"

namespace Lumra::TownTest {
namespace {

constexpr std::uint32_t kTunic = 14;    // a new keeper's assistant wears it, inventory position 0
constexpr std::uint32_t kTrousers = 15; // position 1
constexpr std::uint32_t kRed = 0xFFCB2F3Cu;

class LooksRoomsTest : public TownRoadTest {
protected:
    LooksRoomsTest()
    {
        screens = {RegisterDyeRooms, RegisterHairstyleRoom, RegisterPropertyRoom, RegisterAssistantMenu};
    }
    void SetUp() override
    {
        TownRoadTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        portraits =
            std::make_unique<cCharacterPortraits>(&app, &renderer, *cSingleTone<cGameManager>::GetInstance(), &player);
        player.SetPortraitHost(portraits.get());
    }
    void TearDown() override
    {
        manager.reset();
        player.SetPortraitHost(nullptr);
        portraits.reset();
        TownRoadTest::TearDown();
    }

    template <typename Room> Room* Enter(std::int32_t id)
    {
        EnterLobby();
        RunUntil(kStateAssistantMenu);
        Frames(3); // the day's reward
        presenter.shown.clear();
        manager->RequestState(id);
        RunUntil(id);
        return dynamic_cast<Room*>(manager->CurrentState());
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    // Clicks carousel item j (bringing it to the centre) and waits for it to settle.
    void Centre(cScrollSelector& carousel, std::int32_t j)
    {
        for (int tries = 0; tries < 20 && carousel.GetSelected() != j; ++tries) {
            Click(*carousel.Items()[std::size_t(j)]);
            for (int i = 0; i < 60 && carousel.IsSnapping(); ++i) {
                Frame();
            }
        }
        ASSERT_EQ(carousel.GetSelected(), j);
    }
    cCharacter& Assistant() const
    {
        cCharacter* portrait = portraits->Portrait(cPlayer::kAssistantPortrait);
        EXPECT_NE(portrait, nullptr);
        return *portrait;
    }
    // The bag copy's slot at a position of the first page.
    InvenSlot Held(std::uint32_t position) const
    {
        for (const InvenSlot& slot : player.GetPlayerInfo().inventory) {
            if (slot.slot_idx == 0 && slot.inven_idx == position) {
                return slot;
            }
        }
        ADD_FAILURE() << "no slot at " << position;
        return {};
    }
    std::string Pc() const { return " from pc_info" + Key(); }
    std::string ItemColourSql(std::uint32_t position) const
    {
        return "select dyeing_color from item_slot" + Key() +
               " and slot_idx = 0 and inven_idx = " + std::to_string(position);
    }
    // Hover, press and release, a frame each: a button takes a press only
    // where the pointer already is.
    using TestKit::cFrameDriver::Click;
    // A row of a scrolling list: its position is inside the list's window.
    void ClickRow(cScrollDS& list, std::uint32_t itemId)
    {
        for (const auto& cell : list.Cells()) {
            if (cell.slot.item_id == itemId) {
                const cButton& control = *cell.control;
                const std::int32_t x = list.List().GetX() + control.GetX() + std::int32_t(control.GetWidth()) / 2;
                const std::int32_t y = list.List().GetY() + control.GetY() + std::int32_t(control.GetHeight()) / 2;
                Frame({WindowEvent::Move(x, y)});
                Frame({WindowEvent::Down(0, x, y)});
                Frame({WindowEvent::Up(0, x, y)});
                return;
            }
        }
        ADD_FAILURE() << "no row holds item " << itemId;
    }
    // Press, move and release, a frame each.
    void Drag(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
    {
        Frame();
        Frame({WindowEvent::Move(x0, y0)});
        Frame({WindowEvent::Down(0, x0, y0)});
        Frame({WindowEvent::Move(x1, y1)});
        Frame({WindowEvent::Up(0, x1, y1)});
        Frame();
    }
    // Waits until the room's request was answered and its result shown.
    void Settle(int frames = 6) { Frames(frames); }

    std::unique_ptr<cCharacterPortraits> portraits;
};

TEST_F(LooksRoomsTest, CostumeDyeRoomPreviewsThenDyesForGoldIntoTheModelAndTheDatabase)
{
    auto* room = Enter<cCostumeDyeRoom>(kStateCostumeDyeRoom);
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(player.IsAssistantShown());
    EXPECT_FLOAT_EQ(room->GetZoom(), 1.0f);
    // The worn costumes are listed; nothing is chosen yet.
    ASSERT_EQ(room->ItemList().Cells().size(), 4u);
    EXPECT_TRUE(room->Entries().empty());

    const InvenSlot tunic = Held(0);
    ASSERT_EQ(tunic.item_id, kTunic);
    ClickRow(room->ItemList(), kTunic);
    Frame(); // the room reads the list's choice a frame later
    EXPECT_EQ(room->DyeTarget(), tunic);
    // Six colours, two rare ones left out, then the random dye.
    ASSERT_EQ(room->Entries().size(), 7u);
    EXPECT_EQ(room->CarouselMap().size(), 7u);
    EXPECT_EQ(room->Entries().back().color, 0xFFFFFFFFu);
    EXPECT_EQ(room->Entries().back().price, 300);
    EXPECT_EQ(room->GetCurrentColor(), tunic.dyeing_color);

    // Centring red previews it on her and in the bag copy only.
    SetGold(1000, 1000);
    Centre(room->Carousel(), 0);
    Frame();
    EXPECT_TRUE(room->IsPreviewApplied());
    EXPECT_EQ(Held(0).dyeing_color, kRed);
    EXPECT_EQ(room->DyeTarget().dyeing_color, tunic.dyeing_color);
    EXPECT_TRUE(Assistant().Body().IsEquipped(1, kTunic, 0, 0));

    // Buying it: asked, sent with the item's own colour, paid.
    Click(*room->ColorButton(0));
    Settle();
    ASSERT_GE(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[0], Text(112));
    EXPECT_EQ(presenter.shown[1], Text(20));
    const auto request = LastSent<Msg::DyeCostumeReq>();
    EXPECT_EQ(request.list_index, 0u);
    EXPECT_EQ(request.item.dyeing_color, tunic.dyeing_color);
    EXPECT_EQ(request.item.item_id, kTunic);
    EXPECT_EQ(room->GetMode(), cDyeingTheRoom::kModeSelect);
    EXPECT_EQ(room->GetResultCode(), 0);
    EXPECT_EQ(room->GetCurrentColor(), kRed);
    EXPECT_FALSE(room->IsPreviewApplied());
    EXPECT_EQ(player.GetPlayerInfo().gold, 850);
    EXPECT_EQ(Held(0).dyeing_color, kRed);
    EXPECT_EQ(Scalar("select gold" + Pc()), "850");
    EXPECT_EQ(Scalar(ItemColourSql(0)), std::to_string(kRed));

    // The same colour again is refused before any request.
    presenter.shown.clear();
    const std::size_t sent79 = CountSent(kPacketDyeCostumeReq);
    Click(*room->ColorButton(0));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], Text(26));
    EXPECT_EQ(CountSent(kPacketDyeCostumeReq), sent79);
}

TEST_F(LooksRoomsTest, DyeingIsRefusedForGoldOnTheClientAndByTheServer)
{
    auto* room = Enter<cCostumeDyeRoom>(kStateCostumeDyeRoom);
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(room->ChooseItem(Held(1)));
    const std::uint32_t own = Held(1).dyeing_color;
    Centre(room->Carousel(), 2);
    Frame();

    // Too little gold: told at once, nothing sent.
    SetGold(100, 100);
    Click(*room->ColorButton(2));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], Text(3));
    EXPECT_EQ(CountSent(kPacketDyeCostumeReq), 0u);

    // The client thinks there is enough; the server knows better.
    presenter.shown.clear();
    SetGold(1000, 100);
    Click(*room->ColorButton(2));
    Settle();
    EXPECT_EQ(CountSent(kPacketDyeCostumeReq), 1u);
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[1], Text(3));
    EXPECT_EQ(room->GetResultCode(), 4);
    EXPECT_EQ(room->GetMode(), cDyeingTheRoom::kModeSelect);
    // The preview stays on her; nothing was paid or stored.
    EXPECT_TRUE(room->IsPreviewApplied());
    EXPECT_EQ(Scalar("select gold" + Pc()), "100");
    EXPECT_EQ(Scalar(ItemColourSql(1)), std::to_string(own));
}

TEST_F(LooksRoomsTest, LeavingTheCostumeDyeRoomPutsTheItemsOwnColourBack)
{
    auto* room = Enter<cCostumeDyeRoom>(kStateCostumeDyeRoom);
    ASSERT_NE(room, nullptr);
    const InvenSlot tunic = Held(0);
    ASSERT_TRUE(room->ChooseItem(tunic));
    Centre(room->Carousel(), 3);
    Frame();
    ASSERT_NE(Held(0).dyeing_color, tunic.dyeing_color);
    // The random dye previews the colour she has now.
    Centre(room->Carousel(), 6);
    Frame();
    EXPECT_EQ(Held(0).dyeing_color, tunic.dyeing_color);
    Centre(room->Carousel(), 1);
    Frame();
    ASSERT_NE(Held(0).dyeing_color, tunic.dyeing_color);

    Click(room->Button(cDyeingTheRoom::kBack));
    RunUntil(kStateAssistantMenu);
    EXPECT_EQ(Held(0).dyeing_color, tunic.dyeing_color);
    EXPECT_EQ(CountSent(kPacketDyeCostumeReq), 0u);
    EXPECT_EQ(Scalar(ItemColourSql(0)), std::to_string(tunic.dyeing_color));
    EXPECT_FLOAT_EQ(Assistant().Body().GetScaleX(), 1.0f);
}

TEST_F(LooksRoomsTest, ZoomStaysInItsRangeAndDraggingMovesHerOnlyUpAndDown)
{
    auto* room = Enter<cHairDyeRoom>(kStateHairDyeRoom);
    ASSERT_NE(room, nullptr);
    cCharacter& her = Assistant();
    const std::int32_t homeX = her.GetX(), homeY = her.GetY();
    EXPECT_EQ(homeY + her.GetHeight(), room->ListStrip().GetY() + 24) << "standing behind the band";
    for (int i = 0; i < 3; ++i) {
        Click(room->Button(cDyeingTheRoom::kZoomIn));
    }
    EXPECT_NEAR(room->GetZoom(), 1.15f, 1e-5);
    EXPECT_NEAR(her.GetY() + her.GetHeight() / 2, homeY + 520 / 2, 2) << "zoomed about her middle";
    for (int i = 0; i < 30; ++i) {
        Click(room->Button(cDyeingTheRoom::kZoomOut));
    }
    EXPECT_FLOAT_EQ(room->GetZoom(), 0.2f);
    Click(room->Button(cDyeingTheRoom::kNormal));
    EXPECT_FLOAT_EQ(room->GetZoom(), 1.0f);
    EXPECT_EQ(her.GetY(), homeY);

    // A drag over free screen moves her vertically only.
    Drag(200, 300, 260, 340);
    EXPECT_EQ(her.GetX(), homeX);
    EXPECT_EQ(her.GetY(), homeY + 40);
    // Within the band along the bottom nothing moves.
    const std::int32_t y = room->ListStrip().GetY() + 10;
    Drag(20, y, 20, y + 30);
    EXPECT_EQ(her.GetY(), homeY + 40);
}

TEST_F(LooksRoomsTest, HairDyeRoomPreviewsRestoresAndDyes)
{
    auto* room = Enter<cHairDyeRoom>(kStateHairDyeRoom);
    ASSERT_NE(room, nullptr);
    const std::uint32_t own = player.GetAssistantInfo().hair_color;
    ASSERT_FALSE(room->Entries().empty());
    EXPECT_EQ(room->GetCurrentColor(), own);
    // Her own colour is centred; another one previews at once.
    const auto items = std::int32_t(room->CarouselMap().size());
    const auto entryOf = [&](std::int32_t item) { return std::size_t(room->CarouselMap()[std::size_t(item)]); };
    ASSERT_GE(items, 3);
    const std::int32_t centred = room->Carousel().GetSelected();
    EXPECT_TRUE(centred == items - 1 || room->Entries()[entryOf(centred)].color == own);
    std::int32_t other = 0;
    while (other + 1 < items && room->Entries()[entryOf(other)].color == own) {
        ++other;
    }
    ASSERT_LT(other + 1, items);
    const std::uint32_t first = room->Entries()[entryOf(other)].color;
    Centre(room->Carousel(), other);
    Frame();
    EXPECT_EQ(player.GetAssistantInfo().hair_color, first);
    Centre(room->Carousel(), items - 1);
    Frame();
    EXPECT_EQ(player.GetAssistantInfo().hair_color, own) << "the random dye previews her own colour";

    Centre(room->Carousel(), other);
    Frame();
    SetGold(5000, 5000);
    Click(*room->ColorButton(entryOf(other)));
    Settle();
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[0], Text(112));
    EXPECT_EQ(presenter.shown[1], Text(21));
    const auto request = LastSent<Msg::DyeHairReq>();
    EXPECT_EQ(request.char_id, player.GetAssistantInfo().char_id);
    EXPECT_EQ(request.list_index, std::uint32_t(entryOf(other)));
    EXPECT_EQ(room->GetCurrentColor(), first);
    EXPECT_EQ(player.GetAssistantInfo().hair_color, first);
    EXPECT_EQ(Scalar("select hair_color from assistant_info" + Key()), std::to_string(first));
    const std::int32_t price = room->Entries()[entryOf(other)].price;
    EXPECT_EQ(player.GetPlayerInfo().gold, 5000 - price);
    EXPECT_EQ(Scalar("select gold" + Pc()), std::to_string(5000 - price));

    // A preview left unpaid goes when she leaves the room.
    Centre(room->Carousel(), other == 0 ? 1 : 0);
    Frame();
    ASSERT_NE(player.GetAssistantInfo().hair_color, first);
    Click(room->Button(cDyeingTheRoom::kBack));
    RunUntil(kStateAssistantMenu);
    EXPECT_EQ(player.GetAssistantInfo().hair_color, first);
}

TEST_F(LooksRoomsTest, HairstyleRoomPreviewsChangesAndRestores)
{
    ClearLoadFailure();
    auto* room = Enter<cChangingHairstyle>(kStateHairstyle);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(ToUtf8(LastLoadFailure().path), "") << "every file the room asks for is shipped";
    const std::uint16_t own = player.GetAssistantInfo().hair_id;
    ASSERT_EQ(own, 0) << "a new assistant wears her first style";
    // The styles of her level, then the random style; hers is centred, or
    // the random one when hers is not for sale.
    const auto items = room->CarouselMap().size();
    ASSERT_GE(items, 3u);
    EXPECT_EQ(room->CarouselMap().back(), cChangingHairstyle::kRandomHair);
    const auto selected = std::size_t(room->Carousel().GetSelected());
    EXPECT_TRUE(selected + 1 == items || room->CarouselMap()[selected] == own);
    std::size_t other = 0;
    while (room->CarouselMap()[other] == own) {
        ++other;
    }
    ASSERT_LT(other + 1, items);
    // Without rare styles before it, carousel item and entry index agree.
    ASSERT_EQ(room->Entries()[other].hair_id, room->CarouselMap()[other]);

    Centre(room->Carousel(), std::int32_t(other));
    Frame();
    const auto bought = std::uint16_t(room->CarouselMap()[other]);
    EXPECT_EQ(player.GetAssistantInfo().hair_id, bought);
    EXPECT_EQ(Assistant().Body().GetHairStyle(), bought);

    SetGold(100, 100);
    Click(*room->StyleButton(other));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], Text(3));
    EXPECT_EQ(CountSent(kPacketChangingHairstyleReq), 0u);

    presenter.shown.clear();
    SetGold(3000, 3000);
    Click(*room->StyleButton(other));
    Settle();
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[0], Text(92));
    EXPECT_EQ(presenter.shown[1], Text(19));
    EXPECT_EQ(LastSent<Msg::ChangingHairstyleReq>().list_index, std::uint32_t(other));
    EXPECT_EQ(room->GetCurrentHair(), bought);
    EXPECT_EQ(player.GetAssistantInfo().hair_id, bought);
    EXPECT_EQ(Scalar("select hair_id from assistant_info" + Key()), std::to_string(bought));
    EXPECT_EQ(Scalar("select gold" + Pc()), std::to_string(3000 - room->Entries()[other].price));

    // The style she wears is refused; another one previewed and left goes.
    presenter.shown.clear();
    Click(*room->StyleButton(other));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], Text(25));
    Centre(room->Carousel(), other == 0 ? 1 : 0);
    Frame();
    ASSERT_NE(player.GetAssistantInfo().hair_id, bought);
    Click(room->BackButton());
    RunUntil(kStateAssistantMenu);
    EXPECT_EQ(player.GetAssistantInfo().hair_id, bought);
    EXPECT_EQ(Assistant().Body().GetHairStyle(), bought);
}

TEST_F(LooksRoomsTest, PropertyRoomIsReachedFromTheAssistantMenuAndDressesAndUndressesHer)
{
    EnterLobby();
    RunUntil(kStateAssistantMenu);
    Frames(3);
    cAlarmButton* storeroom = manager->ButtonBar()->GetButton(cAssistantMenu::kBarGroup, cAssistantMenu::kKeyStoreroom);
    ASSERT_NE(storeroom, nullptr);
    Click(*storeroom);
    RunUntil(kStatePropertyRoom);
    presenter.shown.clear();
    auto* room = dynamic_cast<cPropertyRoom*>(manager->CurrentState());
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->GetFilter(), cPropertyRoom::kAllParts);
    ASSERT_EQ(room->OwnedCostumes().size(), 4u);
    ASSERT_EQ(room->CarouselMap().size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_TRUE(room->IsMarkedWorn(k)) << k;
    }

    // Only the bottoms under their filter; the carousel centres its middle.
    Click(room->Filter(1));
    EXPECT_EQ(room->GetFilter(), 2);
    ASSERT_EQ(room->CarouselMap().size(), 1u);
    const InvenSlot* centred = room->CentredCostume();
    ASSERT_NE(centred, nullptr);
    EXPECT_EQ(centred->item_id, kTrousers);
    EXPECT_TRUE(room->IsCentredWorn());

    // Taking them off: asked of the server, then shown on her and kept.
    Click(*room->Carousel().Items()[0]);
    Settle();
    auto request = LastSent<Msg::SetAssistantCostumeReq>();
    EXPECT_EQ(request.take_off, 1);
    EXPECT_EQ(request.item_id, kTrousers);
    EXPECT_EQ(request.attribute, 2u);
    EXPECT_EQ(room->GetResultCode(), 0);
    EXPECT_FALSE(Assistant().Body().IsEquipped(2, kTrousers, 0, 1));
    EXPECT_FALSE(room->IsCentredWorn());
    EXPECT_FALSE(room->IsMarkedWorn(1));
    EXPECT_EQ(player.GetAssistantCostumes()[1].is_equip, 0);
    EXPECT_EQ(Count("costume_equip_info" + Key() + " and item_id = " + std::to_string(kTrousers)), 0);

    // And on again.
    Click(*room->Carousel().Items()[0]);
    Settle();
    request = LastSent<Msg::SetAssistantCostumeReq>();
    EXPECT_EQ(request.take_off, 0);
    EXPECT_TRUE(Assistant().Body().IsEquipped(2, kTrousers, 0, 1));
    EXPECT_TRUE(room->IsCentredWorn());
    EXPECT_TRUE(room->IsMarkedWorn(1));
    EXPECT_EQ(player.GetAssistantCostumes()[1].item_id, kTrousers);
    EXPECT_EQ(Count("costume_equip_info" + Key() + " and item_id = " + std::to_string(kTrousers) +
                    " and pc_inven_idx = 1 and is_equip = 1"),
              1);
    EXPECT_TRUE(presenter.shown.empty());

    // The filter for a part nobody owns leaves the carousel empty: a click sends nothing.
    Click(room->Filter(5));
    EXPECT_TRUE(room->CarouselMap().empty());
    EXPECT_EQ(room->CentredCostume(), nullptr);

    Click(room->Button(cPropertyRoom::kBack));
    RunUntil(kStateAssistantMenu);
    EXPECT_EQ(CountSent(kPacketSetAssistantCostumeReq), 2u);
}

} // namespace
} // namespace Lumra::TownTest
