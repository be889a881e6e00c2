// The dragon screens' replies that do not say success: an empty body, a
// refusal whose code is cut off or is 0. None of them is taken as a success,
// and none changes the keeper's dragons or gold.

#include "client/town/tests/pets/PetScreensFixture.h"
#include "gamedata/ReplyCodes.h"

#include <cstdint>
#include <vector>

namespace Lumra::PetViewTest {
namespace {

// Feeds damaged or meaningless replies to the pet menu, its list and the pet book, and checks that
// each counts as a failure. PetReplyBodies holds the bodies, and PetReplyPacket puts any of them
// under a given reply id, so every kind of reply meets the same cases. The first test hands the
// packets straight to the handlers; the second puts them in the network queue in place of the
// server's answer.
struct PetReplyBody {
    const char* what;
    std::vector<std::uint8_t> bytes;
};

const std::vector<PetReplyBody>& PetReplyBodies()
{
    // A whole refusal is five bytes: a zero, then a code of four bytes. {0} stops before the code,
    // {0, 4, 0} has two of its four bytes, and the last body is complete but its code is 0.
    static const std::vector<PetReplyBody> bodies = {
        {"an empty body", {}},
        {"a refusal without its code", {0}},
        {"a refusal with its code cut", {0, 4, 0}},
        {"a refusal with code 0", {0, 0, 0, 0, 0}},
    };
    return bodies;
}

cStdPacket PetReplyPacket(std::uint16_t id, const std::vector<std::uint8_t>& bytes)
{
    cStdPacket packet(id);
    // An empty body gives a packet with an id alone; the data pointer of an empty vector may be
    // null, so nothing is written from it.
    if (!bytes.empty()) {
        packet.WriteBytes(bytes.data(), bytes.size());
    }
    return packet;
}

TEST_F(PetScreensTest, PetMenuRepliesThatDoNotSaySuccessAreFailures)
{
    Enter(kStatePetMenu);
    ASSERT_FALSE(HasFatalFailure());
    cPetMenu& menu = *PetMenu();
    cPetSelectView& list = menu.PetList();
    PressDragon(list, kDragonB);
    ASSERT_EQ(menu.SelectedDragon(), kDragonB);
    const std::size_t herd = player.GetDragons().size();
    const std::int32_t gold = player.GetPlayerInfo().gold;
    const std::uint16_t menuReplies[] = {kPacketDragonHatchingAns, kPacketDragonFarewellAns, kPacketCreatePetAns,
                                         kPacketDNAInjectionAns};
    for (const PetReplyBody& body : PetReplyBodies()) {
        for (const std::uint16_t id : menuReplies) {
            cStdPacket packet = PetReplyPacket(id, body.bytes);
            // No request was made before this call, so the handler must judge the reply by its
            // body alone.
            menu.OnReply(packet);
            // ReplyResult() is 0 after a successful farewell, so a refusal carrying code 0 must be
            // turned into an error and not passed on as it came.
            EXPECT_EQ(menu.ReplyResult(), std::int32_t(eBRPE_PROCESS_ERROR)) << body.what << ", reply " << id;
        }
        // The list's own requests: renaming and a bigger habitat.
        cStdPacket rename = PetReplyPacket(kPacketRenameOfPetAns, body.bytes);
        list.OnRename(rename);
        EXPECT_EQ(list.ReplyError(), std::int32_t(eBRPE_PROCESS_ERROR)) << body.what << ", renaming";
        cStdPacket habitat = PetReplyPacket(kPacketDragonHabitatAdditionAns, body.bytes);
        list.OnHabitatExpansion(habitat);
        EXPECT_EQ(list.ReplyError(), std::int32_t(eBRPE_PROCESS_ERROR)) << body.what << ", habitat";
        // Checked after every body, so the message names the one that changed the herd or the
        // gold.
        EXPECT_EQ(player.GetDragons().size(), herd) << body.what;
        EXPECT_EQ(player.GetPlayerInfo().gold, gold) << body.what;
        EXPECT_NE(ListButton(list, kDragonB), nullptr) << body.what;
    }
}

TEST_F(PetScreensTest, ABookReplyThatDoesNotSaySuccessIsSaidToHaveFailed)
{
    Enter(kStateEggShop);
    ASSERT_FALSE(HasFatalFailure());
    for (const PetReplyBody& body : PetReplyBodies()) {
        // GoTo is not used, as it would run frames until the book had opened with the server's
        // real answer. The loop stops at the first frame in which the book is the current state.
        manager->RequestState(kStatePetBook);
        for (int i = 0; i < 200 && PetBook() == nullptr; ++i) {
            GameFrame();
        }
        ASSERT_NE(PetBook(), nullptr) << body.what;
        // The book must still be waiting, or the reply put in below would come too late to matter.
        ASSERT_EQ(PetBook()->GetMode(), cPetBook::kModeWaitBook) << body.what;
        // The server's own answer is dropped; this one arrives instead.
        GetVirtualNetwork()->ServerToClient().clear();
        GetVirtualNetwork()->ServerToClient().push_back(PetReplyPacket(kPacketGetBookInfoAns, body.bytes));
        presenter.shown.clear();
        RunTo(kStatePetBook);
        ASSERT_FALSE(HasFatalFailure()) << body.what;
        // One message tells the player of the failure, and the book still opens, with no types in
        // it.
        ASSERT_EQ(presenter.shown.size(), 1u) << body.what;
        EXPECT_TRUE(PetBook()->PetList().BookTypes().empty()) << body.what;
        // Leaving the book makes the next round enter it anew and ask again; otherwise the waiting
        // loop would end at once on the old one.
        GoTo(kStateEggShop);
        ASSERT_FALSE(HasFatalFailure()) << body.what;
    }
}

} // namespace
} // namespace Lumra::PetViewTest
