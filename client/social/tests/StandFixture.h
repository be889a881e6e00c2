#pragma once

// A display stand as the game runs it: a character on the real server half
// loaded through the lobby, the game-state manager reading mouse input from a
// headless window frame by frame, and the stand updated after the manager.

#include "client/testkit/RecordedRoadFixture.h"
#include "client/testkit/OwnFrame.h"
#include "client/social/ScrollDS.h"
#include "framework/Text.h"
#include "platform/HeadlessWindow.h"
#include "ui/ScreenBox.h"

#include <memory>
#include <string>
#include <vector>

namespace Lumra::StandTest {

using LobbyTest::Text;
using StateTest::cJournalState;

constexpr char16_t kFrameSprite[] = u"ResourceFiles/Inventory/inventory_wnd.lsf";

class StandRoadTest : public LobbyTest::RecordedRoadTest {
protected:
    void SetUp() override
    {
        RecordedRoadTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        manager->Factory().Register(kStateAssistantMenu, &cJournalState<4>::Make);
    }
    void TearDown() override
    {
        stand.reset();
        RecordedRoadTest::TearDown();
    }

    // The character loaded through the lobby, as the first screen of the game gets it.
    void EnterGame()
    {
        EnterLobby();
        RunUntil(kStateAssistantMenu);
    }

    // A stand set up as every owner sets it up.
    void MakeStand(bool inventory)
    {
        stand = std::make_unique<cScrollDS>();
        ASSERT_TRUE(stand->Init(&app, &Renderer(), 4, 4, 4, 4, 66, 66, kFrameSprite));
        ASSERT_TRUE(stand->SetListHeight(361));
        stand->SetIconX(2);
        stand->SetIconWidth(83);
        ASSERT_TRUE(stand->SetGoldBarOffset(119, -32));
        ASSERT_TRUE(stand->SetPageButtonOffset(0, 12));
        ASSERT_TRUE(stand->SetInventoryMode(inventory));
        // Owners write a Korean title here, which the Latin face cannot draw; the bag's own name reads.
        ASSERT_TRUE(stand->DrawFrameText(10, 4, Text(84), 0xFFFFFFFFu, true));
        ASSERT_TRUE(stand->SetPosition(400, 300));
        stand->MarkOpen();
    }

    // The player's inventory replaced by these entries.
    void GiveInventory(const std::vector<InvenSlot>& entries)
    {
        PlayerInfo info = player.GetPlayerInfo();
        info.inventory = entries;
        player.ApplyPlayerInfo(info);
    }

    // One frame with these window events: packets in, the manager, the
    // stand, then the server half. Answers the stand's Update.
    // Stands in for the road's frame on purpose, within this fixture's tests.
    WYRM_OWN_FRAME_BEGIN
    bool Frame(std::vector<WindowEvent> events = {}) WYRM_OWN_FRAME_END
    {
        PumpFrameInput(std::move(events));
        manager->Update();
        const bool updated = stand == nullptr || stand->Update();
        for (cStdPacket& packet : GetVirtualNetwork()->ClientToServer()) {
            sent.push_back(packet);
        }
        session->Update();
        return updated;
    }
    // Press and release at a screen point over two frames.
    void ClickAt(std::int32_t x, std::int32_t y)
    {
        Frame({WindowEvent::Move(x, y), WindowEvent::Down(0, x, y)});
        Frame({WindowEvent::Up(0, x, y)});
    }
    template <typename Box> void Click(const Box& box)
    {
        ClickAt(box.GetX() + std::int32_t(box.GetWidth()) / 2, box.GetY() + std::int32_t(box.GetHeight()) / 2);
    }
    // A row lies inside the list's window: its position is the list's own.
    void ClickRow(std::int32_t index)
    {
        const cButton& row = *stand->Cells()[std::size_t(index)].control;
        ClickAt(stand->List().GetX() + row.GetX() + std::int32_t(row.GetWidth()) / 2,
                stand->List().GetY() + row.GetY() + std::int32_t(row.GetHeight()) / 2);
    }
    // Frames until the stand has its reply (its Update answers true again).
    void RunReply(int maxFrames = 20)
    {
        for (int i = 0; i < maxFrames && stand->IsWaiting(); ++i) {
            Frame();
        }
        ASSERT_FALSE(stand->IsWaiting());
        Frame();
    }
    int CountSent(std::uint16_t id) const
    {
        int n = 0;
        for (const cStdPacket& packet : sent) {
            n += packet.GetId() == id ? 1 : 0;
        }
        return n;
    }
    // The item ids of the rows the list shows, in list order.
    std::vector<std::uint32_t> ListedIds() const
    {
        std::vector<std::uint32_t> ids;
        for (const cUIBoxWithFP* item : stand->List().Items()) {
            for (const StandCell& cell : stand->Cells()) {
                if (cell.control == item) {
                    ids.push_back(cell.slot.item_id);
                }
            }
        }
        return ids;
    }

    std::unique_ptr<cScrollDS> stand;
};

// An inventory entry.
inline InvenSlot Entry(std::uint32_t item, std::uint16_t count, std::uint32_t page, std::uint32_t position,
                       std::uint16_t level = 0, std::uint32_t colour = 0)
{
    return InvenSlot{item, level, count, colour, page, position};
}

} // namespace Lumra::StandTest
