#pragma once

// The dyer's and the library reached as a player reaches them, on the smithy's
// road (lobby, assistant menu, then the shop) with the costume dye room
// behind the dyer's. Keepers whose portrait row the game data does not have
// yet are stood in by the cook's figure, so that their lines can be read.

#include "client/town/DyeingTheRoom.h"
#include "client/town/DyedShop.h"
#include "client/town/Library.h"
#include "client/town/tests/WeaponShopFixture.h"
#include "framework/GameDatabases.h"

#include <string>

namespace Lumra::WeaponShopTest {

class KeeperShopRoadTest : public WeaponShopRoadTest {
protected:
    // The two screens and the dye room behind the dyer's.
    KeeperShopRoadTest() { screens = {RegisterDyedShop, RegisterLibrary, RegisterDyeRooms}; }
    void PrepareCharacter() override { ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->Init()); }

    template <typename T> T* Current() const { return dynamic_cast<T*>(manager->CurrentState()); }
    // The shop of `id` entered, its screen a `Shop`.
    template <typename Shop> void EnterAs(std::int32_t id)
    {
        EnterShop(id);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(Current<Shop>(), nullptr);
    }
    std::u16string LineOf(std::uint32_t npc) const
    {
        cCharacter* keeper = Portrait(npc);
        if (keeper == nullptr) {
            return u"<no portrait>";
        }
        std::u16string line = keeper->UpperBubble().GetWrappedText();
        std::erase(line, u'\n');
        return line;
    }
    // The receiver pair while no dialog runs: the shop's own, dropping everything.
    bool IgnoringFor(const void* shop) const
    {
        return manager->GetReceiver().callback == &cShopState::IgnorePacket && manager->GetReceiver().user == shop;
    }
    // A row of a scrolling stand, clicked where the list window shows it.
    void ClickRow(cScrollDS& stand, std::size_t index)
    {
        ASSERT_LT(index, stand.Cells().size());
        cButton* row = stand.Cells()[index].control;
        ASSERT_NE(row, nullptr);
        cScrollList& list = stand.List();
        ClickAt(list.GetX() + row->GetX() + std::int32_t(row->GetWidth()) / 2,
                list.GetY() + row->GetY() + std::int32_t(row->GetHeight()) / 2);
    }
};

} // namespace Lumra::WeaponShopTest
