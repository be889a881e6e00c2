// The deck slots of the pet select view (pages, leaders, cost and title) and
// its two requests, renaming and habitat expansion, on the real server half:
// what the player sees, what reaches the player model and the user database.

#include "client/core/GameStateManager.h"
#include "client/pets/PetViewArt.h"
#include "client/pets/tests/PetViewFixture.h"
#include "platform/KeyCodes.h"
#include "framework/Text.h"
#include "graphics/Freetype2Manager.h"
#include "graphics/ImageTexture.h"
#include "framework/StdPacket.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/MessageFields.h"
#include "gamedata/messages/ServiceMessages.h"

#include <map>
#include <optional>

namespace Lumra::PetViewTest {
namespace {

// Drives pet select views through clicks, typed text and frames, then compares the view, the
// client's player model, the server's user and the database rows. PetDeckTest lays out four
// dragons in three decks and compares drawn text pixel by pixel; the rename and habitat fixtures
// build on it and add readers of the stored values. A request goes out when the view enters one of
// its two Out modes, and the tests then run frames until it is back in browse mode. The decks and
// the selected deck are set before a view is made, since the view opens on them.
constexpr std::uint32_t kCostColour = 0xFFCCD7F5u;

// The picture behind a button's image: one file loads one shared picture.
const void* Picture(const cButton& button, int index)
{
    // The cast gives null for a missing image or one of another class. Null then stands for no
    // picture, so two missing pictures compare as equal.
    const auto* texture = dynamic_cast<const cImageTexture*>(button.GetImage(index));
    return texture != nullptr ? static_cast<const void*>(texture->GetImage()) : nullptr;
}

// Changes the deck cost of species for one test and puts it back.
class CostGuard {
public:
    // Walks the loaded species, remembers the old cost of those named in the map and writes the
    // new one. A species in the map that is not loaded is passed over, and one outside the map is
    // neither saved nor touched.
    explicit CostGuard(std::map<std::uint16_t, std::uint16_t> costs)
    {
        for (const auto& info : cSingleTone<cGameManager>::GetInstance()->Pets()) {
            if (const auto it = costs.find(info->type); it != costs.end()) {
                saved[info->type] = info->cost;
                info->cost = it->second;
            }
        }
    }
    // Puts back exactly the species that were saved. It also runs when an ASSERT ends a test
    // early, so the singleton's data does not keep the changed costs.
    ~CostGuard()
    {
        for (const auto& info : cSingleTone<cGameManager>::GetInstance()->Pets()) {
            if (const auto it = saved.find(info->type); it != saved.end()) {
                info->cost = it->second;
            }
        }
    }
    // A copy would put the old costs back at its own end, while the test holding the original
    // still relies on the changed ones.
    CostGuard(const CostGuard&) = delete;
    CostGuard& operator=(const CostGuard&) = delete;

private:
    std::map<std::uint16_t, std::uint16_t> saved;
};

class PetDeckTest : public PetViewRoadTest {
protected:
    // Whether `box` shows exactly `text` in `colour`, drawn as the view draws
    // it: centred, or right-aligned `right` pixels from the edge.
    bool Shows(cStaticText& box, const std::u16string& text, std::uint32_t colour, std::int32_t right = -1)
    {
        // Draws the expected text into a second box of the same size, font, style and outline and
        // compares the pixels, so a wrong text, colour or position fails alike. With `right` = 8,
        // a box 100 wide and a text 40 wide, x is 100 - 40 - 8 = 52; centred it would be 30. A
        // negative `right` means centred, which leaves 0 free to mean flush with the edge.
        cStaticText twin;
        EXPECT_TRUE(twin.Create(&renderer, box.GetWidth(), box.GetHeight()));
        EXPECT_TRUE(twin.LoadFont(cSingleTone<cGameManager>::GetInstance()->GetFontFile(1, 0), box.GetFontSize()));
        twin.SetTextStyle(box.GetTextStyle());
        twin.SetOutlineColor(box.GetOutlineColor());
        const std::int32_t w = twin.MeasureText(text);
        const std::int32_t x =
            right < 0 ? (std::int32_t(box.GetWidth()) - w) / 2 : std::int32_t(box.GetWidth()) - w - right;
        twin.DrawTextW(x, (std::int32_t(box.GetHeight()) - twin.GetLineHeight()) / 2, text, colour, true, true);
        return twin.GetPixels() == box.GetPixels();
    }

    // Four dragons of three species in three decks of four positions:
    // deck 0 [a leads, b, -, c], deck 1 empty, deck 2 [-, -, d leads, -].
    void SetUpDecks(std::uint16_t selected)
    {
        EnterGame(4);
        // With the types 1, 2, 1, 3 given below, these costs make deck 0 worth 3 + 5 + 3 = 11 and
        // deck 2 worth 2: one over and one under the maximum of 9.
        costs.emplace(std::map<std::uint16_t, std::uint16_t>{{1, 3}, {2, 5}, {3, 2}});
        const auto& dragons = player.GetDragons();
        const std::uint16_t types[] = {1, 2, 1, 3};
        for (std::size_t i = 0; i < 4; ++i) {
            dragons[i]->type = types[i];
            ids.push_back(dragons[i]->id);
        }
        // An entry reads deck, position, dragon id, leader. An ASSERT inside a helper leaves just
        // that helper, so this wrapper is what stops SetUpDecks when SetDecks fails.
        ASSERT_NO_FATAL_FAILURE(
            SetDecks({{0, 0, ids[0], true}, {0, 1, ids[1], false}, {0, 3, ids[2], false}, {2, 2, ids[3], true}}));
        PlayerInfo info = player.GetPlayerInfo();
        info.sel_deck_id = selected;
        player.ApplyPlayerInfo(info);
        // The present status is carried over, so the update brings a new cost limit without
        // changing the status.
        AssistantUpdate assistant;
        assistant.status = player.GetAssistantStatus();
        assistant.maximum_cost = 9;
        player.SetAssistantInfo(assistant);
    }

    void Quiet()
    {
        // The two lists run in step, one text and one kind for a message, so both are emptied
        // together. After this, index 0 is the next message shown.
        presenter.shown.clear();
        presenter.kinds.clear();
    }

    std::vector<std::uint32_t> ids;
    // Set once the game data is loaded.
    std::optional<CostGuard> costs;
};

TEST_F(PetDeckTest, EachDeckIsAPageOfItsPositionsWithLeaderMarksCostAndTitle)
{
    SetUpDecks(2);
    cPetSelectView& v = MakeView(kPetViewDeck);
    ASSERT_EQ(v.PetButtons().size(), 12u) << "three decks of four positions";
    EXPECT_EQ(v.GetSlotsPerDeck(), 4);
    EXPECT_EQ(v.PageList().GetPageCount(), 3);
    EXPECT_EQ(v.PageList().GetCurrentPage(), 2) << "the selected deck shows first";
    EXPECT_FALSE(v.SpaceButton().IsVisible());
    EXPECT_TRUE(v.DeckPanel().Cost().IsVisible());
    EXPECT_TRUE(v.DeckPanel().InfoTag().IsVisible());
    EXPECT_TRUE(PetViewProbe::TitleText(v).IsVisible());

    // A slot's index is deck * 4 + position, so ids[3] in deck 2 at position 2 stands at 10. The
    // same sum gives 0 and 10 for the two leaders checked below.
    const std::uint32_t held[12] = {ids[0], ids[1], kNoPet, ids[2], kNoPet, kNoPet,
                                    kNoPet, kNoPet, kNoPet, kNoPet, ids[3], kNoPet};
    for (std::size_t i = 0; i < 12; ++i) {
        const cPetButton& button = *v.PetButtons()[i];
        EXPECT_EQ(button.GetPetId(), held[i]) << i;
        EXPECT_EQ(button.IsEmpty(), held[i] == kNoPet) << i;
        EXPECT_EQ(button.IsLeader(), i == 0 || i == 10) << i;
        EXPECT_EQ(button.Label().GetPixels().empty(), held[i] == kNoPet) << "name and cost on a held slot, " << i;
        EXPECT_EQ(button.IsGroupStart(), i == 0);
        // Starts at a value no deck has, so a call that returns true without writing the deck is
        // caught.
        std::int32_t deck = -1;
        ASSERT_TRUE(v.GetDeckOfButton(std::int32_t(i), deck));
        EXPECT_EQ(deck, std::int32_t(i) / 4);
    }
    std::int32_t deck = 0;
    // 12 and -1 lie just outside the twelve buttons on either side.
    EXPECT_FALSE(v.GetDeckOfButton(12, deck));
    EXPECT_FALSE(v.GetDeckOfButton(-1, deck));
    // The three kinds of slot picture: leader, dragon, empty.
    const cPetButton& leader = *v.PetButtons()[0];
    const cPetButton& dragon = *v.PetButtons()[1];
    const cPetButton& empty = *v.PetButtons()[2];
    EXPECT_EQ(Picture(leader, 0), Picture(*v.PetButtons()[10], 0));
    EXPECT_NE(Picture(leader, 0), Picture(dragon, 0));
    EXPECT_NE(Picture(leader, 0), Picture(leader, 3)) << "a selected leader lights up";
    EXPECT_NE(Picture(dragon, 0), Picture(empty, 0));
    EXPECT_EQ(Picture(empty, 0), Picture(empty, 3)) << "an empty slot has one picture";

    // The shown deck's positions stand in the diamond; only they are shown.
    const std::vector<cPetButton*> page = PageButtons();
    ASSERT_EQ(page.size(), 4u);
    EXPECT_EQ(page[0], v.PetButtons()[8]);
    // g is 574, so from the frame the four positions stand at x 750, 574, 574 and 398: right, top,
    // bottom and left, in the order of the deck's positions.
    const std::int32_t g = 1280 / 2 - 66;
    const std::pair<std::int32_t, std::int32_t> diamond[4] = {{g + 176, 80}, {g, 4}, {g, 152}, {g - 176, 80}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(page[i]->GetX(), v.PageList().Frame().GetX() + diamond[i].first);
        EXPECT_EQ(page[i]->GetY(), v.PageList().Frame().GetY() + diamond[i].second);
        EXPECT_TRUE(page[i]->IsVisible());
    }
    EXPECT_FALSE(v.PetButtons()[0]->IsVisible());
    // The bottom position ends above the page number under it.
    EXPECT_LE(page[2]->GetY() + std::int32_t(page[2]->GetHeight()), v.PageList().PageBox().Label().GetY());

    EXPECT_TRUE(Shows(PetViewProbe::TitleText(v), u"Deck 3/3 (in use)", kPetCreamInk));
    EXPECT_TRUE(Shows(v.DeckPanel().Cost(), u"2/9", kCostColour)) << "only the shown deck's dragons count";

    ASSERT_TRUE(v.SetDeckPage(0));
    EXPECT_EQ(v.PageList().GetCurrentPage(), 0);
    EXPECT_TRUE(v.PetButtons()[0]->IsVisible());
    EXPECT_FALSE(v.PetButtons()[10]->IsVisible());
    EXPECT_TRUE(Shows(PetViewProbe::TitleText(v), u"Deck 1/3", kPetCreamInk)) << "not the selected deck";
    EXPECT_TRUE(Shows(v.DeckPanel().Cost(), u"11/9", kCostColour)) << "3 + 5 + 3, over the assistant's maximum";
    // A dragon the keeper no longer has costs nothing.
    ASSERT_TRUE(player.DeleteDragon(ids[1]));
    // The slot still holds ids[1], but the sum asks the player model, so that dragon's 5 drops out
    // and 11 becomes 6. The text is checked after this explicit call, as the deletion went to the
    // model and not through the view.
    ASSERT_TRUE(v.UpdateDeckCostText());
    EXPECT_TRUE(Shows(v.DeckPanel().Cost(), u"6/9", kCostColour));

    // A page out of range is not refused: the call returns true and goes to the nearest deck, 7 to
    // 2 and -3 to 0.
    ASSERT_TRUE(v.SetDeckPage(7));
    EXPECT_EQ(v.PageList().GetCurrentPage(), 2) << "clamped to the last deck";
    ASSERT_TRUE(v.SetDeckPage(-3));
    EXPECT_EQ(v.PageList().GetCurrentPage(), 0);
    // The page buttons turn the decks and the title follows.
    Click(v.PageList().PageBox().NextButton());
    EXPECT_EQ(v.PageList().GetCurrentPage(), 1);
    EXPECT_TRUE(Shows(PetViewProbe::TitleText(v), u"Deck 2/3", kPetCreamInk));
    EXPECT_TRUE(Shows(v.DeckPanel().Cost(), u"0/9", kCostColour));

    std::int32_t count = -1;
    // Still 3 although ids[1] has left the player model: the count goes by what the slots hold,
    // unlike the cost above.
    ASSERT_TRUE(v.CountPetsInDeck(0, count));
    EXPECT_EQ(count, 3);
    ASSERT_TRUE(v.CountPetsInDeck(1, count));
    EXPECT_EQ(count, 0);
    // Decks run from 0 to 2, so 3 is one past the last and the call returns false.
    EXPECT_FALSE(v.CountPetsInDeck(3, count));
    EXPECT_TRUE(v.IsDeckEmpty(1));
    EXPECT_FALSE(v.IsDeckEmpty(2));
    // Every empty position can be filled.
    for (const cPetButton* button : v.PetButtons()) {
        EXPECT_TRUE(button->IsEnable());
    }
}

TEST_F(PetDeckTest, EmptyingTheLeaderHandsTheLeadOnAndEnsureLeadersPromotesTheFirstDragon)
{
    SetUpDecks(0);
    cPetSelectView& v = MakeView(kPetViewDeck);
    ASSERT_EQ(v.PetButtons().size(), 12u);
    const auto& b = v.PetButtons();
    // Slot 2 starts empty and slot 0 starts as leader, so their pictures are kept now as patterns
    // for the slots that become empty or take the lead later.
    const void* emptyPicture = Picture(*b[2], 0);
    const void* leaderPicture = Picture(*b[0], 0);

    // Slots are emptied in the order 0, 1, 3. Slot 2 is empty from the start, so once slot 1 goes
    // the lead has to pass over it to slot 3.
    ASSERT_TRUE(v.EmptySlot(0));
    EXPECT_TRUE(b[0]->IsEmpty());
    EXPECT_FALSE(b[0]->IsLeader());
    EXPECT_EQ(b[0]->GetPetId(), kNoPet);
    EXPECT_EQ(b[0]->Thumbnail(), nullptr);
    // Either sign of a blank label will do: no pixels at all, or a box that reports itself empty.
    EXPECT_TRUE(b[0]->Label().GetPixels().empty() || b[0]->Label().IsEmpty());
    EXPECT_EQ(Picture(*b[0], 0), emptyPicture);
    EXPECT_TRUE(b[1]->IsLeader()) << "the first other dragon of the deck leads";
    EXPECT_EQ(Picture(*b[1], 0), leaderPicture);
    ASSERT_TRUE(v.EmptySlot(1));
    EXPECT_TRUE(b[3]->IsLeader());
    ASSERT_TRUE(v.EmptySlot(3));
    EXPECT_TRUE(v.IsDeckEmpty(0));
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(b[i]->IsLeader()) << "the last dragon gone, nobody leads";
        EXPECT_TRUE(b[i]->IsEnable());
    }
    // A deck without dragons is no failure. The call returns true and leaves that deck without a
    // leader.
    ASSERT_TRUE(v.EnsureLeaders());
    EXPECT_FALSE(b[0]->IsLeader() || b[1]->IsLeader() || b[2]->IsLeader() || b[3]->IsLeader())
        << "no dragon to promote";
    EXPECT_TRUE(b[10]->IsLeader()) << "other decks keep theirs";

    // An empty position cannot lead, and the refusal leaves the deck its leader.
    EXPECT_FALSE(v.SetLeader(2, 0));
    EXPECT_TRUE(b[10]->IsLeader());
    EXPECT_FALSE(b[8]->IsLeader());
    // A deck that lost its leader gets its first dragon as leader.
    b[10]->SetLeader(false);
    ASSERT_TRUE(v.EnsureLeaders());
    EXPECT_TRUE(b[10]->IsLeader()) << "the deck's first dragon leads again";
    EXPECT_FALSE(v.EmptySlot(12));
    EXPECT_FALSE(v.EmptySlot(-1));

    // Moving the lead inside a deck leaves one leader.
    cPetSelectView& other = MakeView(kPetViewDeck);
    // Position 3 can lead here although slot 3 was emptied above: that changed the first view's
    // buttons, while the new view is filled from the player's decks, which still hold the dragon.
    ASSERT_TRUE(other.SetLeader(0, 3));
    EXPECT_FALSE(other.PetButtons()[0]->IsLeader());
    EXPECT_TRUE(other.PetButtons()[3]->IsLeader());

    // The deck operations leave the other kinds alone.
    cPetSelectView& habitat = MakeView(kPetViewHabitat);
    std::int32_t count = 0;
    // For a kind without decks these calls report success, and a deck counts as empty.
    // CountPetsInDeck is the exception: it has no number to give and returns false.
    EXPECT_TRUE(habitat.SetLeader(0, 0));
    EXPECT_TRUE(habitat.EnsureLeaders());
    EXPECT_TRUE(habitat.UpdateDeckEnables());
    EXPECT_TRUE(habitat.IsDeckEmpty(0));
    EXPECT_FALSE(habitat.CountPetsInDeck(0, count));
    EXPECT_TRUE(habitat.UpdateDeckPageTitle());
}

TEST_F(PetDeckTest, TheAdventuresDeckChoiceCannotPickADeckWithoutDragons)
{
    SetUpDecks(0);
    // Browse mode is entered by hand further down, after the options are changed, so the read-only
    // choice is already in force when the slots are checked.
    cPetSelectView& v = MakeView(kPetViewDeck, false);
    PetViewOptions options = v.Options();
    options.readOnlyDeck = true;
    v.SetOptions(options);
    ASSERT_TRUE(v.SetMode(kPetViewModeBrowse, true));
    for (std::size_t i = 0; i < 12; ++i) {
        // Slots 4 to 7 are deck 1 and are disabled. Slot 2 is empty too but stays enabled, since
        // the rule goes by the whole deck: one with a dragon in it can be picked by any of its
        // slots.
        EXPECT_EQ(v.PetButtons()[i]->IsEnable(), i / 4 != 1) << i;
        // An empty place is no button where decks are only chosen.
        EXPECT_EQ(v.PetButtons()[i]->IsPlaceOnly(), v.PetButtons()[i]->IsEmpty()) << i;
    }
    EXPECT_TRUE(v.PetButtons()[2]->IsPlaceOnly()) << "deck 0's empty place";
    // A keeper whose decks are missing cannot browse them.
    ASSERT_TRUE(player.SetUserDeckList({}));
    cPetSelectView& missing = MakeView(kPetViewDeck, false);
    // MakeView still hands back a view for such a keeper; it is the change to browse mode that
    // reports the missing decks.
    EXPECT_FALSE(missing.SetMode(kPetViewModeBrowse, true));
}

// ---- Renaming.

class PetRenameTest : public PetDeckTest {
protected:
    // A habitat list of three with the middle dragon selected.
    cPetSelectView& SelectSecond()
    {
        EnterGame(3);
        cPetSelectView& v = MakeView(kPetViewHabitat);
        // These are EXPECT and not ASSERT because the fatal macros cannot be used in a function
        // that returns a value. The caller therefore gets the view even after a failed check.
        EXPECT_EQ(v.PetButtons().size(), 3u);
        Click(*v.PetButtons()[1]);
        EXPECT_NE(v.GetPetModel(), nullptr);
        EXPECT_TRUE(v.Detail().NameButton().IsVisible());
        return v;
    }
    void Type(cPetSelectView& v, const std::u16string& name)
    {
        // The window opens on the present name, so the field is cleared first. InsertText goes
        // straight to the field and not through window events, which lets a test put in 17
        // characters where typing stops at 16.
        ASSERT_TRUE(v.NameEntry().Edit().ClearText());
        ASSERT_TRUE(v.NameEntry().Edit().InsertText(name));
    }
    std::string StoredName(std::uint32_t id)
    {
        // Key() already brings the where clause that picks the keeper, so the dragon's id is
        // joined on with "and".
        return Scalar("select name from dragon_info" + Key() + " and id = " + std::to_string(id));
    }
    std::u16string ClientName(std::uint32_t id)
    {
        DragonInfo dragon;
        EXPECT_TRUE(player.GetDragonInfo(id, dragon));
        return dragon.name;
    }
    void Answer(cPetSelectView& v)
    {
        // Four frames at most, so a reply that never comes ends in a failed mode check in the test
        // and not in an endless loop.
        for (int i = 0; i < 4 && v.GetMode() != kPetViewModeBrowse; ++i) {
            Frame();
        }
    }
    // The keeper's own dragon `id` renamed `name` from the view, the reply answered.
    void Rename(cPetSelectView& v, std::uint32_t id, const std::u16string& name)
    {
        // Passes by the name window's Yes and the questions behind it: the probe sets the
        // selection, with true marking the dragon as the keeper's own, and entering RenameOut
        // sends the request. The server session is updated once so that it handles the request
        // before Answer runs the client's frames.
        PetViewProbe::SetSelection(v, id, true);
        Type(v, name);
        ASSERT_TRUE(v.SetMode(kPetViewModeRenameOut, true));
        session->Update();
        Answer(v);
    }
};

TEST_F(PetRenameTest, AnAcceptedNameReachesThePlayerTheServerTheDatabaseAndTheButton)
{
    cPetSelectView& v = SelectSecond();
    // The view takes over the packet receiver while its request is out, so the one in place
    // beforehand is kept for comparison at the end.
    const ReceiverPair installed = manager->GetReceiver();
    const std::uint32_t id = v.SelectedPetId();
    const std::u16string before = ClientName(id);
    const std::vector<std::uint32_t> label = v.PetButtons()[1]->Label().GetPixels();
    Click(v.Detail().NameButton());
    ASSERT_EQ(v.GetMode(), kPetViewModeRename);
    for (const cUIBoxWithFP* box : std::initializer_list<const cUIBoxWithFP*>{
             &v.NameEntry().Window(), &v.NameEntry().Edit(), &PetViewProbe::DimBox(v), &v.NameEntry().Yes(),
             &v.NameEntry().No()}) {
        EXPECT_TRUE(box->IsVisible());
    }
    EXPECT_EQ(std::u16string(v.NameEntry().Edit().GetText()), before) << "the window opens on the current name";
    EXPECT_TRUE(v.NameEntry().Edit().IsSelected()) << "typing goes to the name";
    EXPECT_FALSE(v.PageList().IsEnable()) << "the screen behind is locked";
    EXPECT_FALSE(v.Detail().NameButton().IsEnable());
    EXPECT_TRUE(v.AreTabsLocked());

    // Exactly sixteen characters is a name.
    const std::u16string name = u"Emberwing Sixtee";
    ASSERT_EQ(name.size(), 16u);
    // Typed through the window, as a player types it.
    ASSERT_TRUE(v.NameEntry().Edit().ClearText());
    Frame({WindowEvent::Text(name)});
    ASSERT_EQ(std::u16string(v.NameEntry().Edit().GetText()), name);
    Click(v.NameEntry().Yes());
    // The window goes as soon as Yes is pressed, before the reply is in. The locks on the list,
    // the name button and the tabs are checked once the view is browsing again.
    EXPECT_FALSE(v.NameEntry().Window().IsVisible());
    Answer(v);
    ASSERT_EQ(v.GetMode(), kPetViewModeBrowse);
    EXPECT_TRUE(presenter.shown.empty()) << "success says nothing";
    EXPECT_EQ(ClientName(id), name);
    EXPECT_EQ(StoredName(id), "Emberwing Sixtee");
    // The server's own copy of the dragon is checked apart from the client's model and the
    // database row, since a rename could reach some of the three and miss another.
    DragonInfo theirs;
    ASSERT_TRUE(session->GetUser()->GetDragonInfo(id, theirs));
    EXPECT_EQ(std::u16string(theirs.name), name);
    EXPECT_NE(v.PetButtons()[1]->Label().GetPixels(), label) << "the button shows the new name";
    EXPECT_EQ(v.PetButtons()[1]->Label().GetFontSize(), 14);
    EXPECT_TRUE(v.PageList().IsEnable());
    EXPECT_TRUE(v.Detail().NameButton().IsEnable());
    EXPECT_FALSE(v.AreTabsLocked());
    EXPECT_FALSE(v.IsWaitingReply());
    EXPECT_EQ(manager->GetReceiver().user, installed.user) << "the saved handler is back";
    EXPECT_EQ(manager->GetReceiver().callback, installed.callback);
}

// A dragon's name takes only what the game's faces draw: an emoji typed stays
// out and the window's top line says so until the next character goes in;
// kana and kanji go in, and the name reaches the server whole.
TEST_F(PetRenameTest, AnEmojiTypedIsLeftOutAndTheWindowSaysSoWhileKanaAndKanjiGoIn)
{
    // The game in English draws kana and kanji with its Japanese face, as it
    // does from its start.
    struct FallbackFace {
        // The destructor takes the fallback face away even when an ASSERT leaves the test early,
        // so tests run afterwards do not inherit it.
        FallbackFace() { EXPECT_TRUE(UseJapaneseFallbackFace()); }
        ~FallbackFace() { cFreetype2Manager::GetInstance()->SetFallbackFont({}); }
    } fallback;
    cPetSelectView& v = SelectSecond();
    const std::uint32_t id = v.SelectedPetId();
    Click(v.Detail().NameButton());
    ASSERT_EQ(v.GetMode(), kPetViewModeRename);
    const cPetNameEntry& entry = v.NameEntry();
    // The window's pixels with its title on, kept as a pattern. The note is drawn into the same
    // picture, so comparing with this shows both its coming and its going.
    const std::vector<std::uint32_t> title = entry.Window().GetPixels();
    ASSERT_TRUE(v.NameEntry().Edit().ClearText());
    // The emoji is one character but two UTF-16 units. Both must stay out, or half a pair would be
    // left behind Wisp.
    Frame({WindowEvent::Text(u"Wisp\U0001F525")});
    EXPECT_EQ(std::u16string(entry.Edit().GetText()), u"Wisp");
    EXPECT_TRUE(entry.Note().IsShown());
    EXPECT_NE(entry.Window().GetPixels(), title) << "the note stands where the title was";
    // This kana goes in, yet the note stays because the clock has not moved since the refusal.
    // With 3000 ms gone by, the next accepted character takes the note away.
    Frame({WindowEvent::Text(u"\u306e")});
    EXPECT_TRUE(entry.Note().IsShown()) << "the next key typed at once keeps the note";
    clock.now += 3000;
    Frame({WindowEvent::Text(u"\u7adc")});
    EXPECT_EQ(std::u16string(entry.Edit().GetText()), u"Wisp\u306e\u7adc");
    EXPECT_FALSE(entry.Note().IsShown());
    EXPECT_EQ(entry.Window().GetPixels(), title) << "the title is back";
    Click(v.NameEntry().Yes());
    Answer(v);
    ASSERT_EQ(v.GetMode(), kPetViewModeBrowse);
    EXPECT_EQ(ClientName(id), u"Wisp\u306e\u7adc");
    EXPECT_EQ(StoredName(id), "Wisp\u306e\u7adc");

    // Refused, then closed with its no: it opens again on its title.
    Click(v.Detail().NameButton());
    ASSERT_EQ(v.GetMode(), kPetViewModeRename);
    Frame({WindowEvent::Text(u"\U0001F525")});
    EXPECT_TRUE(entry.Note().IsShown());
    Click(v.NameEntry().No());
    EXPECT_FALSE(entry.Window().IsVisible());
    EXPECT_FALSE(entry.Note().IsShown());
    Click(v.Detail().NameButton());
    ASSERT_EQ(v.GetMode(), kPetViewModeRename);
    EXPECT_EQ(entry.Window().GetPixels(), title);

    // The title's sixteen characters fit however wide the face draws them
    // (the field scrolls); a seventeenth is turned away and said so.
    const std::u16string kana =
        u"\u30a2\u30a4\u30a6\u30a8\u30aa\u30ab\u30ad\u30af\u30b1\u30b3\u30b5\u30b7\u30b9\u30bb\u30bd\u30bf";
    ASSERT_EQ(kana.size(), 16u);
    ASSERT_TRUE(v.NameEntry().Edit().ClearText());
    clock.now += 3000;
    Frame({WindowEvent::Text(kana)});
    EXPECT_EQ(std::u16string(entry.Edit().GetText()), kana);
    EXPECT_FALSE(entry.Note().IsShown());
    // The field is already full, so this character is dropped as it is typed. The limit counts
    // characters and not width, which is why the wide kana get the same sixteen as Latin letters.
    Frame({WindowEvent::Text(u"\u30c1")});
    EXPECT_EQ(std::u16string(entry.Edit().GetText()), kana);
    EXPECT_TRUE(entry.Note().IsShown()) << "the full field says so";
}

// The name window is a dialog over the view: opened by the name button it is
// shown, taking input and the box on top where its answers lie; the player's
// no (held 150 ms) closes it hidden and idle, none of it drawn.
TEST_F(PetRenameTest, TheNameWindowOpensOnTopAndItsNoLeavesItClosedHiddenAndIdle)
{
    cPetSelectView& v = SelectSecond();
    const cPetNameEntry& entry = v.NameEntry();
    // Closed, shown and active are read together each time, since a window that is hidden but
    // still active would not be idle.
    EXPECT_TRUE(entry.Closed() && !entry.IsShown() && !entry.IsActive());
    // Pressed, held 150 ms, released.
    const auto click = [this](const cUIBoxWithFP& box) {
        const std::int32_t x = box.GetX() + std::int32_t(box.GetWidth()) / 2;
        const std::int32_t y = box.GetY() + std::int32_t(box.GetHeight()) / 2;
        Frame({WindowEvent::Move(x, y), WindowEvent::Down(0, x, y)});
        clock.now += 150;
        Frame({WindowEvent::Up(0, x, y)});
    };
    click(v.Detail().NameButton());
    ASSERT_EQ(v.GetMode(), kPetViewModeRename);
    EXPECT_TRUE(!entry.Closed() && entry.IsShown() && entry.IsActive());
    cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
    // Render fills the draw queue, and swapping it with a local vector empties it again, so each
    // call looks at the boxes of one frame and not at several piled up.
    const auto topAt = [&v, &ui](const cUIBoxWithFP& box) {
        ASSERT_TRUE(v.Render());
        const cUIBoxWithFP* top =
            ui.TopBoxAt(box.GetX() + std::int32_t(box.GetWidth()) / 2, box.GetY() + std::int32_t(box.GetHeight()) / 2);
        std::vector<cUIManager::QueueEntry> dropped;
        ui.SwapQueue(dropped);
        EXPECT_EQ(top, &box);
    };
    topAt(entry.Yes());
    topAt(entry.No());
    topAt(entry.Edit());

    click(entry.No());
    EXPECT_EQ(v.GetMode(), kPetViewModeBrowse);
    EXPECT_TRUE(entry.Closed() && !entry.IsShown() && !entry.IsActive());
    ASSERT_TRUE(v.Render());
    // The queue is searched by address, because the flags checked above would not show a piece
    // that the view still hands over for drawing.
    for (const cUIManager::QueueEntry& queued : ui.Queue()) {
        for (const cUIBoxWithFP* piece :
             std::initializer_list<const cUIBoxWithFP*>{&entry.Window(), &entry.Edit(), &entry.Yes(), &entry.No()}) {
            EXPECT_NE(queued.box, piece) << "a piece of the closed window is drawn";
        }
    }
    std::vector<cUIManager::QueueEntry> dropped;
    // Drops the queued entries, which point at the view's boxes, before the view itself goes away.
    ui.SwapQueue(dropped);
}

TEST_F(PetRenameTest, EnterInTheNameWindowRenamesAsYesDoes)
{
    // This keyboard reads the same input state that the window's events change, so the key events
    // passed to Frame below can reach the name window.
    cWindowKeyboard keys(window.InputState());
    keyboard = &keys;
    manager->SetKeyboard(&keys);
    // Declared after keys and so destroyed before it: the manager lets go of the keyboard while
    // that still exists, also when an ASSERT leaves the test early.
    struct Unset {
        cGameStateManager* manager;
        ~Unset() { manager->SetKeyboard(nullptr); }
    } unset{manager.get()};
    cPetSelectView& v = SelectSecond();
    const std::uint32_t id = v.SelectedPetId();
    Click(v.Detail().NameButton());
    ASSERT_EQ(v.GetMode(), kPetViewModeRename);
    Type(v, u"Cinder");
    // Key down and key up go in separate frames, so one whole frame sees Enter held.
    Frame({WindowEvent::KeyDown(kKeyReturn)});
    Frame({WindowEvent::KeyUp(kKeyReturn)});
    EXPECT_FALSE(v.NameEntry().Window().IsVisible());
    Answer(v);
    ASSERT_EQ(v.GetMode(), kPetViewModeBrowse);
    EXPECT_EQ(ClientName(id), u"Cinder");
    EXPECT_EQ(StoredName(id), "Cinder");
}

TEST_F(PetRenameTest, APartyButtonKeepsItsSmallLabelAndADeckSlotTakesTheNewName)
{
    EnterGame();
    const std::uint32_t id = player.GetDragons().front()->id;
    ASSERT_TRUE(player.IsPetInDeck(id)) << "a new keeper's first dragon leads the first deck";
    cPetSelectView& party = MakeView(kPetViewParty);
    ASSERT_EQ(party.PetButtons().size(), 1u);
    // Read before the rename, because the redrawn label has to keep the size this kind of view
    // uses. The deck slot further down is held to 14.
    const std::int32_t size = party.PetButtons()[0]->Label().GetFontSize();
    ASSERT_NO_FATAL_FAILURE(Rename(party, id, u"Wisp"));
    EXPECT_EQ(party.GetMode(), kPetViewModeBrowse);
    EXPECT_EQ(ClientName(id), u"Wisp");
    EXPECT_EQ(StoredName(id), "Wisp");
    EXPECT_EQ(party.PetButtons()[0]->Label().GetFontSize(), size);

    cPetSelectView& deck = MakeView(kPetViewDeck);
    ASSERT_EQ(deck.PetButtons()[0]->GetPetId(), id);
    const std::vector<std::uint32_t> label = deck.PetButtons()[0]->Label().GetPixels();
    // The same dragon is renamed again, now from a deck slot. The new name has 15 characters,
    // within the limit of 16.
    ASSERT_NO_FATAL_FAILURE(Rename(deck, id, u"Wisp the Second"));
    EXPECT_EQ(StoredName(id), "Wisp the Second");
    EXPECT_NE(deck.PetButtons()[0]->Label().GetPixels(), label);
    EXPECT_EQ(deck.PetButtons()[0]->Label().GetFontSize(), 14);
}

TEST_F(PetRenameTest, TheClientRefusesEmptyAndLongNamesAndAsksAboutDuplicates)
{
    cPetSelectView& v = SelectSecond();
    const std::uint32_t id = v.SelectedPetId();
    const std::string stored = StoredName(id);
    Click(v.Detail().NameButton());
    ASSERT_EQ(v.GetMode(), kPetViewModeRename);

    // "Seventeen Letters" has 9 + 1 + 7 = 17 characters, one over the limit. Both names are
    // stopped on the client, so the mode stays at Rename and does not reach RenameOut.
    const struct {
        std::u16string name;
        std::u16string shown;
    } refused[] = {
        {u"", u"Please enter a name."},
        {u"Seventeen Letters", u"A name can have at most 16 characters."},
    };
    for (const auto& c : refused) {
        Quiet();
        Type(v, c.name);
        Click(v.NameEntry().Yes());
        ASSERT_EQ(presenter.shown.size(), 1u);
        EXPECT_EQ(presenter.shown[0], c.shown);
        // Kind 0 is a plain message; kind 1, expected further down, is a question that takes its
        // answer from presenter.answer.
        EXPECT_EQ(presenter.kinds[0], 0);
        EXPECT_EQ(v.GetMode(), kPetViewModeRename) << "the window stays open";
        EXPECT_TRUE(v.NameEntry().Window().IsVisible());
    }

    // Its own current name (every herd dragon shares it) asks first; no keeps the window.
    Quiet();
    // An answer of 1 is no and 0 is yes. It is set before the click, because the question is put
    // and answered while the click is handled.
    presenter.answer = 1;
    Type(v, ClientName(id));
    Click(v.NameEntry().Yes());
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], u"One of your dragons already has this name. Use it anyway?");
    EXPECT_EQ(presenter.kinds[0], 1);
    EXPECT_EQ(v.GetMode(), kPetViewModeRename);
    EXPECT_EQ(StoredName(id), stored);

    // No closes the window and gives the screen back.
    Click(v.NameEntry().No());
    EXPECT_EQ(v.GetMode(), kPetViewModeBrowse);
    EXPECT_FALSE(v.NameEntry().Window().IsVisible());
    EXPECT_FALSE(PetViewProbe::DimBox(v).IsVisible());
    EXPECT_TRUE(v.PageList().IsEnable());
    EXPECT_FALSE(v.AreTabsLocked());

    // Yes to the question sends the duplicate.
    Quiet();
    presenter.answer = 0;
    Click(v.Detail().NameButton());
    ASSERT_EQ(v.GetMode(), kPetViewModeRename);
    // Nothing is typed here: the window has opened on the current name, and that name is itself
    // the duplicate.
    Click(v.NameEntry().Yes());
    EXPECT_EQ(presenter.shown.size(), 1u);
    Answer(v);
    EXPECT_EQ(v.GetMode(), kPetViewModeBrowse);
    EXPECT_EQ(presenter.shown.size(), 1u) << "accepted without a further text";

    // An egg cannot be named.
    Quiet();
    // Zero in this field marks an egg. It is changed in the client's model, and the view refuses
    // before the name window opens.
    player.FindDragon(id)->is_hatching = 0;
    Click(v.Detail().NameButton());
    EXPECT_EQ(v.GetMode(), kPetViewModeBrowse);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], u"An egg cannot be named until it hatches.");
    // Nor a dragon that is not the keeper's.
    PetViewProbe::SetSelection(v, v.SelectedPetId(), false);
    EXPECT_FALSE(v.RequestRename());
}

TEST_F(PetRenameTest, AViewClosedWhileItsRequestIsOutLeavesTheReplyToTheHandlerBeforeIt)
{
    cPetSelectView& v = SelectSecond();
    const ReceiverPair installed = manager->GetReceiver();
    // The window has not been opened, but the request takes its name from this field all the same.
    Type(v, u"Gone");
    ASSERT_TRUE(v.SetMode(kPetViewModeRenameOut, true));
    EXPECT_EQ(manager->GetReceiver().user, &v);
    // v refers to a destroyed view from here on, so the checks below ask the manager, the player
    // and the database. The view has to hand the receiver back as it goes, or the reply would be
    // delivered to an object that no longer exists.
    view.reset();
    EXPECT_EQ(manager->GetReceiver().user, installed.user);
    EXPECT_EQ(manager->GetReceiver().callback, installed.callback);
    // There is no view mode left to wait on, so a fixed number of frames gives the server time to
    // handle the request and the reply time to arrive.
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    EXPECT_EQ(StoredName(player.GetDragons()[1]->id), "Gone") << "the server did its part";
}

TEST_F(PetRenameTest, AServerRefusalShowsItsTextAndLeavesThePlayerAndTheDatabaseAlone)
{
    cPetSelectView& v = SelectSecond();
    const std::uint32_t id = v.SelectedPetId();
    const std::u16string before = ClientName(id);
    const std::string stored = StoredName(id);
    // A line break is a character the server will not store.
    Click(v.Detail().NameButton());
    // The client's own checks on length and duplicates let the line break through, so the request
    // really goes out and the refusal comes back from the server.
    Type(v, u"Ember\nwing");
    Click(v.NameEntry().Yes());
    Answer(v);
    EXPECT_EQ(v.GetMode(), kPetViewModeBrowse);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], u"That request cannot be made now.");
    EXPECT_EQ(ClientName(id), before);
    EXPECT_EQ(StoredName(id), stored);
    EXPECT_TRUE(v.PageList().IsEnable()) << "unlocked after a refusal too";

    // Each refusal code the view knows, as the server's reply would carry it.
    const struct {
        std::uint32_t code;
        const char16_t* shown;
    } refusals[] = {
        {eBRPE_NOT_FOUND, u"That name cannot be used."},
        {eBRPE_INVALID_VALUE, u"That request cannot be made now."},
        {eBRPE_PROCESS_ERROR, u"Something went wrong. Please try again."},
        {eBRPE_OUT_OF_STEP, nullptr},
    };
    for (const auto& r : refusals) {
        Quiet();
        Click(v.Detail().NameButton());
        Type(v, u"Cinder");
        Click(v.NameEntry().Yes());
        ASSERT_EQ(v.GetMode(), kPetViewModeRenameOut);
        ASSERT_TRUE(v.IsWaitingReply());
        // The request stays with the server; the reply comes from here.
        GetVirtualNetwork()->Clear();
        cStdPacket reply(Msg::RenameOfPetAns::kId);
        // The extra parentheses keep the macro from splitting its argument at the comma inside the
        // braces. The code under test travels in the second field of the head.
        ASSERT_TRUE((Msg::ReplyHead{0, r.code}.Write(reply)));
        manager->OnPacket(reply);
        // The wait is over as soon as the packet is handled, but the mode is looked at after one
        // more frame, in which the view returns to browsing.
        EXPECT_FALSE(v.IsWaitingReply());
        Frame();
        EXPECT_EQ(v.GetMode(), kPetViewModeBrowse);
        if (r.shown == nullptr) {
            EXPECT_TRUE(presenter.shown.empty()) << "an unknown code closes quietly";
        } else {
            ASSERT_EQ(presenter.shown.size(), 1u) << r.code;
            EXPECT_EQ(presenter.shown[0], r.shown);
        }
        EXPECT_EQ(ClientName(id), before);
    }
}

// ---- Habitat expansion.

class PetHabitatTest : public PetDeckTest {
protected:
    // Gold starts out equal on the client and the server. The habitat is copied as it stands
    // before any purchase, and the tests rely on that copy for expected sizes and for putting the
    // client's model back. kindInfo holds the prices, the step and the largest size for its kind.
    cPetSelectView& HabitatView(std::int32_t gold)
    {
        EnterGame(2);
        SetGold(gold, gold);
        cPetSelectView& v = MakeView(kPetViewHabitat);
        habitat = player.GetDragonHabitatList().front();
        EXPECT_TRUE(cSingleTone<cGameManager>::GetInstance()->GetDragonHabitat(habitat.habitat_id, kindInfo));
        return v;
    }
    std::int64_t StoredSlots()
    {
        // The row is found by the habitat's own id. habitat_id names the kind of habitat and would
        // not tell one row from another.
        return std::stoll(
            Scalar("select slot_size from user_dragon_habitat" + Key() + " and id = " + std::to_string(habitat.id)));
    }
    std::int64_t StoredGold() { return std::stoll(Scalar("select gold from pc_info" + Key())); }
    void Answer(cPetSelectView& v)
    {
        for (int i = 0; i < 4 && v.GetMode() != kPetViewModeBrowse; ++i) {
            Frame();
        }
    }
    DragonHabitat habitat;
    HabitatInfo kindInfo;
};

TEST_F(PetHabitatTest, ABoughtExpansionIsPaidOnBothSidesAndShownOnTheSpaceCounter)
{
    cPetSelectView& v = HabitatView(5000);
    const ReceiverPair installed = manager->GetReceiver();
    ASSERT_EQ(kindInfo.addition_gold, 2000) << "the first habitat of a new keeper";
    ASSERT_EQ(kindInfo.addition_cash, 0);
    EXPECT_TRUE(Shows(v.SpaceButton(), u"2/" + ToU16((long long)habitat.slot_size), 0xFFFFFFFFu, 8));

    Click(v.SpaceButton());
    ASSERT_GE(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], u"Add 1 slot to your habitat?\nPrice: 2,000 gold")
        << "one slot, said as one; no cash line without a cash price";
    EXPECT_EQ(presenter.kinds[0], 1);
    Answer(v);
    ASSERT_EQ(v.GetMode(), kPetViewModeBrowse);
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[1], u"Your habitat has grown!");
    // Worked out from the copy taken before the purchase, since the player's own list has already
    // grown by now.
    const std::uint32_t grown = habitat.slot_size + kindInfo.addition_space_unit;
    // 5000 - 2000 = 3000, looked up in the client's model, the server's user and the database,
    // because each holds its own figure.
    EXPECT_EQ(player.GetPlayerInfo().gold, 3000);
    EXPECT_EQ(session->GetUser()->GetPlayerInfo().gold, 3000);
    EXPECT_EQ(StoredGold(), 3000);
    EXPECT_EQ(player.GetDragonHabitatList().front().slot_size, grown);
    EXPECT_EQ(StoredSlots(), grown);
    EXPECT_TRUE(Shows(v.SpaceButton(), u"2/" + ToU16((long long)grown), 0xFFFFFFFFu, 8));
    EXPECT_EQ(manager->GetReceiver().user, installed.user);
}

TEST_F(PetHabitatTest, RefusalsOnTheClientAndTheServerChangeNothing)
{
    cPetSelectView& v = HabitatView(5000);
    // Changes the habitat in the client's model alone. The server and the database keep theirs, so
    // the tests can make the two sides disagree on purpose.
    const auto clientHabitat = [&](std::uint32_t kind, std::uint32_t slots) {
        DragonHabitat changed = habitat;
        changed.habitat_id = kind;
        changed.slot_size = slots;
        ASSERT_TRUE(player.UpdateDragonHabitat(changed));
    };
    // One unit short of the largest size can still grow; at it, no question.
    clientHabitat(habitat.habitat_id, kindInfo.max_size - kindInfo.addition_space_unit);
    presenter.answer = 1;
    Click(v.SpaceButton());
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.kinds[0], 1) << "the question";
    EXPECT_EQ(v.GetMode(), kPetViewModeBrowse) << "answered no";
    Quiet();
    // One slot more than that, and a further unit would pass max_size, so the refusal comes in
    // place of the question.
    clientHabitat(habitat.habitat_id, kindInfo.max_size - kindInfo.addition_space_unit + 1);
    Click(v.SpaceButton());
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], u"This habitat has reached its largest size.");

    // Gold short on the client: no request.
    presenter.answer = 0;
    Quiet();
    clientHabitat(habitat.habitat_id, habitat.slot_size);
    // The first figure is the client's gold, the second the server's. At 1999 the client is one
    // short of the price of 2000 and stops after the question, although the server would have had
    // enough.
    SetGold(1999, 5000);
    Click(v.SpaceButton());
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[1], u"You do not have enough gold.");
    EXPECT_EQ(v.GetMode(), kPetViewModeBrowse);
    EXPECT_EQ(StoredSlots(), habitat.slot_size);

    // A cash price: its own line, and cash short on the client.
    Quiet();
    // Moves the client's habitat to kind 4 with 4 slots. That kind is priced in cash, so the
    // question has a cash figure and no gold one.
    clientHabitat(4, 4);
    HabitatInfo crag;
    ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->GetDragonHabitat(4, crag));
    Click(v.SpaceButton());
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[0], u"Add " + ToU16((long long)crag.addition_space_unit) +
                                      u" slots to your habitat?\nPrice: " + ToU16((long long)crag.addition_cash) +
                                      u" cash");
    EXPECT_EQ(presenter.shown[1], u"You do not have enough cash.");

    // The server finds the gold short that the client thought enough.
    Quiet();
    clientHabitat(habitat.habitat_id, habitat.slot_size);
    // Now the sides are swapped: the client passes its own check with 5000 and the server refuses
    // at 1999. The text is the same as for the client's refusal, so the gold and slots on both
    // sides are what show that nothing was bought.
    SetGold(5000, 1999);
    Click(v.SpaceButton());
    Answer(v);
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[1], u"You do not have enough gold.");
    EXPECT_EQ(player.GetPlayerInfo().gold, 5000) << "the player model is left alone";
    EXPECT_EQ(player.GetDragonHabitatList().front().slot_size, habitat.slot_size);
    EXPECT_EQ(StoredGold(), 1999);
    EXPECT_EQ(StoredSlots(), habitat.slot_size);

    // The server's habitat is already at its largest.
    Quiet();
    SetGold(5000, 5000);
    DragonHabitat full = habitat;
    full.slot_size = kindInfo.max_size;
    // The server's habitat is full while the client's still has room, so the question is asked and
    // the request sent. The text differs from the one the client gives at its own limit, which
    // tells the two refusals apart.
    ASSERT_TRUE(session->GetUser()->UpdateDragonHabitat(full));
    Click(v.SpaceButton());
    Answer(v);
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[1], u"This habitat cannot grow any further.");
    EXPECT_EQ(player.GetPlayerInfo().gold, 5000);
    EXPECT_EQ(StoredGold(), 5000);

    // Without a habitat there is nothing to ask or send.
    ASSERT_TRUE(player.SetDragonHabitatList({}));
    EXPECT_FALSE(v.ConfirmHabitatExpansion());
    // Entering the request mode has to fail without changing the mode or starting a wait, or the
    // view would go on expecting a reply to a request that was not sent.
    EXPECT_FALSE(v.SetMode(kPetViewModeExpandOut, true));
    EXPECT_EQ(v.GetMode(), kPetViewModeBrowse);
    EXPECT_FALSE(v.IsWaitingReply());
}

} // namespace
} // namespace Lumra::PetViewTest
