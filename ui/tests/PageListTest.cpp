#include "ui/IconTextBox.h"
#include "ui/tests/GameFonts.h"
#include "ui/MultiImageBox.h"
#include "ui/PageBox.h"
#include "ui/PageList.h"
#include "ui/UIManager.h"
#include "ui/testkit/RecordingRenderer.h"
#include "UiFilesFixture.h"

#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "graphics/Freetype2.h"
#include "graphics/PngFile.h"
#include "graphics/SpriteFile.h"
#include "platform/HeadlessWindow.h"
#include "platform/RecordingWindow.h"
#include "sound/NullSoundDevice.h"
#include "sound/Sound.h"
#include "sound/SoundFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {
namespace {

// An item that remembers the notifications it got, in order.
class cNotedButton : public cButton {
public:
    bool OnNotify(std::uint32_t code) override
    {
        notes.push_back(code);
        return true;
    }
    std::vector<std::uint32_t> notes;
};

class PageListTest : public TestKit::UiFilesFixture {
protected:
    void SetUp() override
    {
        UiFilesFixture::SetUp();
        WriteImage("frame.png", 300, 240, 0xFFF7EBD3u);
        WriteImage("prev.png", 40, 32, 0xFF74A94Fu);
        WriteImage("next.png", 40, 32, 0xFF548338u);
        WriteImage("item.png", 200, 30, 0xFFB5774Au);
        WriteImage("item_down.png", 200, 30, 0xFF8C5634u);
        WriteImage("icon.png", 48, 40, 0xFFF2C14Eu);
        ASSERT_TRUE(window.Create(640, 480));
    }

    // A list of 300 x 240 at (50, 40): 40 x 32 page buttons, 200 x 30 items
    // from (10, 12), five rows of one column.
    void MakeList(cPageList& list, cAPI* input = nullptr)
    {
        ASSERT_TRUE(list.Create(input != nullptr ? input : &window, &renderer, 300, 240, TestKit::kLatinFontPath, 12,
                                TestKit::kLatinFontPath, 14));
        ASSERT_TRUE(list.SetFrameImage(File("frame.png").c_str()));
        ASSERT_TRUE(list.SetPrevButtonImage(File("prev.png")));
        ASSERT_TRUE(list.SetNextButtonImage(File("next.png")));
        ASSERT_TRUE(list.SetItemImage(File("item.png")));
        list.SetItemOrigin(10, 12);
        ASSERT_TRUE(list.SetPosition(50, 40));
    }
    void AddItems(cPageList& list, int count)
    {
        for (int i = 0; i < count; ++i) {
            items.push_back(std::make_unique<cNotedButton>());
            ASSERT_TRUE(list.SetupItem(items.back().get()));
            ASSERT_EQ(list.AddItem(items.back().get()), std::int32_t(items.size()));
        }
    }
    // One mouse frame: the window takes the input, the list reads it.
    void Mouse(cPageList& list, std::int32_t code, std::int32_t x, std::int32_t y)
    {
        window.QueueMouse({code, x, y});
        ASSERT_TRUE(window.Pump());
        ASSERT_TRUE(list.ProcessInput());
    }
    void Click(cPageList& list, cButton& button)
    {
        const std::int32_t x = button.GetX() + 5, y = button.GetY() + 5;
        Mouse(list, kMouseLeftPressed, x, y);
        Mouse(list, kMouseLeftReleased, x, y);
        Mouse(list, kMouseNoMessage, x, y);
    }
    // What the page label shows: its pixels against a box drawn with the
    // text alone, as the label draws it.
    static std::string LabelReads(cPageBox& box, const std::vector<std::string>& candidates)
    {
        for (const std::string& text : candidates) {
            cStaticText reference;
            if (!reference.Create(box.Label().GetRenderer(), box.Label().GetWidth(), box.Label().GetHeight()) ||
                !reference.LoadFont(TestKit::kLatinFontPath, 14)) {
                return "?";
            }
            const std::int32_t x = std::int32_t(reference.GetWidth() / 2) - reference.MeasureTextA(text) / 2;
            const std::int32_t y = std::int32_t(reference.GetHeight() / 2) - reference.GetLineHeight() / 2;
            reference.DrawTextA(x, y, text, box.GetLabelColor(), true, true);
            if (reference.GetPixels() == box.Label().GetPixels()) {
                return text;
            }
        }
        return "none of them";
    }
    static std::vector<std::string> Labels()
    {
        std::vector<std::string> all;
        for (int count = 1; count <= 4; ++count) {
            for (int page = 1; page <= count; ++page) {
                all.push_back(std::to_string(page) + "/" + std::to_string(count));
            }
        }
        return all;
    }

    cRecordingAPI window;
    std::vector<std::unique_ptr<cNotedButton>> items;
};

TEST_F(PageListTest, ElevenItemsInFiveRowsMakeThreePagesAndTurnOnlyWithinThem)
{
    cPageList list;
    MakeList(list);
    AddItems(list, 11);
    cPageBox& pages = list.PageBox();
    EXPECT_EQ(list.GetPageCount(), 3);
    EXPECT_EQ(list.GetCurrentPage(), 0);
    EXPECT_EQ(LabelReads(pages, Labels()), "1/3");

    // The page box sits centred on the frame, its bottom 8 pixels above the
    // frame's bottom edge: 40 + 48 + 40 wide, 32 high.
    EXPECT_EQ(pages.GetWidth(), 128u);
    EXPECT_EQ(pages.GetHeight(), 32u);
    EXPECT_EQ(pages.PrevButton().GetX(), 50 + 150 - 64);
    EXPECT_EQ(pages.PrevButton().GetY(), 40 + 240 - 8 - 32);
    EXPECT_EQ(pages.Label().GetX(), 50 + 150 - 64 + 40);
    EXPECT_EQ(pages.NextButton().GetX(), 50 + 150 - 64 + 88);

    struct Step {
        const char* what;
        bool next;
        std::int32_t page;
        const char* label;
        std::size_t shown;
    };
    const Step steps[] = {
        {"previous on the first page stays", false, 0, "1/3", 5},
        {"next", true, 1, "2/3", 5},
        {"next to the last page", true, 2, "3/3", 1},
        {"next on the last page stays", true, 2, "3/3", 1},
        {"back", false, 1, "2/3", 5},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        for (auto& item : items) {
            item->notes.clear();
        }
        Click(list, s.next ? pages.NextButton() : pages.PrevButton());
        EXPECT_EQ(list.GetCurrentPage(), s.page);
        EXPECT_EQ(LabelReads(pages, Labels()), s.label);
        const std::vector<cButton*> shown = list.PageItems();
        ASSERT_EQ(shown.size(), s.shown);
        // The page's items stand in the grid from the frame's corner.
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i], items[std::size_t(s.page) * 5 + i].get());
            EXPECT_EQ(shown[i]->GetX(), 50 + 10);
            EXPECT_EQ(shown[i]->GetY(), 40 + 12 + std::int32_t(i) * 32);
        }
        // A turn tells every item.
        EXPECT_EQ(items[0]->notes, std::vector<std::uint32_t>{kPageItemShown});
    }

    // Only the current page is drawn and fed: frame, two buttons, the label,
    // then the five items of page two.
    renderer.draws.clear();
    ASSERT_TRUE(list.Render());
    ASSERT_TRUE(Manager().Render());
    EXPECT_EQ(renderer.draws.size(), 1u + 2 + 1 + 5);
    cButton& onPage = *items[5];
    cButton& offPage = *items[0];
    const std::int32_t px = onPage.GetX() + 3, py = onPage.GetY() + 3;
    // The item of page one lay at the same place.
    EXPECT_EQ(offPage.GetX(), onPage.GetX());
    Mouse(list, kMouseLeftPressed, px, py);
    EXPECT_EQ(onPage.GetState(), kControlPressed);
    EXPECT_EQ(offPage.GetState(), kControlNormal);
    Mouse(list, kMouseLeftReleased, px, py);
    EXPECT_EQ(onPage.GetState(), kControlClicked);
    EXPECT_EQ(list.GetCurrentPage(), 1);
}

// The lit part of a text box, in screen pixels: left, top, right, bottom
// (exclusive); all zero when nothing is lit.
std::array<std::int32_t, 4> LitBounds(cStaticText& box)
{
    const std::vector<std::uint32_t> pixels = box.GetPixels();
    const auto width = std::int32_t(box.GetWidth());
    std::array<std::int32_t, 4> bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if ((pixels[i] >> 24) == 0) {
            continue;
        }
        const auto x = std::int32_t(i) % width, y = std::int32_t(i) / width;
        bounds = {std::min(bounds[0], x), std::min(bounds[1], y), std::max(bounds[2], x + 1),
                  std::max(bounds[3], y + 1)};
    }
    if (bounds[2] == INT32_MIN) {
        return {0, 0, 0, 0};
    }
    return {bounds[0] + box.GetX(), bounds[1] + box.GetY(), bounds[2] + box.GetX(), bounds[3] + box.GetY()};
}

// An empty list says so inside its frame, a long notice steps down to fit,
// and the notice goes while the list holds an item.
// The wheel over the list turns its pages as the buttons do (owners see the
// button's click); over anything else it turns nothing.
TEST_F(PageListTest, TheWheelOverTheListTurnsItsPages)
{
    cHeadlessAPI mouse;
    ASSERT_TRUE(mouse.Create(640, 480));
    cPageList list;
    MakeList(list, &mouse);
    AddItems(list, 11);
    const auto wheel = [&](int notches, std::int32_t x, std::int32_t y) {
        mouse.QueueFrame({WindowEvent::Wheel(notches, x, y)});
        ASSERT_TRUE(mouse.Pump());
        ASSERT_TRUE(list.ProcessInput());
    };
    const auto still = [&] {
        mouse.QueueFrame({});
        ASSERT_TRUE(mouse.Pump());
        ASSERT_TRUE(list.ProcessInput());
    };
    struct Turn {
        const char* what;
        int notches;
        std::int32_t x, y;
        std::int32_t page;
        bool nextClicked, prevClicked;
    };
    const Turn turns[] = {
        {"towards the user: the next page", -1, 150, 100, 1, true, false},
        {"outside the list: nothing", -1, 600, 400, 1, false, false},
        {"two notches turn one page a frame", -2, 150, 100, 2, true, false},
        {"past the last: nothing", -1, 150, 100, 2, false, false},
        {"away from the user: back", 1, 150, 100, 1, false, true},
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.what);
        wheel(turn.notches, turn.x, turn.y);
        EXPECT_EQ(list.GetCurrentPage(), turn.page);
        EXPECT_EQ(list.PageBox().NextButton().GetState() == kControlClicked, turn.nextClicked);
        EXPECT_EQ(list.PageBox().PrevButton().GetState() == kControlClicked, turn.prevClicked);
        EXPECT_EQ(list.PageItems().size(), turn.page == 2 ? 1u : 5u);
        still();
        EXPECT_EQ(list.GetCurrentPage(), turn.page) << "a frame without a turn stays";
        EXPECT_EQ(list.PageBox().NextButton().GetState(), kControlNormal);
    }
}

TEST_F(PageListTest, EmptyListShowsItsNoticeInsideTheFrameUntilAnItemIsAdded)
{
    for (const std::u16string& text :
         {std::u16string(u"No orders yet"), std::u16string(u"Nothing is listed here yet, not a single order at all")}) {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        cPageList list;
        MakeList(list);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_FALSE(list.IsEmptyTextShown());
        ASSERT_TRUE(list.SetEmptyText(text));
        EXPECT_TRUE(list.IsEmptyTextShown());
        ASSERT_NE(list.EmptyNotice(), nullptr);
        const std::array<std::int32_t, 4> lit = LitBounds(*list.EmptyNotice());
        EXPECT_GT(lit[2], lit[0]);
        EXPECT_GE(lit[0], 50);
        EXPECT_GE(lit[1], 40 + list.GetItemOriginY());
        EXPECT_LE(lit[2], 350);
        EXPECT_LE(lit[3], 280);
        // Centred across the frame, within a few pixels.
        EXPECT_NEAR((lit[0] + lit[2]) / 2, 200, 4);

        AddItems(list, 1);
        EXPECT_FALSE(list.IsEmptyTextShown());
        ASSERT_TRUE(list.RemoveAllItems());
        EXPECT_TRUE(list.IsEmptyTextShown());
        ASSERT_TRUE(list.SetEmptyText(u""));
        EXPECT_FALSE(list.IsEmptyTextShown());
        items.clear();
    }
}

TEST_F(PageListTest, RemovingAndCountChangesKeepThePageInRange)
{
    cPageList list;
    MakeList(list);
    AddItems(list, 11);
    // To the last page, then its only item goes.
    ASSERT_TRUE(list.ShowItemPage(items[10].get()));
    EXPECT_EQ(list.GetCurrentPage(), 2);
    EXPECT_EQ(LabelReads(list.PageBox(), Labels()), "3/3");
    items[10]->SetState(kControlHeld);
    ASSERT_TRUE(list.RemoveItem(items[10].get()));
    EXPECT_EQ(items[10]->GetState(), kControlNormal) << "a removed item is reset";
    EXPECT_FALSE(list.Contains(items[10].get()));
    EXPECT_EQ(list.GetPageCount(), 2);
    EXPECT_EQ(list.GetCurrentPage(), 1);
    EXPECT_EQ(LabelReads(list.PageBox(), Labels()), "2/2");
    // Removing what is not listed changes nothing.
    EXPECT_TRUE(list.RemoveItem(items[10].get()));
    EXPECT_FALSE(list.ShowItemPage(items[10].get()));
    // Null and a second add of the same item are refused.
    EXPECT_EQ(list.AddItem(nullptr), 0);
    EXPECT_EQ(list.AddItem(items[3].get()), 0);
    EXPECT_EQ(list.Items().size(), 10u);

    // Columns: back to the first page; the count waits for the next add.
    ASSERT_TRUE(list.SetColumnCount(2));
    EXPECT_EQ(list.GetCurrentPage(), 0);
    EXPECT_EQ(list.GetPageCount(), 2);
    EXPECT_EQ(list.PageItems().size(), 10u);
    // Two columns: the second column one item width and the gap along.
    EXPECT_EQ(items[1]->GetX(), 50 + 10 + 200 + 2);
    EXPECT_EQ(items[1]->GetY(), 40 + 12);
    EXPECT_EQ(items[2]->GetY(), 40 + 12 + 32);
    ASSERT_TRUE(list.AddItem(items[10].get()));
    EXPECT_EQ(list.GetPageCount(), 2);
    EXPECT_EQ(LabelReads(list.PageBox(), Labels()), "1/2");

    // Rows: the page stays while it exists, the count is not recomputed.
    ASSERT_TRUE(list.ShowItemPage(items[10].get()));
    EXPECT_EQ(list.GetCurrentPage(), 1);
    ASSERT_TRUE(list.SetRowCount(3));
    EXPECT_EQ(list.GetCurrentPage(), 1);
    EXPECT_EQ(list.GetPageCount(), 2);
    EXPECT_EQ(list.PageItems().front(), items[6].get());
    ASSERT_TRUE(list.SetRowCount(10));
    EXPECT_EQ(list.GetCurrentPage(), 1) << "the page count is still two";
    EXPECT_TRUE(list.PageItems().empty());
    ASSERT_TRUE(list.RemoveItem(items[0].get()));
    EXPECT_EQ(list.GetPageCount(), 1);
    EXPECT_EQ(list.GetCurrentPage(), 0);

    // No rows at all: one page with nothing on it, never a division by zero.
    ASSERT_TRUE(list.SetRowCount(0));
    EXPECT_TRUE(list.PageItems().empty());
    EXPECT_EQ(list.AddItem(items[0].get()), 11);
    EXPECT_EQ(list.GetPageCount(), 1);
    EXPECT_FALSE(list.ShowItemPage(items[0].get()));
    ASSERT_TRUE(list.Render());

    ASSERT_TRUE(list.RemoveAllItems());
    EXPECT_TRUE(list.Items().empty());
    EXPECT_EQ(list.GetPageCount(), 1);
    EXPECT_EQ(LabelReads(list.PageBox(), Labels()), "1/1");
    EXPECT_EQ(items[0]->GetImageCount(), 1) << "the items are not touched";
}

TEST_F(PageListTest, NotificationsGoToShownItemsFirstThenTwiceToHiddenOnes)
{
    cPageList list;
    MakeList(list);
    AddItems(list, 4);
    items[1]->SetVisible(false);
    items[3]->SetVisible(false);
    ASSERT_TRUE(list.NotifyItems());
    EXPECT_EQ(items[0]->notes, std::vector<std::uint32_t>{kPageItemShown});
    EXPECT_EQ(items[1]->notes, (std::vector<std::uint32_t>{kPageItemHidden, kPageItemHiddenAfter}));
    EXPECT_EQ(items[2]->notes, std::vector<std::uint32_t>{kPageItemShown});
    EXPECT_EQ(items[3]->notes, (std::vector<std::uint32_t>{kPageItemHidden, kPageItemHiddenAfter}));
}

TEST_F(PageListTest, CustomPositionsPlaceEveryRowAtTheSamePoints)
{
    cPageList list;
    MakeList(list);
    list.SetCustomPositions({{20, 30}, {150, 60}});
    ASSERT_TRUE(list.SetColumnCount(2));
    ASSERT_TRUE(list.SetRowCount(1));
    AddItems(list, 5);
    EXPECT_EQ(list.GetPageCount(), 3);
    struct Case {
        std::int32_t page;
        std::vector<std::size_t> shown;
    };
    const Case cases[] = {{0, {0, 1}}, {1, {2, 3}}, {2, {4}}};
    for (const Case& c : cases) {
        ASSERT_TRUE(list.ShowItemPage(items[c.shown.front()].get()));
        ASSERT_EQ(list.GetCurrentPage(), c.page);
        for (std::size_t j = 0; j < c.shown.size(); ++j) {
            const cButton& item = *items[c.shown[j]];
            EXPECT_EQ(item.GetX(), 50 + list.CustomPositions()[j].x) << c.page;
            EXPECT_EQ(item.GetY(), 40 + list.CustomPositions()[j].y) << c.page;
        }
    }
    // With a count that differs from the columns, the grid again.
    std::vector<cPageList::Point> positions = list.CustomPositions();
    positions.push_back({0, 0});
    list.SetCustomPositions(positions);
    ASSERT_TRUE(list.ShowItemPage(items[0].get()));
    EXPECT_EQ(items[1]->GetX(), 50 + 10 + 200 + 2);
}

TEST_F(PageListTest, ItemsFrameDecorationAndSoundsAreSetUpAsTheListSays)
{
    // Made before the list: the buttons' sounds go back to it.
    cNullSoundDevice device;
    cSoundFactory factory(device);
    cPageList list;
    MakeList(list);
    std::array<std::u16string, 3> images = list.ItemImages();
    images[1] = File("item_down.png");
    list.SetItemImages(images);
    cButton item;
    ASSERT_TRUE(item.Create(&renderer, 5, 5));
    ASSERT_TRUE(list.SetupItem(&item));
    EXPECT_EQ(item.GetImageCount(), 2);
    EXPECT_EQ(item.GetWidth(), 200u) << "sized by its normal image";
    EXPECT_NE(item.GetFont()->GetFace(), nullptr);
    EXPECT_FALSE(list.SetupItem(nullptr));
    // A list without item images makes bare 256 x 32 items.
    cPageList bare;
    ASSERT_TRUE(bare.Create(&window, &renderer, 200, 100, "", 12, TestKit::kLatinFontPath, 12));
    cButton plain;
    ASSERT_TRUE(bare.SetupItem(&plain));
    EXPECT_EQ(plain.GetWidth(), 256u);
    EXPECT_EQ(plain.GetHeight(), 32u);
    EXPECT_EQ(plain.GetImageCount(), 0);
    // The frame's size is its label's; a frame from the layout takes its size.
    EXPECT_EQ(bare.GetWidth(), 200u);
    EXPECT_EQ(bare.GetHeight(), 100u);
    EXPECT_EQ(list.GetWidth(), 300u);

    // The page buttons play the one page sound, whatever is asked for.
    {
        TestKit::cScopedCwd cwd(WYRM_GAME_DIR);
        EXPECT_TRUE(list.SetPrevButtonSound(3, u"ResourceFiles/Sounds/nothing.wav", &factory));
        EXPECT_TRUE(list.SetNextButtonSound(0, u"", &factory));
        for (cButton* button : {&list.PageBox().PrevButton(), &list.PageBox().NextButton()}) {
            const cSound* sound = button->GetSound(kControlPressed);
            ASSERT_NE(sound, nullptr);
            EXPECT_NE(const_cast<cSound*>(sound)->Get(), nullptr);
            EXPECT_EQ(button->GetSound(3), nullptr);
        }
        // The decoration, once, at its offset from the frame.
        list.SetDecorationOffset(12, 68);
        ASSERT_TRUE(list.CreateDecoration());
        ASSERT_TRUE(list.CreateDecoration());
        ASSERT_NE(list.Decoration(), nullptr);
        EXPECT_GT(list.Decoration()->GetWidth(), 1u);
    }
    ASSERT_TRUE(list.UpdateLayout());
    EXPECT_EQ(list.Decoration()->GetX(), 62);
    EXPECT_EQ(list.Decoration()->GetY(), 108);

    // Moved: the frame, the page box and the decoration go along.
    ASSERT_TRUE(list.SetPosition(100, 10));
    EXPECT_EQ(list.Frame().GetX(), 100);
    EXPECT_EQ(list.PageBox().PrevButton().GetX(), 100 + 150 - 64);
    EXPECT_EQ(list.Decoration()->GetX(), 112);
    // A frame rebuilt stays where the list is.
    ASSERT_TRUE(list.SetFrameImage(File("item.png").c_str()));
    EXPECT_EQ(list.Frame().GetX(), 100);
    EXPECT_EQ(list.PageBox().PrevButton().GetY(), 10 + 30 - 8 - 32);

    // Hidden: nothing drawn, nothing fed.
    ASSERT_TRUE(list.SetVisible(false));
    renderer.draws.clear();
    ASSERT_TRUE(list.Render());
    ASSERT_TRUE(Manager().Render());
    EXPECT_TRUE(renderer.draws.empty());
}

TEST_F(PageListTest, PageBoxWithoutButtonsShowsTheLabelAloneAtItsPosition)
{
    cPageBox box;
    ASSERT_TRUE(box.Create(&renderer, 64, TestKit::kLatinFontPath, 14));
    EXPECT_EQ(LabelReads(box, Labels()), "1/1");
    ASSERT_TRUE(box.SetPosition(30, 20));
    EXPECT_EQ(box.GetWidth(), 64u * 3);
    EXPECT_EQ(box.Label().GetX(), 94);
    ASSERT_TRUE(box.SetButtonsShown(false));
    EXPECT_EQ(box.Label().GetX(), 30);
    EXPECT_EQ(box.Label().GetY(), 20);
    EXPECT_EQ(box.GetWidth(), 64u);
    EXPECT_EQ(box.GetHeight(), 32u);
    renderer.draws.clear();
    ASSERT_TRUE(box.Render());
    ASSERT_TRUE(Manager().Render());
    EXPECT_EQ(renderer.draws.size(), 1u) << "the label alone";

    // Owners set the pages and redraw the label.
    box.SetPageCount(4);
    box.SetCurrentPage(2);
    ASSERT_TRUE(box.UpdateLabel());
    EXPECT_EQ(LabelReads(box, Labels()), "3/4");
    box.SetLabelColor(0xFFFFFFFFu);
    ASSERT_TRUE(box.UpdateLabel());
    EXPECT_EQ(LabelReads(box, Labels()), "3/4");
}

TEST_F(PageListTest, IconTextBoxCentresItsTextBesideTheIcon)
{
    cIconTextBox box;
    ASSERT_TRUE(box.Create(&window, &renderer, 320, TestKit::kLatinFontPath, 18));
    ASSERT_TRUE(box.SetPosition(40, 60));
    ASSERT_TRUE(box.SetIconAndText(File("icon.png"), u"Moonherb", 0xFF3B2519u));
    EXPECT_EQ(box.Icon().GetWidth(), 48u);
    EXPECT_EQ(box.Label().GetX(), 88);
    EXPECT_EQ(box.Label().GetY(), 60);
    EXPECT_EQ(box.Label().GetWidth(), 320u);
    EXPECT_EQ(box.Label().GetHeight(), 40u);

    // The ink lies from x = 16, centred on the icon's middle row; rows are
    // counted from the icon's top.
    const auto inkRows = [&](std::int32_t& top, std::int32_t& bottom, std::int32_t& left) {
        top = 1000, bottom = -1, left = 1000;
        const auto& pixels = box.Label().GetPixels();
        const std::int32_t rise = box.Label().GetY() - box.Icon().GetY();
        for (std::int32_t y = 0; y < std::int32_t(box.Label().GetHeight()); ++y) {
            for (std::int32_t x = 0; x < 320; ++x) {
                if ((pixels[std::size_t(y) * 320 + std::size_t(x)] >> 24) > 0x80u) {
                    top = std::min(top, rise + y);
                    bottom = std::max(bottom, rise + y);
                    left = std::min(left, x);
                }
            }
        }
    };
    std::int32_t top = 0, bottom = 0, left = 0;
    inkRows(top, bottom, left);
    EXPECT_GE(left, 16);
    EXPECT_LE(left, 20);
    const std::int32_t line = box.Label().GetLineHeight();
    const std::int32_t lineTop = 20 - line / 2;
    EXPECT_GE(top, lineTop);
    EXPECT_LE(bottom, lineTop + line);
    EXPECT_NEAR((top + bottom) / 2.0, 20.0, line / 3.0);
    // Two lines: the block of both is centred.
    ASSERT_TRUE(box.SetIconAndText(File("icon.png"), u"Moon\nherb", 0xFF3B2519u));
    inkRows(top, bottom, left);
    EXPECT_GE(top, 20 - line);
    EXPECT_LE(bottom, 20 + line);
    EXPECT_GT(bottom - top, line);
    // A text taller than the icon takes a label as tall as its lines, whose
    // middle is the icon's: none of it is cut.
    for (const std::u16string_view text : {u"Moon\nherb\nleaf", u"Moon\nherb\nleaf\nroot"}) {
        ASSERT_TRUE(box.SetIconAndText(File("icon.png"), text, 0xFF3B2519u));
        const std::int32_t lines = std::int32_t(std::count(text.begin(), text.end(), u'\n')) + 1;
        EXPECT_EQ(box.Label().GetHeight(), std::uint32_t(lines * line)) << lines;
        EXPECT_EQ(box.Label().GetY() + std::int32_t(box.Label().GetHeight() / 2), 60 + 20) << lines;
        inkRows(top, bottom, left);
        EXPECT_GT(top, box.Label().GetY() - 60) << lines;
        EXPECT_LT(bottom, box.Label().GetY() - 60 + std::int32_t(box.Label().GetHeight()) - 1) << lines;
    }
    ASSERT_TRUE(box.SetIconAndText(File("icon.png"), u"Moonherb", 0xFF3B2519u));
    EXPECT_EQ(box.Label().GetY(), 60);
    EXPECT_EQ(box.Label().GetHeight(), 40u);

    // It reads the window's mouse itself: a movable label follows a drag.
    box.Label().SetMovable(true);
    for (const cRecordingAPI::MouseInput& input :
         {cRecordingAPI::MouseInput{kMouseLeftPressed, 100, 70}, cRecordingAPI::MouseInput{kMouseNoMessage, 110, 75}}) {
        window.QueueMouse(input);
        ASSERT_TRUE(window.Pump());
        ASSERT_TRUE(box.ProcessInput());
    }
    EXPECT_EQ(box.Label().GetX(), 98);
    ASSERT_TRUE(box.SetEnable(false));
    window.QueueMouse({kMouseNoMessage, 130, 75});
    ASSERT_TRUE(window.Pump());
    ASSERT_TRUE(box.ProcessInput());
    EXPECT_EQ(box.Label().GetX(), 98) << "a disabled box takes no input";

    renderer.draws.clear();
    ASSERT_TRUE(box.Render());
    ASSERT_TRUE(Manager().Render());
    EXPECT_EQ(renderer.draws.size(), 2u);
    ASSERT_TRUE(box.SetVisible(false));
    renderer.draws.clear();
    ASSERT_TRUE(box.Render());
    ASSERT_TRUE(Manager().Render());
    EXPECT_TRUE(renderer.draws.empty());
    EXPECT_FALSE(box.SetIconAndText(File("missing.png"), u"x", 0xFF000000u));
}

TEST_F(PageListTest, MultiImageBoxLoadsEachLayerWithItsDepthAndOffset)
{
    WriteImage("body.png", 64, 96, 0xFFD96A3Cu);
    WriteImage("trim.png", 32, 16, 0xFFF2C14Eu);
    dir.Write("costume.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<Layer priority="20" offset="4 -2">
  <Information filename="body.png" param="0x7"/>
  <Information filename="trim.png" visible="1" param="7" offset="8 8"/>
</Layer>
<Layer priority="5" offset=" 10	12 ">
  <Information filename="trim.png" param="3"/>
</Layer>
)");
    cMultiImageBox box;
    EXPECT_FALSE(box.Create(nullptr));
    EXPECT_FALSE(box.LoadXML(u"costume.xml", FromUtf8(dir.Path().string() + "/").c_str())) << "no renderer yet";
    ASSERT_TRUE(box.Create(&renderer));
    const std::u16string prefix = FromUtf8(dir.Path().string() + "/");
    ASSERT_TRUE(box.LoadXML(u"costume.xml", prefix.c_str()));
    ASSERT_EQ(box.Layers().size(), 2u);
    EXPECT_EQ(box.Layers()[0].box->GetDepth(), 20);
    EXPECT_EQ(box.Layers()[1].box->GetDepth(), 5);
    EXPECT_EQ(box.Layers()[0].box->GetImageCount(), 2);
    EXPECT_EQ(box.Layers()[0].box->GetWidth(), 64u);
    ASSERT_TRUE(box.SetPosition(100, 200));
    EXPECT_EQ(box.Layers()[0].box->GetX(), 104);
    EXPECT_EQ(box.Layers()[0].box->GetY(), 198);
    EXPECT_EQ(box.Layers()[1].box->GetX(), 110);
    EXPECT_EQ(box.Layers()[1].box->GetY(), 212);

    // The dye key colours every image layer that carries it.
    ASSERT_TRUE(box.SetLayerColor(0xFF4B9EC2u, 7));
    EXPECT_EQ(box.GetColor(), 0xFF4B9EC2u);
    for (const UILayer& layer : box.Layers()[0].box->Layers()) {
        EXPECT_EQ(layer.color, 0xFF4B9EC2u);
    }
    EXPECT_EQ(box.Layers()[1].box->Layers()[0].color, 0xFFFFFFFFu);

    // Queued by depth: the later layer with the lower priority draws first.
    renderer.draws.clear();
    ASSERT_TRUE(box.Render());
    ASSERT_TRUE(Manager().Render());
    ASSERT_EQ(renderer.draws.size(), 3u);
    EXPECT_FLOAT_EQ(renderer.ScreenRect(renderer.draws[0]).left, 110.0f);
    box.SetVisible(false);
    renderer.draws.clear();
    ASSERT_TRUE(box.Render());
    ASSERT_TRUE(box.Draw());
    EXPECT_TRUE(renderer.draws.empty());

    // A failing layer stops the load; the layers before it stay.
    dir.Write("broken.xml", R"(<Layer priority="1" offset="0 0"><Information filename="body.png"/></Layer>
<Layer priority="2" offset="0 0"><Information filename="missing.png"/></Layer>
<Layer priority="3" offset="0 0"><Information filename="body.png"/></Layer>)");
    EXPECT_FALSE(box.LoadXML(u"broken.xml", prefix.c_str()));
    ASSERT_EQ(box.Layers().size(), 1u);
    EXPECT_EQ(box.Layers()[0].priority, 1);
    // No layers at all is a success; a missing file is not.
    dir.Write("empty.xml", R"(<?xml version="1.0"?><Other/>)");
    EXPECT_TRUE(box.LoadXML(u"empty.xml", prefix.c_str()));
    EXPECT_TRUE(box.Layers().empty());
    EXPECT_FALSE(box.LoadXML(u"nothing.xml", prefix.c_str()));
}

// What the page controls name themselves, and the page buttons the screens
// give them, are built into the game directory as sprites that read.
TEST(PageListContentTest, TheImagesAndSoundsThePageControlsNameAreBuilt)
{
    for (const char16_t* name :
         {kPageListDecoration, u"ResourceFiles/Common/prev_btn01.lsf", u"ResourceFiles/Common/next_btn01.lsf"}) {
        const std::string path = std::string(WYRM_GAME_DIR) + "/" + ToUtf8(name);
        SpriteImage image;
        EXPECT_TRUE(ReadSpriteFile(path, &image)) << path;
        EXPECT_GT(image.width, 1u) << path;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(WYRM_GAME_DIR) + "/" + ToUtf8(kPageButtonSound)));
}

} // namespace
} // namespace Lumra
