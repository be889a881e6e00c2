#pragma once

// The town reached as a player reaches it: an account and character on the
// real server half, the lobby, the assistant menu, then the town; mouse
// input comes through a headless window frame by frame.

#include "client/testkit/RecordedRoadFixture.h"
#include "client/town/TownState.h"
#include "platform/HeadlessWindow.h"
#include "ui/ScreenBox.h"

#include "framework/Text.h"

#include <filesystem>
#include <fstream>

namespace Lumra::TownTest {

using LobbyTest::Text;
using StateTest::cJournalState;

class TownRoadTest : public LobbyTest::RecordedPuppetRoadTest {
protected:
    void SetUp() override
    {
        RecordedPuppetRoadTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        steps.wholeQueue = true;
        RegisterTownState(manager->Factory());
        manager->Factory().Register(kStateEggShop, &cJournalState<20>::Make);
        manager->Factory().Register(kStateFreeCompany, &cJournalState<8>::Make);
        manager->Factory().Register(kStateHospital, &cJournalState<10>::Make);
        manager->Factory().Register(kStateBeautyParlor, &cJournalState<17>::Make);
        manager->Factory().Register(kStateCredit, &cJournalState<25>::Make);
    }

    // Lobby, assistant menu, town.
    void EnterTown()
    {
        EnterLobby();
        RunUntil(kStateAssistantMenu);
        ReturnToTown();
    }
    // Out to the assistant menu and back: a fresh town.
    void ReturnToTown()
    {
        if (manager->CurrentId() == kStateTown) {
            manager->RequestState(kStateAssistantMenu);
            RunUntil(kStateAssistantMenu);
        }
        manager->RequestState(kStateTown);
        RunUntil(kStateTown);
    }
    cTownState* Town() const { return dynamic_cast<cTownState*>(manager->CurrentState()); }

    // Press and release over two frames at the middle of a box.
    template <typename Box> void Click(const Box& box) { Press(box); }
    // The ids of every request 206 sent so far.
    std::vector<std::int32_t> StateReports() const
    {
        std::vector<std::int32_t> ids;
        for (cStdPacket packet : sent) {
            if (packet.GetId() == kPacketSetStateIDReq) {
                std::int32_t id = -1;
                packet.ReadU32(id);
                ids.push_back(id);
            }
        }
        return ids;
    }
    // A one-row event script whose first row is (id, 10, texts, kind).
    static void WriteEvent(std::uint32_t id, int kind)
    {
        const std::u16string text = ToU16(id) + u"\t10\t30100\t" + ToU16(kind) + u"\t30101\t30102\t30103\n";
        std::string bytes = "\xFF\xFE";
        for (char16_t c : text) {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
        std::ofstream("Events/event_" + std::to_string(id) + ".pest", std::ios::binary) << bytes;
    }
    // The ending opens once the adventure is complete and the ending event is listed.
    void OpenEnding()
    {
        WriteEvent(4, 0);
        ASSERT_TRUE(events->AddEvent(4, 0, 0));
        player.SetAdventureProgressRate(1.0f);
        ASSERT_TRUE(player.IsEndingAvailable(events.get()));
    }
};

} // namespace Lumra::TownTest
