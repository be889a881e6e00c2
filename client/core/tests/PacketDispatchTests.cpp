/*
 * Feeds packets to the dispatcher and checks where each one ends up: in the player model, with the
 * host, with the event sink or with the installed reply receiver. ClassifyPacket picks the route
 * from the id alone. Pushes that change the player are applied to the model first-hand, and the
 * host is then told by a notice code, while ordinary replies go to the receiver untouched. The
 * last tests skip the dispatcher and apply replies to the player directly.
 */
#include "client/core/PacketDispatch.h"
#include "gamedata/StorageNotice.h"
#include "client/core/Player.h"
#include "client/core/PlayerReplies.h"
#include "framework/StdPacket.h"
#include "gamedata/PacketIds.h"
#include "gamedata/messages/FriendMessages.h"
#include "gamedata/messages/ItemUseMessages.h"
#include "gamedata/messages/PushMessages.h"

#include <gtest/gtest.h>

#include <vector>

namespace Lumra {
namespace {

// Takes the manager's place and keeps what it is told. GetReceiver returns the pair a test has
// stored, and the default pair means that no receiver is installed.
struct RecordingHost final : cPacketReceiverHost {
    ReceiverPair GetReceiver() const override { return receiver; }
    void SetConnected() override { connected = true; }
    void NotifyState(int code) override { notices.push_back(code); }
    void ShowErrorText(int textId) override { texts.push_back(textId); }
    void DressAssistant(const std::vector<CostumeSlot>& costumes) override { dressed.push_back(costumes); }

    ReceiverPair receiver;
    bool connected = false;
    std::vector<int> notices;
    std::vector<int> texts;
    std::vector<std::vector<CostumeSlot>> dressed;
};

struct RecordingEvents final : cClientEventSink {
    void OnPacket(cStdPacket& packet) override { ids.push_back(packet.GetId()); }
    bool HasEvent(std::uint32_t) const override { return false; }
    std::vector<std::uint16_t> ids;
};

void Collect(cStdPacket& packet, void* user)
{
    // user is the pointer stored beside this function in the receiver pair, so it must point to a
    // vector of exactly this type.
    static_cast<std::vector<std::uint16_t>*>(user)->push_back(packet.GetId());
}

// A push: the success byte (or another opening), then the message.
template <typename M> cStdPacket Push(const M& message, std::uint8_t opening = 1)
{
    // The message type supplies the packet id, and so also the route the packet takes through the
    // dispatcher.
    cStdPacket packet(M::kId);
    packet.WriteU8(opening);
    EXPECT_TRUE(message.Write(packet));
    return packet;
}

DragonInfo SampleDragon(std::uint32_t id)
{
    // Dragons made here differ in their id alone. The level of 3 and the care scores of 6 and 7
    // are not zero, so that a test can see them raised or cleared.
    DragonInfo dragon;
    dragon.name[0] = u'R';
    dragon.name[1] = u'u';
    dragon.id = id;
    dragon.skills.push_back(DragonSkill{});
    dragon.skills.back().skill_id = 12;
    dragon.health = 2;
    dragon.arena_point = 40;
    dragon.status.level = 3;
    dragon.status.max_hp = 120;
    dragon.nurturing.hunger = 50;
    dragon.nurturing.hunger_score = 6;
    dragon.nurturing.cleanliness_score = 7;
    dragon.genome.cms[5] = 9;
    dragon.user_habitat_id = 4;
    dragon.habitat_idx = 2;
    dragon.type = 11;
    dragon.mating_count = 3;
    dragon.situation = 0;
    return dragon;
}

class PacketDispatchTest : public ::testing::Test {
protected:
    // Taken by value so that tests can pass temporaries, which could not bind to the non-const
    // reference OnPacket is given.
    void Dispatch(cStdPacket packet) { dispatch.OnPacket(packet); }

    cPlayer player;
    RecordingHost host;
    RecordingEvents events;
    // Built from player, host and events, so it has to stay declared below all three.
    cPacketDispatch dispatch{player, host, &events};
    std::vector<std::uint16_t> replies;
};

TEST(PacketClassTest, EachIdGoesWhereItBelongs)
{
    EXPECT_EQ(ClassifyPacket(1), ePacketClass::Connected);
    EXPECT_EQ(ClassifyPacket(143), ePacketClass::DragonRemoved);
    EXPECT_EQ(ClassifyPacket(204), ePacketClass::DragonsUpdated);
    EXPECT_EQ(ClassifyPacket(205), ePacketClass::DragonsAdded);
    EXPECT_EQ(ClassifyPacket(206), ePacketClass::Receiver);
    EXPECT_EQ(ClassifyPacket(207), ePacketClass::JewelsAndCostume);
    EXPECT_EQ(ClassifyPacket(208), ePacketClass::ErrorNotice);
    // Walks the odd ids from 45 to 69, which are events. The even id after each is a plain reply,
    // 46 for example, except 70, which is an event too.
    for (std::uint16_t id = 45; id <= 69; id += 2) {
        EXPECT_EQ(ClassifyPacket(id), ePacketClass::ClientEvent) << id;
        EXPECT_EQ(ClassifyPacket(static_cast<std::uint16_t>(id + 1)),
                  id + 1 == 70 ? ePacketClass::ClientEvent : ePacketClass::Receiver)
            << id + 1;
    }
    EXPECT_EQ(ClassifyPacket(71), ePacketClass::ClientEvent);
    EXPECT_EQ(ClassifyPacket(209), ePacketClass::StorageNotice);
    // Ids without a class of their own fall to the receiver. The list takes in direct neighbours
    // of the special ids and both ends of the 16-bit range.
    for (std::uint16_t id : {0, 2, 11, 44, 72, 142, 144, 203, 210, 0xFFFF}) {
        EXPECT_EQ(ClassifyPacket(id), ePacketClass::Receiver) << id;
    }
}

TEST_F(PacketDispatchTest, RepliesReachTheInstalledReceiverAndAreDroppedWithoutOne)
{
    Dispatch(cStdPacket(19)); // no receiver yet: dropped
    host.receiver = {&Collect, &replies};
    Dispatch(cStdPacket(19));
    Dispatch(cStdPacket(46)); // between two event ids: a reply
    Dispatch(cStdPacket(0));
    Dispatch(cStdPacket(250));
    Dispatch(cStdPacket(45));
    Dispatch(cStdPacket(70));
    // One 19 and not two: the packet sent before the receiver was installed is not kept for later.
    // The events 45 and 70 pass the receiver by.
    EXPECT_EQ(replies, (std::vector<std::uint16_t>{19, 46, 0, 250}));
    EXPECT_EQ(events.ids, (std::vector<std::uint16_t>{45, 70}));
}

TEST_F(PacketDispatchTest, ConnectionAndErrorNoticesAreTheManagers)
{
    host.receiver = {&Collect, &replies};
    cStdPacket connected(kPacketConnected);
    connected.WriteU32(77); // ignored
    Dispatch(connected);
    EXPECT_TRUE(host.connected);
    Dispatch(cStdPacket(kPacketErrorNotice));
    // A notice with nothing written into it still shows text 27.
    EXPECT_EQ(host.texts, (std::vector<int>{27}));
    EXPECT_TRUE(replies.empty());
}

// A change the server could not save because of the disk is told as such:
// the disk is full, or the save cannot be written; a notice naming neither
// shows nothing.
TEST_F(PacketDispatchTest, StorageNoticesSayWhyNothingWasSaved)
{
    host.receiver = {&Collect, &replies};
    Dispatch(MakeStorageNotice(eStorageFault::DiskFull));
    Dispatch(MakeStorageNotice(eStorageFault::NotWritable));
    Dispatch(cStdPacket(kPacketStorageNotice));
    Dispatch(MakeStorageNotice(eStorageFault::None));
    // Four notices went out but two texts came back: neither the empty packet nor the fault None
    // adds one.
    EXPECT_EQ(host.texts, (std::vector<int>{kDiskFullText, kSaveNotWritableText}));
    EXPECT_TRUE(replies.empty());
}

TEST_F(PacketDispatchTest, RemovedDragonLeavesModelAndDecksAndAlwaysNotifies)
{
    player.AddDragonInfo(SampleDragon(5));
    // The dragon also stands in a deck, so its removal has to reach both the list and the deck.
    DeckSlot slot;
    slot.pet_id = 5;
    player.SetUserDeckList({slot});
    Dispatch(Push(Msg::RemovedDragon{5}));
    EXPECT_EQ(player.GetDragonCount(), 0u);
    EXPECT_FALSE(player.IsPetInDeck(5));
    Dispatch(Push(Msg::RemovedDragon{99})); // not ours: the state still hears of it
    EXPECT_EQ(host.notices, (std::vector<int>{kNoticeDragonRemoved, kNoticeDragonRemoved}));

    cStdPacket failed(kPacketRemovedDragon);
    // Opening byte 0 followed by a code is a failed push, so the count of notices stays at the two
    // from above.
    failed.WriteU8(0).WriteU32(13);
    Dispatch(failed);
    EXPECT_EQ(host.notices.size(), 2u);
}

TEST_F(PacketDispatchTest, AddedDragonsEqualTheWrittenRecords)
{
    Msg::DragonsAdded added;
    added.dragons = {SampleDragon(5), SampleDragon(6)};
    Dispatch(Push(added));
    ASSERT_EQ(player.GetDragonCount(), 2u);
    // Whole records are compared, so a field lost between writing and reading would show here, and
    // so would a change in their order.
    EXPECT_EQ(*player.GetDragons()[0], added.dragons[0]);
    EXPECT_EQ(*player.GetDragons()[1], added.dragons[1]);
    EXPECT_EQ(host.notices, (std::vector<int>{kNoticeDragonsAdded}));

    Dispatch(Push(Msg::DragonsAdded{}));
    EXPECT_EQ(host.notices.size(), 1u); // a count of 0 notifies nobody
}

TEST_F(PacketDispatchTest, UpdatedStatisticsReplaceTheBlockAndANewLevelClearsTheCareScores)
{
    player.AddDragonInfo(SampleDragon(5));
    player.AddDragonInfo(SampleDragon(6));
    Msg::DragonStatsUpdated update;
    DragonStatus same = SampleDragon(5).status;
    same.current_hp = 80;
    DragonStatus higher = same;
    higher.level = 4;
    // Dragon 5 stays at level 3, dragon 6 rises from 3 to 4, and 77 is not the player's. The block
    // is replaced for the first two, but the care scores are cleared for 6 alone; the unknown id
    // does not stop the others.
    update.dragons = {{5, same}, {6, higher}, {77, higher}};
    Dispatch(Push(update));

    const DragonInfo& five = *player.GetDragons()[0];
    const DragonInfo& six = *player.GetDragons()[1];
    EXPECT_EQ(five.status, same);
    EXPECT_EQ(five.nurturing.hunger_score, 6);
    EXPECT_EQ(six.status, higher);
    EXPECT_EQ(six.nurturing.hunger_score, 0);
    EXPECT_EQ(six.nurturing.cleanliness_score, 0);
    // Clearing covers the scores and not the needs themselves: hunger keeps its 50.
    EXPECT_EQ(six.nurturing.hunger, 50);
    // One notice for the whole packet, however many dragons it names.
    EXPECT_EQ(host.notices, (std::vector<int>{kNoticeDragonsUpdated}));

    Dispatch(Push(Msg::DragonStatsUpdated{}));
    EXPECT_EQ(host.notices.size(), 1u);
}

TEST_F(PacketDispatchTest, JewelsAndCostumeFollowTheirFlags)
{
    JewelPlacement jewel;
    jewel.jewel_item_id = 300;
    player.SetJewelList({jewel, jewel});

    Msg::JewelInfo keep; // neither flag
    Dispatch(Push(keep));
    EXPECT_EQ(player.GetJewelList().size(), 2u);
    EXPECT_TRUE(host.dressed.empty());

    Msg::JewelInfo empty;
    // The flag decides, not the list: an empty list with the flag set clears the two jewels, while
    // the same empty list without it left them alone.
    empty.has_jewels = true;
    Dispatch(Push(empty));
    EXPECT_TRUE(player.GetJewelList().empty());
    EXPECT_TRUE(host.dressed.empty());

    Msg::JewelInfo dress;
    dress.has_costume = true;
    dress.costumes.resize(9);
    dress.costumes[2].item_id = 5001;
    dress.status.level = 8;
    Dispatch(Push(dress));
    ASSERT_EQ(host.dressed.size(), 1u);
    EXPECT_EQ(host.dressed.front(), dress.costumes);
    // The assistant's status travels in the same message as the costumes and has to be stored
    // along with them.
    EXPECT_EQ(player.GetAssistantStatus().level, 8u);
}

// Only the byte 1 opens a push that succeeded, as it opens every reply: a
// whole message behind any other first byte changes neither the dragons, the
// jewels nor the assistant, and tells the screen nothing.
TEST_F(PacketDispatchTest, PushesOpenedByAnyByteButOneChangeNothing)
{
    player.AddDragonInfo(SampleDragon(5));
    // Every push below would leave a trace if it were applied: a raised level, a second dragon, an
    // emptied jewel list, a dressed assistant or a removed dragon.
    JewelPlacement jewel;
    jewel.jewel_item_id = 300;
    player.SetJewelList({jewel});
    const DragonInfo before = *player.GetDragons()[0];

    Msg::DragonStatsUpdated update;
    DragonStatus higher = before.status;
    higher.level = 9;
    update.dragons = {{5, higher}};
    Msg::DragonsAdded added;
    added.dragons = {SampleDragon(6)};
    Msg::JewelInfo info;
    // Set with no jewels in the message, which would clear the one jewel if the opening byte were
    // accepted.
    info.has_jewels = true;
    info.has_costume = true;
    info.costumes.resize(9);
    info.status.level = 8;

    for (const std::uint8_t opening : {std::uint8_t{2}, std::uint8_t{0xFF}}) {
        SCOPED_TRACE(int(opening));
        Dispatch(Push(update, opening));
        Dispatch(Push(added, opening));
        Dispatch(Push(info, opening));
        Dispatch(Push(Msg::RemovedDragon{5}, opening));
        ASSERT_EQ(player.GetDragonCount(), 1u);
        EXPECT_EQ(*player.GetDragons()[0], before);
        EXPECT_EQ(player.GetJewelList().size(), 1u);
        EXPECT_NE(player.GetAssistantStatus().level, 8u);
        EXPECT_TRUE(host.dressed.empty());
        EXPECT_TRUE(host.notices.empty());
    }
}

TEST_F(PacketDispatchTest, ItemUseResultAppliesOnlyWhatTheReplyCarries)
{
    DragonInfo dragon = SampleDragon(5);
    player.AddDragonInfo(dragon);
    PlayerInfo info;
    info.gold = 10;
    info.inventory.resize(4);
    player.ApplyPlayerInfo(info);

    // Starts at a value neither reply produces, so both the 13 and the later 0 are seen to be
    // written.
    std::uint32_t code = 99;
    cStdPacket failed(kPacketUsingItemAns);
    failed.WriteU8(0).WriteU32(13);
    player.ApplyItemUseResult(failed, code);
    // On a failure the caller gets the code that follows the opening byte, and the gold stays at
    // 10.
    EXPECT_EQ(code, 13u);
    EXPECT_EQ(player.GetPlayerInfo().gold, 10);

    Msg::UsingItemAns answer; // a dragon, no status block
    answer.gold = 70;
    answer.target_kind = 0;
    answer.target_id = 5;
    answer.mating_count = 9;
    answer.wait_state = 1;
    answer.health = 0;
    cStdPacket ok = Push(answer);
    player.ApplyItemUseResult(ok, code);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(player.GetPlayerInfo().gold, 70);
    EXPECT_EQ(player.GetPlayerInfo().inventory.size(), 4u); // no slots sent: kept
    EXPECT_EQ(player.GetDragons()[0]->mating_count, 9);
    EXPECT_EQ(player.GetDragons()[0]->is_wait_state, 1);
    EXPECT_EQ(player.GetDragons()[0]->health, 0u);
    // The answer carried no status block, so the old status must survive although other fields of
    // the same dragon changed.
    EXPECT_EQ(player.GetDragons()[0]->status, dragon.status);

    answer.inventory.resize(3);
    // target_id is still 5 from before, but the kind now sends the status to the assistant. The
    // three slots sent this time replace the four that were kept.
    answer.target_kind = 1; // the assistant
    answer.status_flag = 1;
    answer.status.level = 12;
    cStdPacket assistant = Push(answer);
    player.ApplyItemUseResult(assistant, code);
    EXPECT_EQ(player.GetPlayerInfo().inventory.size(), 3u);
    EXPECT_EQ(player.GetAssistantStatus().level, 12u);
}

TEST_F(PacketDispatchTest, ReplyWritersOverwriteKnownDragonsAndReplaceFriends)
{
    player.AddDragonInfo(SampleDragon(5));
    Msg::DragonRecordList records;
    records.dragons = {SampleDragon(5), SampleDragon(6)};
    records.dragons[0].health = 0;
    records.dragons[0].status.level = 9;
    ApplyDragonRecords(player, records);
    // Dragon 5 is known and is overwritten in its place, dragon 6 is added after it: two dragons,
    // not three.
    ASSERT_EQ(player.GetDragonCount(), 2u);
    EXPECT_EQ(*player.GetDragons()[0], records.dragons[0]);
    EXPECT_EQ(*player.GetDragons()[1], records.dragons[1]);

    Msg::GetFriendListAns friends;
    friends.friends.resize(2);
    friends.friends[0].info.friend_user_id = 31;
    friends.friends[1].info.friend_user_id = 32;
    ApplyFriendList(player, friends);
    ASSERT_EQ(player.GetFriendList().size(), 2u);
    EXPECT_EQ(player.GetFriendList()[1].friend_user_id, 32u);
    // The list is replaced and not merged, so a reply without friends empties it.
    ApplyFriendList(player, Msg::GetFriendListAns{});
    EXPECT_TRUE(player.GetFriendList().empty());
}

} // namespace
} // namespace Lumra
