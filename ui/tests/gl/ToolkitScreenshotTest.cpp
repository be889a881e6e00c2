// One of each control of the toolkit on one screen, drawn by the GL renderer
// off-screen and kept as PNG screenshots in the build folder, in English and
// in Japanese: "ui_toolkit_<language>.png" with the controls alone and
// "ui_toolkit_message_<language>.png" with the message box open over them.

#include "ui/AlarmButton.h"
#include "graphics/AnimationBox.h"
#include "ui/AnimationFrameText.h"
#include "ui/Button.h"
#include "ui/ButtonBar.h"
#include "ui/ComboBox.h"
#include "ui/EditControl.h"
#include "ui/GageBox.h"
#include "ui/IconButton.h"
#include "ui/IconTextBox.h"
#include "ui/InstallButton.h"
#include "ui/QuestBar.h"
#include "ui/LoadingBox.h"
#include "ui/MessageBox.h"
#include "ui/MultiImageBox.h"
#include "ui/MultiSelectButton.h"
#include "ui/PageList.h"
#include "ui/ProgressBox.h"
#include "ui/ResizingBox.h"
#include "ui/ScreenBox.h"
#include "ui/ScrollList.h"
#include "ui/ScrollSelector.h"
#include "ui/ScrollText.h"
#include "ui/SpinControl.h"
#include "ui/StaticText.h"
#include "ui/StaticTextWithProgress.h"
#include "ui/UIManager.h"

#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "framework/testkit/FakeClock.h"
#include "framework/testkit/TempDir.h"
#include "graphics/PngFile.h"
#include "graphics/RenderTarget.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "graphics/gltestkit/HiddenGlSurface.h"
#include "platform/RecordingMessageBox.h"
#include "platform/RecordingWindow.h"

#include "ShootingBoxHost.h"
#include "CheckBoxFace.h"
#include "FormControls.h"
#include "InstallRowBar.h"
#include "SubButtonCount.h"
#include "ui/tests/GameFonts.h"
#include "UiGlFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {
namespace {

// Builds one screen of UI controls for each of two languages, draws it off-screen and checks it by
// comparing pixels. A pass fills a local Toolkit from one ToolkitScreenshotTexts entry and takes
// three frames: the backdrop alone, all the controls, and the controls with a message box over
// them. Changed counts the pixels that differ between two frames, so the backdrop has to be shot
// first. A clock moved by hand and made-up input events bring the moving controls to a chosen
// state before the second frame. Toolkit::Release ends each pass while the item buttons still
// exist.
constexpr std::uint32_t kToolkitScreenshotWidth = 1280;
constexpr std::uint32_t kToolkitScreenshotHeight = 800;
// Colours are 32-bit ARGB with the alpha in the top byte, so both of these are fully opaque.
constexpr std::uint32_t kInk = 0xFF3B2519u;
constexpr std::uint32_t kPaper = 0xFFF7EBD3u;

// The language table fills this struct by position. A member added, removed or moved here needs
// the same change in both entries, or the strings after it land in the wrong controls.
struct ToolkitScreenshotTexts {
    const char* language;
    std::string font;
    std::u16string title, start, check, slow, fast, typed, quest, count, scrollText, herb, reward, listTitle;
    // The scroll list reads the first six names by index, so fewer than six would run past the
    // end. The size also sets how many items the page list gets, and with them its page count.
    std::vector<std::u16string> dragons;
    // Used round and round by the page list through a modulo, so the list may be shorter than the
    // number of items but must not be empty.
    std::vector<std::u16string> shortNames;
    // One caption for each of the four bar buttons, read by key 0 to 3.
    std::vector<std::u16string> barCaptions;
    // Exactly the entries 0, 1 and 2 go into the combo box.
    std::vector<std::u16string> levels;
    std::u16string row, strip;
    std::u16string message, yes, no;
};

// Adds to the GL fixture a recording window for the controls that want one at creation, and the
// pixel count that the checks rest on.
class ToolkitScreenshotTest : public TestKit::cUiGlTest<kToolkitScreenshotWidth, kToolkitScreenshotHeight> {
protected:
    // When the base set-up does not end up ready, this returns before the window is made.
    void SetUp() override
    {
        cUiGlTest::SetUp();
        if (!Ready()) {
            return;
        }
        ASSERT_TRUE(m_window.Create(kToolkitScreenshotWidth, kToolkitScreenshotHeight));
    }
    // Pixels in the rectangle that differ from the backdrop shot.
    static std::size_t Changed(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, std::int32_t x,
                               std::int32_t y, std::int32_t w, std::int32_t h)
    {
        // The rectangle is half open: x and y are counted, x + w and y + h are not, so 128 by 44
        // looks at 5632 pixels. A width or height of zero gives 0. Both frames must have the same
        // size and hold the whole rectangle, since the same coordinates index both. Any difference
        // in a pixel counts as one, however small.
        std::size_t n = 0;
        for (std::int32_t j = y; j < y + h; ++j) {
            for (std::int32_t i = x; i < x + w; ++i) {
                n += At(a, i, j) != At(b, i, j) ? 1 : 0;
            }
        }
        return n;
    }

    // The spin box, the icon text and the page list are given its address. As a member of the
    // fixture it outlives the Toolkit, which is local to one pass of the loop.
    cRecordingAPI m_window;
};

// The whole toolkit, built over the backdrop; every control at its own
// place so that the screenshot shows each one whole.
struct Toolkit {
    cImageBox backdrop;
    cStaticText title;
    // First column: a panel of the simple controls.
    cResizingBox panel;
    TestKit::FormControls form;
    cEditControl edit, secret;
    cSpinTextBox spin;
    cProgressBox progress;
    cIconTextBox iconText;
    cIconButton<cButton> iconButton;
    cLoadingBox<cButton> loading;
    // Centre: lists and texts.
    cScrollList list;
    // Held by pointer so that a button keeps its address when the vector grows; the list is handed
    // that address. The same holds for pageItems and carouselItems.
    std::vector<std::unique_ptr<cButton>> listItems;
    cScrollText scrollText;
    cStaticTextWithProgress quest;
    // Right: the page list and the multi image.
    cPageList pages;
    std::vector<std::unique_ptr<cIconButton<cButton>>> pageItems;
    cMultiImageBox multi;
    // The second half of the toolkit: a gauge, a three-piece frame, an
    // animation, a combo box, an install row, a multi-select button, the
    // carousel and the main button bar docked at the bottom.
    cGageBox gauge;
    cResizingBox strip;
    // Declared before the animation that is given its address, so it is destroyed after it.
    std::unique_ptr<cUIFrameSource> frames;
    cAnimationBox animation;
    cComboBox combo;
    cInstallButton install;
    cMultiSelectButton multiSelect;
    std::vector<std::unique_ptr<cButton>> carouselItems;
    cScrollSelector carousel;
    cButtonBar bar;

    // Runs twice in a pass, once for the plain frame and once beneath the message box, so both
    // pictures come from the same calls. The backdrop goes first because it fills the whole
    // screen.
    void Render()
    {
        backdrop.Render();
        title.Render();
        panel.Render();
        form.Render();
        edit.Render();
        secret.Render();
        spin.Render();
        progress.Render();
        iconText.Render();
        iconButton.Render();
        loading.Render();
        list.Render();
        scrollText.Render();
        quest.Render();
        pages.Render();
        multi.Render();
        gauge.Render();
        strip.Render();
        animation.Render();
        install.Render();
        multiSelect.Render();
        carousel.Render();
        bar.Render();
        // Last: an open list dims everything under it.
        combo.Render();
    }
    // Has to run before the Toolkit goes out of scope. Members are destroyed in reverse order, so
    // listItems and pageItems go before the list and the page list that were given their
    // addresses.
    void Release()
    {
        list.Release();
        pages.Release();
        carousel.Release();
        bar.Release();
    }
};

// The languages share one test body. A failed ASSERT in it ends the whole test, so a fault in the
// English pass means the Japanese one does not run; a failed EXPECT is recorded and the pass goes
// on to save its picture.
TEST_F(ToolkitScreenshotTest, EveryControlOnOneScreenInEnglishAndJapanese)
{
    // Lives outside the loop because both passes load the check box faces and multi.xml from it.
    TestKit::cTempDir dir;
    TestKit::WriteCheckBoxFaces(dir);
    // A multi image from one layout: the egg icon and its mark, each at its
    // own offset (at the depth of every other control, so the message box's
    // dimming covers it too).
    dir.Write("multi.xml", R"(<Layer priority="1000" offset="0 0">
  <Information filename="ResourceFiles/System/icon.lsf" visible="1"/>
</Layer>
<Layer priority="1000" offset="44 40">
  <Information filename="ResourceFiles/Quest/quest_mark.lsf" visible="1"/>
</Layer>)");
    const std::u16string multiXml = FromUtf8(dir.File("multi.xml"));

    // Both entries carry twelve dragons and twelve short names. Keep the two counts of dragons
    // equal, since the page count asserted below is the same for both languages.
    const ToolkitScreenshotTexts languages[] = {
        {"en",
         TestKit::kLatinFont,
         u"Wyrmhollow toolkit",
         u"Start",
         u"Music on",
         u"Slow",
         u"Fast",
         u"Wyrmhollow",
         u"Gather moonherbs",
         u"3 / 5",
         u"The valley was carved\nlong ago by an ancient\nwyrm. Keepers raise\ntheir dragons here\nwith the help of "
         u"an\n"
         u"assistant, watched\nover by Elder Maren.",
         u"Moonherb",
         u"Egg",
         u"Quests",
         {u"Hearthling Drake", u"Brookfin Wyvern", u"Mossback Wyrm", u"Sprig Wyrmling", u"Pebble Drakelet",
          u"Ashen Salamander", u"Mire Serpent", u"Mossback Elder", u"Ember Wisp", u"River Sprite", u"Stone Imp",
          u"Glade Moth"},
         {u"Hearth", u"Brook", u"Moss", u"Sprig", u"Pebble", u"Ashen", u"Mire", u"Elder", u"Ember", u"River", u"Stone",
          u"Glade"},
         {u"Eggs", u"Shop", u"Map", u"Book"},
         {u"Low", u"Middle", u"High"},
         u"Iron sword",
         u"Three pieces",
         u"Hatch the egg now?\nThis cannot be undone.",
         u"Yes",
         u"No"},
        {"ja",
         TestKit::kJapaneseFont,
         u"ワームホロウの部品",
         u"開始",
         u"音楽をかける",
         u"ゆっくり",
         u"はやく",
         u"竜の谷へようこそ",
         u"月光草をあつめる",
         u"3 / 5",
         u"この谷は遠い昔、\nいにしえの竜が\n刻んだもの。\n飼い主たちは助手と\nともにここで竜を育て、\nマレン長老が\n見"
         u"守っている。",
         u"月光草",
         u"卵",
         u"クエスト",
         {u"ハースリング・ドレイク", u"ブルックフィン", u"モスバック", u"スプリグ", u"ペブル", u"アッシェン", u"マイア",
          u"モスバック長老", u"エンバー", u"リバー", u"ストーン", u"グレイド"},
         {u"ハース", u"ブルック", u"モス", u"スプリグ", u"ペブル", u"アッシュ", u"マイア", u"長老", u"エンバー",
          u"リバー", u"ストーン", u"グレイド"},
         {u"たまご", u"お店", u"地図", u"図鑑"},
         {u"低", u"中", u"高"},
         u"鉄の剣",
         u"三つの部品",
         u"卵をいまかえしますか？\nやり直しはできません。",
         u"はい",
         u"いいえ"},
    };
    for (const ToolkitScreenshotTexts& t : languages) {
        // Puts the language into the message of a failure in this pass, as the checks are
        // otherwise the same for both.
        SCOPED_TRACE(t.language);
        // A new clock for each pass, so the gauge and the animation start from the same point in
        // both languages. It is declared before the Toolkit and so outlives it.
        TestKit::cFakeClock clock;
        cRenderer* r = m_renderer.get();
        Toolkit k;
        // The backdrop: an image box with the title screen's picture.
        ASSERT_TRUE(k.backdrop.Create(r, 16, 16));
        ASSERT_TRUE(k.backdrop.AddImageFile(u"ResourceFiles/BG/bg00002.lsf"));
        // Comes after the picture is loaded, because loading one gives the box the picture's size
        // in place of the 16 x 16 it was created with.
        k.backdrop.SetSize(kToolkitScreenshotWidth, kToolkitScreenshotHeight);
        // The reference for the place checks further down. It is taken while the backdrop is the
        // only control built, so whatever differs from it later was drawn by another control.
        const auto backdrop = Frame([&] { k.backdrop.Render(); });

        ASSERT_TRUE(k.title.Create(r, 400, 40));
        k.title.SetTextOnly(true);
        ASSERT_TRUE(k.title.LoadFont(t.font, 26));
        k.title.SetTextStyle(kTextOutline);
        k.title.SetOutlineColor(kInk);
        k.title.DrawTextW(4, (40 - k.title.GetLineHeight()) / 2, t.title, 0xFFFFFFFFu, true, true);
        k.title.SetPosition(20, 12);

        // First column, in a panel: button, check, radios, edit fields, spin.
        ASSERT_TRUE(k.panel.LoadXML(r, u"ResourceFiles/Common/PopupWnd.xml", 370, 330));
        k.panel.SetPosition(20, 60);
        ASSERT_TRUE(k.form.button.Create(r, 16, 32));
        ASSERT_TRUE(k.form.button.AddImageFile(u"ResourceFiles/Common/PopupYesBtn.lsf"));
        ASSERT_TRUE(k.form.button.LoadFont(t.font, 18));
        k.form.button.SetTextStyle(kTextOutline);
        k.form.button.SetOutlineColor(kInk);
        k.form.button.DrawTextW((128 - k.form.button.MeasureText(t.start)) / 2,
                                (44 - k.form.button.GetLineHeight()) / 2, t.start, 0xFFFFFFFFu, true, true);
        k.form.button.SetPosition(44, 84);
        ASSERT_TRUE(k.form.check.Create(r, 24, 24));
        TestKit::LoadCheckBoxFaces(k.form.check, dir, false, 6);
        k.form.check.SetPosition(190, 94);
        // Checked so that the mark shows; its middle pixel is tested further down.
        k.form.check.SetChecked(true);
        // Makes one caption with no background, centred in a height of 28. It returns nothing
        // because ASSERT_TRUE can only be used in a function that returns void.
        const auto label = [&](cStaticText& text, const std::u16string& caption, std::int32_t x, std::int32_t y,
                               std::uint32_t colour) {
            ASSERT_TRUE(text.Create(r, 150, 28));
            text.SetTextOnly(true);
            ASSERT_TRUE(text.LoadFont(t.font, 16));
            text.DrawTextW(0, (28 - text.GetLineHeight()) / 2, caption, colour, true, true);
            text.SetPosition(x, y);
        };
        label(k.form.checkLabel, t.check, 220, 95, kInk);
        ASSERT_TRUE(k.form.radioA.Create(r, 24, 24));
        ASSERT_TRUE(k.form.radioB.Create(r, 24, 24));
        for (cRadioBox* radio : {&k.form.radioA, &k.form.radioB}) {
            TestKit::LoadCheckBoxFaces(*radio, dir, true, 7);
        }
        // Of the two radio boxes only the first is marked as a group start, as only the first of
        // the two edit fields is below; the second one follows on in the same group.
        k.form.radioA.SetGroupStart(true);
        k.form.radioA.SetPosition(44, 146);
        k.form.radioB.SetPosition(190, 146);
        // The choice that stays unselected gets the lighter brown, and the one selected further
        // down gets the ink.
        label(k.form.radioLabelA, t.slow, 74, 147, 0xFF8C5634u);
        label(k.form.radioLabelB, t.fast, 220, 147, kInk);
        for (cEditControl* field : {&k.edit, &k.secret}) {
            ASSERT_TRUE(field->Create(r, 320, 34));
            field->SetColor(0xFFFFFFFFu);
            ASSERT_TRUE(field->LoadFont(t.font, 16));
            field->SetTextStyle({6, 4});
        }
        k.edit.SetGroupStart(true);
        k.edit.SetPosition(44, 190);
        k.secret.SetPosition(44, 234);
        ASSERT_TRUE(k.edit.InsertText(t.typed));
        // Switched on before the text goes in, so the word is entered into a field that already is
        // a password field.
        ASSERT_TRUE(k.secret.SetPasswordMode());
        ASSERT_TRUE(k.secret.InsertText(u"hatchling"));
        k.edit.Select(true);
        // Selected once the edit fields exist: making an edit field clears
        // the run of radio boxes before it.
        k.form.radioB.Select(true);
        ASSERT_TRUE(k.spin.Create(&m_window, r, 24, 20, t.font, 16, 6, 2, kInk));
        k.spin.NumberText().SetSize(130, 40);
        k.spin.NumberText().SetColor(kPaper);
        k.spin.IncreaseButton().SetColor(0xFFF2C14Eu);
        k.spin.DecreaseButton().SetColor(0xFF8C5634u);
        k.spin.SetGap(4);
        k.spin.SetValue(1234567);
        // The sums start from (44, 290), the corner that the place table uses for the spin box.
        // The 20 is half the number text's height of 40.
        k.spin.SetPosition(44 + 85, 290 + 20);

        // Below the panel: a progress bar, an icon text, an icon button and
        // a loading box in the middle of its job.
        ASSERT_TRUE(k.progress.Create(r, 300, 14, t.font.c_str(), 12));
        ASSERT_TRUE(DressQuestBar(k.progress, 300));
        k.progress.BgLeft().SetColor(0xFFFFFFFFu);
        k.progress.SetBackgroundFirst(true);
        k.progress.SetBarWidth(320);
        // Passes true where the gauge further down passes false. No input step follows for this
        // bar, while the gauge is walked towards its value by the clock.
        ASSERT_TRUE(k.progress.SetValue(0.7f, true));
        ASSERT_TRUE(k.progress.SetPosition(44, 410));

        ASSERT_TRUE(k.iconText.Create(&m_window, r, 260, t.font, 18));
        ASSERT_TRUE(k.iconText.SetIconAndText(u"ResourceFiles/Quest/quest_mark.lsf", t.herb, 0xFFFFFFFFu));
        k.iconText.Label().SetTextStyle(kTextOutline);
        k.iconText.Label().SetOutlineColor(kInk);
        // The same call as above, repeated on purpose: the first one wrote the label before it had
        // its outline style, and this one writes it again with the style in place.
        ASSERT_TRUE(k.iconText.SetIconAndText(u"ResourceFiles/Quest/quest_mark.lsf", t.herb, 0xFFFFFFFFu));
        ASSERT_TRUE(k.iconText.SetPosition(40, 440));

        ASSERT_TRUE(k.iconButton.Create(r, 16, 16));
        ASSERT_TRUE(k.iconButton.AddImageFile(u"ResourceFiles/Common/PopupNoBtn.lsf"));
        ASSERT_TRUE(k.iconButton.Icon().AddImageFile(u"ResourceFiles/System/icon.lsf"));
        // Sized after loading, for the same reason as the backdrop. With the offset of 8 and 3 set
        // below, the icon spans x 8 to 43 and y 3 to 38 inside the 44 high button, which leaves
        // four pixels before the text at x 48.
        k.iconButton.Icon().SetSize(36, 36);
        ASSERT_TRUE(k.iconButton.LoadFont(t.font, 16));
        k.iconButton.SetTextStyle(kTextOutline);
        k.iconButton.SetOutlineColor(kInk);
        k.iconButton.DrawTextW(48, (44 - k.iconButton.GetLineHeight()) / 2, t.reward, 0xFFFFFFFFu, true, true);
        ASSERT_TRUE(k.iconButton.SetIconOffset(8, 3));
        ASSERT_TRUE(k.iconButton.SetPosition(44, 490));

        ASSERT_TRUE(k.loading.Create(r, 16, 16, nullptr, 0));
        ASSERT_TRUE(k.loading.AddImageFile(u"ResourceFiles/Common/PopupYesBtn.lsf"));
        ASSERT_TRUE(k.loading.LoadFont(t.font, 15));
        k.loading.SetTextStyle(kTextOutline);
        k.loading.SetOutlineColor(kInk);
        k.loading.DrawTextW((128 - k.loading.MeasureText(t.herb)) / 2, 2, t.herb, 0xFFFFFFFFu, true, true);
        k.loading.Bar().SetColor(0xFFF2C14Eu);
        k.loading.Bar().BgMiddle().SetColor(0xFF6E4027u);
        ASSERT_TRUE(k.loading.Bar().SetValue(0.45f, true));
        ASSERT_TRUE(k.loading.SetPosition(200, 490));

        // Centre top: a scroll list pulled part way down, a scroll text and
        // a quest line with its progress.
        ASSERT_TRUE(k.list.Create(r, 200, 170));
        k.list.SetPosition(430, 60);
        k.list.SetSpacing(4);
        // Six items of 36 with gaps of 4 make 236 pixels in a view of 170, so 66 pixels do not fit
        // and the list has something to scroll.
        for (std::size_t i = 0; i < 6; ++i) {
            k.listItems.push_back(std::make_unique<cButton>());
            cButton& item = *k.listItems.back();
            ASSERT_TRUE(item.Create(r, 190, 36));
            item.SetColor(kPaper);
            ASSERT_TRUE(item.LoadFont(t.font, 14));
            item.DrawTextW(8, (36 - item.GetLineHeight()) / 2, t.dragons[i], kInk, true, true);
            k.list.AddItem(&item);
        }
        // The pointer goes down inside the list, which covers x 430 to 629 and y 60 to 229, and is
        // then pulled up by 30 and by another 60 pixels. The events go in one call each, so the
        // list sees three separate steps.
        const UIInputEvent drag[] = {
            {kMouseLeftPressed, 530, 200}, {kMouseLeftHeld, 530, 170}, {kMouseLeftHeld, 530, 110}};
        for (const UIInputEvent& e : drag) {
            ASSERT_TRUE(k.list.ProcessInput(&e, 1));
        }
        // Repeats the last event with the pointer at rest, which gives the list further steps in
        // which to follow the drag. No release is sent, so the picture shows the list with the
        // button still held.
        for (int i = 0; i < 16; ++i) {
            ASSERT_TRUE(k.list.ProcessInput(&drag[2], 1));
        }
        ASSERT_TRUE(k.scrollText.Create(r, 240, 170));
        k.scrollText.SetColor(kPaper);
        ASSERT_TRUE(k.scrollText.LoadFont(t.font, 14));
        ASSERT_TRUE(k.scrollText.AddTextW(6, 4, t.scrollText, kInk, true));
        k.scrollText.SetPosition(644, 60);
        ASSERT_TRUE(k.quest.Create(r, 420, 30));
        k.quest.SetTextOnly(true);
        ASSERT_TRUE(k.quest.LoadFont(t.font, 16));
        k.quest.SetTextStyle(kTextOutline);
        k.quest.SetOutlineColor(kInk);
        k.quest.DrawTextW(34, 1, t.quest, 0xFFFFFFFFu, true, true);
        ASSERT_TRUE(k.quest.LoadMark());
        ASSERT_TRUE(k.quest.AddProgressBar(180, t.font, kInk));
        // Addresses the bar added on the line before by its index 0. The value has to agree with
        // the count written beside it: 3 of 5 is 0.6.
        ASSERT_TRUE(k.quest.SetProgress(0, 0.6f));
        ASSERT_TRUE(k.quest.SetProgressText(0, t.count, 0xFFFFFFFFu));
        ASSERT_TRUE(k.quest.SetPosition(430, 240));

        // Right: the page list with icon items on the second of its three
        // pages, over its garland, and the multi image beside its title.
        ASSERT_TRUE(k.pages.Create(&m_window, r, 360, 330, t.font, 14, t.font, 16));
        ASSERT_TRUE(k.pages.LoadFrame(u"ResourceFiles/Common/PopupWnd.xml", 360, 330));
        ASSERT_TRUE(k.pages.SetPrevButtonImage(u"ResourceFiles/Common/prev_btn01.lsf"));
        ASSERT_TRUE(k.pages.SetNextButtonImage(u"ResourceFiles/Common/next_btn01.lsf"));
        ASSERT_TRUE(k.pages.SetItemImage(u"ResourceFiles/Common/PopupYesBtn.lsf"));
        ASSERT_TRUE(k.pages.SetPageTextColor(kInk));
        // Centres two columns of 128 pixels, with 2 more between them, in the 360 wide frame: (360
        // - 256 - 2) / 2 gives 51, and the second column then ends 51 short of the right edge.
        k.pages.SetItemOrigin((360 - 2 * 128 - 2) / 2, 46);
        k.pages.SetDecorationOffset(0, 10);
        ASSERT_TRUE(k.pages.CreateDecoration());
        ASSERT_TRUE(k.pages.SetColumnCount(2));
        ASSERT_TRUE(k.pages.SetRowCount(4));
        // Twelve names and eight more make 20 items. At two columns by four rows a page holds 8,
        // so the pages take 8, 8 and 4, which is the count of 3 asserted after the loop.
        for (std::size_t i = 0; i < t.dragons.size() + 8; ++i) {
            k.pageItems.push_back(std::make_unique<cIconButton<cButton>>());
            cIconButton<cButton>& item = *k.pageItems.back();
            ASSERT_TRUE(k.pages.SetupItem(&item));
            ASSERT_TRUE(item.Icon().AddImageFile(u"ResourceFiles/Quest/quest_mark.lsf"));
            ASSERT_TRUE(item.SetIconOffset(10, 10));
            item.SetTextStyle(kTextOutline);
            item.SetOutlineColor(kInk);
            // Item 12 starts again with the first name, as there are fewer names than items.
            const std::u16string& name = t.shortNames[i % t.shortNames.size()];
            item.DrawTextW(40, (44 - item.GetLineHeight()) / 2, name, 0xFFFFFFFFu, true, true);
            ASSERT_GT(k.pages.AddItem(&item), 0);
        }
        ASSERT_EQ(k.pages.GetPageCount(), 3);
        // Item 9 is the tenth, and the second page holds items 8 to 15. Picking the page through
        // an item also checks that the list knows where each item went.
        ASSERT_TRUE(k.pages.ShowItemPage(k.pageItems[9].get()));
        ASSERT_TRUE(k.pages.SetPosition(900, 60));
        ASSERT_NE(k.pages.Decoration(), nullptr);
        // The width is known only once the decoration exists, so the horizontal offset set earlier
        // was provisional. 180 is half the frame's 360: a decoration 200 wide gets an offset of
        // 80. The vertical offset is read back and passed on unchanged, and UpdateLayout comes
        // after the new value.
        k.pages.SetDecorationOffset(180 - std::int32_t(k.pages.Decoration()->GetWidth() / 2),
                                    k.pages.GetDecorationOffsetY());
        ASSERT_TRUE(k.pages.UpdateLayout());
        ASSERT_TRUE(k.multi.Create(r));
        ASSERT_TRUE(k.multi.LoadXML(multiXml.c_str(), nullptr));
        ASSERT_TRUE(k.multi.SetPosition(1180, 400));

        // Left, under the loading box: a gauge half way down a drop and a
        // three-piece frame with its label.
        ASSERT_TRUE(k.gauge.Create(r, 300, 14, nullptr, 0));
        ASSERT_TRUE(DressQuestBar(k.gauge, 300));
        k.gauge.SetBackgroundFirst(true);
        ASSERT_TRUE(k.gauge.SetDecreaseImage(kQuestBarMainMiddle));
        k.gauge.DecreaseOverlay().SetColor(0xFFE04030u);
        k.gauge.SetBarWidth(320);
        ASSERT_TRUE(k.gauge.SetPosition(44, 560));
        // Switched on before the new value is set, and the value is passed with false, so that the
        // gauge moves to 0.3 in steps and does not jump there.
        k.gauge.SetAnimate(true);
        ASSERT_TRUE(k.gauge.SetValue(0.3f, false));
        // Ten steps of 13 move the clock on by 130. The calls carry no events; they are there to
        // let the gauge act on the new time. More steps would carry the drop further and change
        // the picture.
        for (int step = 0; step < 10; ++step) {
            clock.Advance(13);
            ASSERT_TRUE(k.gauge.ProcessInput(nullptr, 0));
        }
        ASSERT_TRUE(k.strip.LoadXML(r, u"ResourceFiles/Common/alarm_bar.xml", 200, 26));
        ASSERT_TRUE(k.strip.SetPosition(44, 600));
        ASSERT_TRUE(k.strip.LoadFont(t.font, 14));
        ASSERT_TRUE(k.strip.DrawTextW(16, 3, t.strip, 0xFFFFFFFFu, true, true));

        // Right, under the page list: the combo box, an animation on its
        // second frame, an install row and a multi-select button.
        ASSERT_TRUE(k.combo.Create(r, 200, 200));
        ASSERT_TRUE(k.combo.SetItems(u"ResourceFiles/Common/PopupYesBtn.lsf", t.font, 16, 0xFFFFFFFFu, kTextOutline,
                                     kInk, {t.levels[0], t.levels[1], t.levels[2]}, 180,
                                     u"ResourceFiles/Common/PopupNoBtn.lsf", t.font.c_str(), 0xFFFFFFFFu, kInk));
        // Counts from zero, so this picks the middle one of the three levels.
        ASSERT_TRUE(k.combo.SetSelection(1));
        k.combo.SetPosition(900, 404);
        k.frames = std::make_unique<cUIFrameSource>(r);
        ASSERT_TRUE(k.animation.Create(k.frames.get(), 1, 1));
        ASSERT_TRUE(k.animation.AddFrame(u"ResourceFiles/Quest/quest_mark.lsf", 100));
        ASSERT_TRUE(k.animation.AddFrame(u"ResourceFiles/System/icon.lsf", 100));
        ASSERT_TRUE(k.animation.SetPosition(1090, 400));
        k.animation.Play();
        // One more than the first frame's 100, and well short of the end of the second, so the
        // index asserted below must be 1. The time has to pass after Play, and ProcessInput is
        // what lets the animation notice it.
        clock.Advance(101);
        ASSERT_TRUE(k.animation.ProcessInput(nullptr, 0));
        ASSERT_EQ(k.animation.GetCurrentFrameIndex(), 1u);
        // The row's frame is a plain paper card: no picture of its own yet.
        ASSERT_TRUE(k.install.Create(r, 420, 72));
        ASSERT_TRUE(k.install.Frame().SetSize(420, 72));
        k.install.Frame().SetColor(kPaper);
        k.install.Frame().SetVisible(true);
        // Shown, the row's frame is enabled as the game's rows are: a
        // disabled one is drawn dimmed.
        k.install.Frame().SetEnable(true);
        ASSERT_TRUE(k.install.Icon().AddImageFile(u"ResourceFiles/System/icon.lsf"));
        ASSERT_TRUE(k.install.SetImageFile(0, u"ResourceFiles/Common/PopupYesBtn.lsf"));
        ASSERT_TRUE(k.install.Label().LoadFont(t.font, 18));
        ASSERT_TRUE(k.install.Label().SetSize(200, 40));
        ASSERT_TRUE(k.install.Label().DrawTextW(8, 8, t.row, kInk, true, true));
        ASSERT_NO_FATAL_FAILURE(TestKit::DressInstallRowBar(k.install, 160));
        ASSERT_TRUE(k.install.SetPosition(840, 522));
        ASSERT_TRUE(k.multiSelect.Create(r, 1, 1));
        ASSERT_TRUE(k.multiSelect.SetImageFile(0, u"ResourceFiles/System/icon.lsf"));
        for (std::int32_t i = 0; i < 2; ++i) {
            // Filled in by AddSubButton; the image and the offset then go to that index. The
            // starting -1 is no valid index.
            std::int32_t index = -1;
            ASSERT_TRUE(k.multiSelect.AddSubButton(&index));
            ASSERT_TRUE(k.multiSelect.SetSubButtonImage(index, u"ResourceFiles/Quest/quest_mark.lsf"));
            // The offsets come out as 48 and 8, so the two sit 40 apart, both 8 above the icon's
            // top edge.
            ASSERT_TRUE(k.multiSelect.SetSubButtonOffset(index, 48 - 40 * i, -8));
        }
        ASSERT_TRUE(k.multiSelect.SetSubButtonFont(0, t.font));
        // The helper asserts on its own, and such a failure only leaves the helper; the wrapper
        // makes it end the test as well. The font must be set first, because the helper measures
        // the count to centre it: a count 8 wide on a button 24 wide starts at x 8.
        ASSERT_NO_FATAL_FAILURE(TestKit::CountOnSubButton(k.multiSelect, 0, u"2", kInk));
        ASSERT_TRUE(k.multiSelect.SetPosition(1100, 620));

        // Bottom: the carousel above the main button bar, and the bar with
        // a balloon on two of its buttons and one button disabled.
        ASSERT_TRUE(k.carousel.Create(kToolkitScreenshotWidth, kToolkitScreenshotHeight - 100, nullptr,
                                      cScrollSelector::kModeCarousel));
        k.carousel.SetMinScale(0.5f);
        for (int i = 0; i < 5; ++i) {
            auto item = std::make_unique<cButton>();
            ASSERT_TRUE(item->Create(r, 90, 90));
            ASSERT_TRUE(item->SetImageFile(0, u"ResourceFiles/System/icon.lsf"));
            // Set again after the picture, so the item is 90 x 90 whatever size the picture has.
            ASSERT_TRUE(item->SetSize(90, 90));
            ASSERT_TRUE(k.carousel.AddItem(item.get()));
            // Moving the pointer hands over ownership but leaves the button where it is, so the
            // address already given to the carousel stays good.
            k.carouselItems.push_back(std::move(item));
        }
        ASSERT_TRUE(k.bar.Create(r, kDockBottom));
        ASSERT_TRUE(k.bar.Background().AddImageFile(u"ResourceFiles/Buttons/main_bar4.lsf"));
        k.bar.SetWrapButtonTexts(true);
        k.bar.UpdateLayout();
        k.bar.SetAlarmStyle(t.font.c_str(), 56, 2, 0xFF000000u);
        // The key serves both as the button's name in the bar and as the index of its caption.
        for (std::int32_t key = 0; key < 4; ++key) {
            ASSERT_TRUE(k.bar.AddButton(0, key, u"ResourceFiles/System/icon.lsf", t.font, 13, 64, 64));
            ASSERT_TRUE(k.bar.SetButtonTextOutline(0, key, 0xFF000000u));
            ASSERT_TRUE(k.bar.SetButtonText(0, key, t.barCaptions[std::size_t(key)], 0.5f, 0.794f, 0xFFFFFFFFu));
        }
        // With keys 1 and 3 carrying a balloon and key 2 disabled, key 0 is left to show a button
        // in its ordinary state.
        ASSERT_TRUE(k.bar.SetButtonAlarmText(0, 1, u"3", 0xFFFFFFFFu));
        ASSERT_TRUE(k.bar.SetButtonAlarmText(0, 3, u"12", 0xFFFFFFFFu));
        ASSERT_TRUE(k.bar.SetButtonEnable(0, 2, false));

        const auto plain = Frame([&] { k.Render(); });
        // Each control drew something of its own where it stands.
        struct Place {
            const char* what;
            std::int32_t x, y, w, h;
        };
        // These rectangles repeat the positions and sizes set above by hand, so a control that
        // moves needs its row changed too. Two are worked out: the middle carousel item starts at
        // (1280 - 90) / 2 = 595, and the bar at 800 - 96 = 704.
        const Place places[] = {
            {"title", 20, 12, 300, 40},          {"panel", 20, 60, 370, 330},        {"button", 44, 84, 128, 44},
            {"check", 190, 94, 24, 24},          {"radio", 190, 146, 24, 24},        {"edit", 44, 190, 320, 34},
            {"spin", 44, 290, 130, 40},          {"progress", 44, 410, 320, 14},     {"icon text", 40, 440, 300, 24},
            {"icon button", 44, 490, 128, 44},   {"loading box", 200, 490, 128, 44}, {"scroll list", 430, 60, 200, 170},
            {"scroll text", 644, 60, 240, 170},  {"quest", 430, 240, 420, 30},       {"page list", 900, 60, 360, 330},
            {"multi image", 1180, 400, 64, 64},  {"gauge", 44, 560, 320, 14},        {"strip", 44, 600, 200, 26},
            {"combo", 900, 404, 128, 44},        {"animation", 1090, 400, 64, 64},   {"install row", 840, 522, 420, 72},
            {"multi-select", 1100, 620, 64, 64}, {"carousel", 595, 610, 90, 90},     {"button bar", 0, 704, 1280, 96},
        };
        for (const Place& p : places) {
            // More than a twentieth of the rectangle must differ from the bare backdrop. For the
            // 128 x 44 button that is 5632 / 20, so at least 282 pixels. It is an EXPECT, so one
            // run reports each control that fails, by name.
            EXPECT_GT(Changed(plain, backdrop, p.x, p.y, p.w, p.h), std::size_t(p.w * p.h / 20)) << p.what;
        }
        // The check and radio marks, and the page list's second page.
        EXPECT_EQ(At(plain, 190 + 12, 94 + 12), 0xFFF2C14Eu);
        EXPECT_EQ(At(plain, 190 + 12, 146 + 12), 0xFFF2C14Eu);
        // Pages count from zero: 1 is the second page, brought up by ShowItemPage.
        EXPECT_EQ(k.pages.GetCurrentPage(), 1);
        Save(plain, std::string("ui_toolkit_") + t.language + ".png");

        // Then the message box over it, shot from inside its modal loop.
        TestKit::cShootingBoxHost host;
        std::vector<std::uint32_t> shot;
        cMessageBox box;
        ASSERT_TRUE(box.Create(&host, r, u"ResourceFiles/Common/PopupWnd.xml", 446, 229, t.font, 1, 0xFF282828u,
                               nullptr, 0xFFFFDD75u, t.yes.c_str(), t.no.c_str(), u"OK", 1, kInk));
        ASSERT_TRUE(box.SetButtonImage(u"ResourceFiles/Common/PopupYesBtn.lsf"));
        box.SetButtonSounds();
        // Set before Show, which calls it through the host's Step. It captures by reference, which
        // holds because Show returns before any of these locals end. The controls are drawn again
        // first, so the box lies over a full screen.
        host.shoot = [&] {
            shot = Frame([&] {
                k.Render();
                box.Render();
            });
        };
        // The host's Step takes the shot and returns false, which ends the loop with no button
        // pressed; -1 is the answer for that.
        EXPECT_EQ(box.Show(t.message, 1, kInk), -1);
        // The vector stays empty if the shot was never taken. The check must stop the test here,
        // since Changed would read outside it.
        ASSERT_EQ(shot.size(), std::size_t(kToolkitScreenshotWidth) * kToolkitScreenshotHeight);
        // The box stands in the middle of the screen: (1280 - 446) / 2 is 417 and (800 - 229) / 2
        // is 285, rounded down. Comparing with the plain frame and not with the backdrop counts
        // only what the box adds, and more than half of its area must differ.
        EXPECT_GT(Changed(shot, plain, 417, 285, 446, 229), std::size_t(446 * 229 / 2));
        Save(shot, std::string("ui_toolkit_message_") + t.language + ".png");
        box.Release();
        k.Release();
    }
}

} // namespace
} // namespace Lumra
