// Every field a player types a name or a line into says so when it turns a
// typed character away, in the player's language: an emoji no face draws,
// or a character past what the field holds. Typed into the window as a
// player types, each field where the game shows it.

#include "client/social/MailBox.h"
#include "client/social/tests/friends/FriendFixture.h"
#include "platform/WindowInput.h"

#include <string>

namespace Lumra::FriendTest {
namespace {

class FieldNoteTest : public QuestTest::KeyedRoad<FriendRoadTest> {
protected:
    void SetUp() override
    {
        KeyedRoad::SetUp();
        if (!HasFatalFailure()) {
            manager->SetMailBoxMaker(&cMailBox::Make);
        }
    }
    void TearDown() override
    {
        if (manager != nullptr) {
            if (cQuickDialog* bar = manager->QuickDialog()) {
                bar->CloseAll();
            }
            manager->SetMailBoxMaker(nullptr);
        }
        KeyedRoad::TearDown();
    }
};

struct FieldNoteCase {
    const char* name;
    // 's' the friend search, 'p' the own profile's introduction, 'g' the
    // gift's recipient. (The join form's fields: the entry screens' tests.)
    char field;
    // The words for a character the field cannot hold: a name's or any text's.
    std::uint32_t refused;
};

TEST_F(FieldNoteTest, EachFieldSaysWhenItTurnsATypedCharacterAway)
{
    const FieldNoteCase cases[] = {
        {"the friend search", 's', 1708},
        {"the own profile's introduction", 'p', 1709},
        {"the gift's recipient", 'g', 1708},
    };
    OpenFriends();
    ASSERT_FALSE(HasFatalFailure());
    for (const FieldNoteCase& c : cases) {
        SCOPED_TRACE(c.name);
        cEditControl* field = nullptr;
        const cFieldNote* note = nullptr;
        // Where the note is written: a line of its own, or the hint over the field.
        const cStaticText* where = nullptr;
        if (c.field == 's') {
            ChooseTab(2);
            field = &Dialog()->SearchField();
            note = &Dialog()->SearchNote().Note();
            where = &Dialog()->SearchNote().Label();
        } else if (c.field == 'p') {
            Click(Dialog()->ProfileButton());
            Settle();
            cFriendProfile& profile = Dialog()->Profile();
            Click(profile.EditButton());
            ASSERT_EQ(profile.GetMode(), cFriendProfile::kEditing);
            field = &profile.EditField();
            note = &profile.EditNote();
            where = &profile.EditHint();
        } else {
            manager->QuickDialog()->CloseAll();
            Settle();
            ASSERT_TRUE(manager->QuickDialog()->OpenMailBox());
            Settle();
            auto* box = dynamic_cast<cMailBox*>(manager->QuickDialog()->Dialog());
            ASSERT_NE(box, nullptr);
            Click(box->ComposeButton());
            Settle();
            ASSERT_EQ(box->GetMode(), cMailBox::kModeCompose);
            field = &box->Gift().RecipientEdit();
            note = &box->Gift().FieldNote().Note();
            where = &box->Gift().FieldNote().Label();
        }
        ASSERT_TRUE(field->IsVisible());
        Click(*field);
        ASSERT_TRUE(field->IsSelected());
        field->ClearText();
        const std::vector<std::uint32_t> before = where->GetPixels();
        const auto shows = [&] { return where->IsVisible() && where->GetPixels() != before; };
        const auto text = [&] { return std::u16string(field->GetText()); };
        EXPECT_FALSE(note->IsShown());

        Frame({WindowEvent::Text(u"Bea\U0001F409")});
        Frame();
        EXPECT_EQ(text(), u"Bea");
        EXPECT_EQ(note->Words(), Text(c.refused));
        EXPECT_TRUE(shows()) << "the note stands where the player looks";

        // Read, and typed on: gone.
        clock.now += 3000;
        Frame({WindowEvent::Text(u"a")});
        Frame();
        EXPECT_EQ(text(), u"Beaa");
        EXPECT_FALSE(note->IsShown());
        EXPECT_FALSE(shows());

        // Typed past what the field holds.
        Frame({WindowEvent::Text(std::u16string(60, u'W'))});
        Frame();
        EXPECT_LT(text().size(), 64u);
        EXPECT_EQ(note->Words(), Text(1710));
        EXPECT_TRUE(shows());
    }
}

} // namespace
} // namespace Lumra::FriendTest
