/*
 * Drives a combo box through its whole cycle: a click on the face opens a centred list over a
 * dimmed screen, and the next click picks an item or closes the list. The fixture builds one box
 * with three items before each test, and ClickAt sends a press and a release and returns the
 * result. A result lasts for one frame of input, so tests read it straight after the event that
 * caused it. Further tests cover selection by number, drawing order, disabling and item sounds.
 */
#include "ControlFixture.h"

#include "ui/ComboBox.h"

#include "sound/RecordingSoundDevice.h"
#include "sound/Sound.h"
#include "sound/SoundFactory.h"

#include <vector>

namespace Lumra {
namespace {

using TestKit::kLatinFont;

// 1024 x 768 screen; the list of three 120 x 40 items (spacing 12) and
// height 200 sits centred at (452, 284); items at list rows 0, 52, 104.
class ComboBoxTest : public TestKit::ControlFixture {
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        ASSERT_TRUE(combo.Create(&renderer, 300, 300));
        ASSERT_TRUE(SetThree());
        // The face is 160 wide and starts at (20, 30), so the point (40, 40) used for clicks on it
        // lies inside.
        combo.SetPosition(20, 30);
    }
    // Returns the result instead of asserting, so that SetUp can stop the test with its own
    // ASSERT.
    bool SetThree()
    {
        // Kept in a member because SetItems takes a raw pointer to the text and some tests pass
        // the same path again.
        itemImage = Image(120, 40);
        return combo.SetItems(Image(160, 32, 0xFF306090u), kLatinFont, 16, 0xFFFFFFFFu, kTextOutline, 0xFF000000u,
                              {u"Low", u"Middle", u"High"}, 200, itemImage.c_str(), kLatinFont.c_str(), 0xFFFFFFFFu,
                              0xFF000000u);
    }
    // A whole click (press, release) on the screen; the result after it.
    std::int32_t ClickAt(std::int32_t x, std::int32_t y)
    {
        Feed(combo, kMouseLeftPressed, x, y);
        // A press alone must never give a result; opening, picking and closing all wait for the
        // release.
        EXPECT_EQ(combo.GetResult(), kComboNothing);
        Feed(combo, kMouseLeftReleased, x, y);
        return combo.GetResult();
    }
    static constexpr std::int32_t kFaceX = 40, kFaceY = 40;
    // Centring gives (1024 - 120) / 2 = 452 and (768 - 200) / 2 = 284. Items repeat every 40 + 12
    // = 52 rows, so Item(2) is the point (512, 284 + 20 + 104 = 408). A change to the image size
    // or list height in SetThree must be carried over here.
    static constexpr std::int32_t kListX = 452, kListY = 284;
    // The screen point inside item i.
    static std::pair<std::int32_t, std::int32_t> Item(int i) { return {kListX + 60, kListY + 20 + 52 * i}; }

    cComboBox combo;
    std::u16string itemImage;
};

TEST_F(ComboBoxTest, SetItemsFitsTheListAndLeavesItClosedWithNothingSelected)
{
    EXPECT_EQ(combo.GetWidth(), 160u) << "the face image sizes the face";
    EXPECT_EQ(combo.List().GetWidth(), 120u);
    EXPECT_EQ(combo.List().GetHeight(), 200u);
    EXPECT_EQ(combo.List().GetX(), kListX);
    EXPECT_EQ(combo.List().GetY(), kListY);
    EXPECT_EQ(combo.List().Items().size(), 3u);
    // Relative to the list, not the screen: one item height of 40 plus the spacing of 12.
    EXPECT_EQ(combo.ItemButton(1)->GetY(), 52);
    EXPECT_EQ(combo.ItemButton(0)->GetFontSize(), 19);
    // White rows in a shadow read too weakly on their plates: under an
    // outlined face they take the outline.
    EXPECT_EQ(combo.ItemButton(0)->GetTextStyle(), kTextOutline);
    EXPECT_FALSE(combo.IsOpen());
    EXPECT_FALSE(combo.List().IsVisible());
    EXPECT_EQ(combo.GetSelection(), -1);
    EXPECT_TRUE(combo.IsEmpty());
    EXPECT_EQ(combo.Dimming().GetWidth(), 1024u);
    // Black with alpha 0xC8, so the screen below still shows through faintly.
    EXPECT_EQ(combo.Dimming().GetColor(), 0xC8000000u);

    // A null item image or a null item font makes SetItems return false; the two calls differ only
    // in which of them is null.
    EXPECT_FALSE(
        combo.SetItems(Image(160, 32), kLatinFont, 16, 0, 0, 0, {u"a"}, 200, nullptr, kLatinFont.c_str(), 0, 0));
    EXPECT_FALSE(
        combo.SetItems(Image(160, 32), kLatinFont, 16, 0, 0, 0, {u"a"}, 200, itemImage.c_str(), nullptr, 0, 0));
}

TEST_F(ComboBoxTest, OpenPickAndClose)
{
    struct Step {
        const char* what;
        std::int32_t x, y;
        std::int32_t result;
        bool open;
        std::int32_t selection;
    };
    const auto [x0, y0] = Item(0);
    const auto [x2, y2] = Item(2);
    // The rows run on one combo box, so each starts from the selection and open state the row
    // before it left. Picking item 2 while it is already selected gives kComboClosed rather than
    // kComboChanged, so kComboChanged means that the selection really is different.
    const Step steps[] = {
        {"click the face: opens", kFaceX, kFaceY, kComboOpened, true, -1},
        {"pick the third item", x2, y2, kComboChanged, false, 2},
        {"open again", kFaceX, kFaceY, kComboOpened, true, 2},
        {"the selected item again: closed unchanged", x2, y2, kComboClosed, false, 2},
        {"open", kFaceX, kFaceY, kComboOpened, true, 2},
        {"outside the list: closed unchanged", 900, 700, kComboClosed, false, 2},
        {"open", kFaceX, kFaceY, kComboOpened, true, 2},
        {"on the face itself (outside the list): closes", kFaceX, kFaceY, kComboClosed, false, 2},
        {"open", kFaceX, kFaceY, kComboOpened, true, 2},
        {"first item", x0, y0, kComboChanged, false, 0},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(ClickAt(s.x, s.y), s.result) << s.what;
        EXPECT_EQ(combo.IsOpen(), s.open) << s.what;
        EXPECT_EQ(combo.List().IsVisible(), s.open) << s.what;
        // With the face switched off, a click on it while the list is open counts as a click
        // outside the list and closes it, instead of opening it again.
        EXPECT_EQ(combo.IsEnable(), !s.open) << "the face is off while open: " << s.what;
        EXPECT_EQ(combo.GetSelection(), s.selection) << s.what;
        // An idle frame clears the result, so the next row does not see the old one.
        Feed(combo, kMouseNone, s.x, s.y);
        EXPECT_EQ(combo.GetResult(), kComboNothing) << "the next frame: " << s.what;
    }
    EXPECT_FALSE(combo.IsEmpty()) << "the face shows the choice";
}

TEST_F(ComboBoxTest, ResultIsNothingWhileTheListStaysOpen)
{
    ASSERT_EQ(ClickAt(kFaceX, kFaceY), kComboOpened);
    const auto [x, y] = Item(1);
    // No release is among these events, so pressing and holding on an item picks nothing and
    // leaves the list open.
    for (std::int32_t code : {kMouseNone, kMouseLeftPressed, kMouseLeftHeld, kMouseNone}) {
        Feed(combo, code, x, y);
        EXPECT_EQ(combo.GetResult(), kComboNothing) << code;
        EXPECT_TRUE(combo.IsOpen());
    }
    // A press outside does not close; only a release does.
    Feed(combo, kMouseLeftPressed, 5, 700);
    EXPECT_TRUE(combo.IsOpen());
}

TEST_F(ComboBoxTest, SelectionIsClampedAndMinusOneClearsTheFace)
{
    struct Case {
        std::int32_t asked, selected;
        bool faceEmpty;
    };
    // Numbers are clamped to the range -1 to 2: 5 becomes 2 and -7 becomes -1. The order
    // alternates between choosing and clearing, so the face is seen to fill again after it was
    // emptied.
    const Case cases[] = {{1, 1, false}, {5, 2, false}, {-7, -1, true}, {2, 2, false}, {-1, -1, true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(combo.SetSelection(c.asked));
        EXPECT_EQ(combo.GetSelection(), c.selected) << c.asked;
        EXPECT_EQ(combo.IsEmpty(), c.faceEmpty) << c.asked;
    }
    // An empty item list is accepted. The last valid index is then 0 - 1 = -1, so every number
    // asked for ends as no selection.
    ASSERT_TRUE(combo.SetItems(Image(160, 32), kLatinFont, 16, 0xFFFFFFFFu, 0, 0, {}, 200, itemImage.c_str(),
                               kLatinFont.c_str(), 0, 0));
    for (std::int32_t n : {0, 3, -1}) {
        ASSERT_TRUE(combo.SetSelection(n));
        EXPECT_EQ(combo.GetSelection(), -1) << "no items: " << n;
        EXPECT_TRUE(combo.IsEmpty());
    }
}

TEST_F(ComboBoxTest, RenderQueuesTheListOverTheDimmingOverTheFace)
{
    ASSERT_EQ(ClickAt(kFaceX, kFaceY), kComboOpened);
    // Empties the queue first, so that the count of three covers this Render alone. Later entries
    // lie over earlier ones, which is why the list must come last.
    Manager().Release();
    ASSERT_TRUE(combo.Render());
    const auto& queue = Manager().Queue();
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue[0].box, &combo);
    EXPECT_EQ(queue[1].box, &combo.Dimming());
    EXPECT_EQ(queue[2].box, &combo.List());

    // Hidden, nothing is queued; shown again while open, the list comes back.
    Manager().Release();
    // Hiding the box hides its list without closing it, so showing the box again brings the list
    // back with no new click.
    combo.SetVisible(false);
    EXPECT_FALSE(combo.List().IsVisible());
    ASSERT_TRUE(combo.Render());
    EXPECT_TRUE(Manager().Queue().empty());
    combo.SetVisible(true);
    EXPECT_TRUE(combo.List().IsVisible());
}

TEST_F(ComboBoxTest, ADisabledBoxDoesNotOpen)
{
    combo.SetEnable(false);
    EXPECT_EQ(ClickAt(kFaceX, kFaceY), kComboNothing);
    EXPECT_FALSE(combo.IsOpen());
    // Enabling the box must not enable the closed list as well, or the invisible list could take
    // clicks meant for what lies at its place.
    combo.SetEnable(true);
    EXPECT_FALSE(combo.List().IsEnable()) << "a closed list takes no clicks";
    EXPECT_EQ(ClickAt(kFaceX, kFaceY), kComboOpened);
}

TEST_F(ComboBoxTest, EveryItemClicksWithTheCommonButtonSound)
{
    cRecordingSoundDevice device;
    cSoundFactory factory(device);
    // The state passed here is 3, yet the items carry their sound under kControlPressed and have
    // none under 3.
    ASSERT_TRUE(combo.SetItemSound(3, u"ResourceFiles/Sounds/none.wav", &factory));
    for (std::size_t i = 0; i < 3; ++i) {
        const cSound* sound = combo.ItemButton(i)->GetSound(kControlPressed);
        ASSERT_NE(sound, nullptr);
        EXPECT_NE(sound->Get(), nullptr) << i;
        EXPECT_EQ(combo.ItemButton(i)->GetSound(3), nullptr);
    }
    // The sounds go back to the factory before it goes.
    ASSERT_TRUE(combo.Release());
    EXPECT_EQ(combo.ItemButton(0), nullptr);
}

} // namespace
} // namespace Lumra
