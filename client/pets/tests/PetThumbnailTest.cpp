// Dragon pictures: the description's bytes, the shared cache and its counts,
// and a picture made once on the recording renderer from the shipped script.

#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/pets/MultiSelectPetButton.h"
#include "client/pets/Pet.h"
#include "client/pets/PetButton.h"
#include "client/pets/PetThumbnail.h"
#include "framework/SingleTone.h"
#include "graphics/RenderTarget.h"
#include "graphics/Texture.h"
#include "graphics/VertexBuffer.h"
#include "framework/testkit/FakeClock.h"
#include "framework/testkit/TempDir.h"
#include "ui/UIManager.h"
#include "ui/UIShader.h"
#include "ui/testkit/RecordingRenderer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace Lumra {
namespace {

// The expected bytes are written out by hand, so they pin the layout itself instead of comparing
// Pack with itself. Multi-byte fields hold a different value in each byte, so a swapped or shifted
// byte shows up. The genome lies between offset 24 and the pet type at 184, which leaves room for
// 160 bytes.
TEST(PetThumbnailDesc, PacksEveryFieldLittleEndianAtItsOffsetAndHashesTheBytes)
{
    PetThumbnailDesc desc;
    desc.mode = 0x01020304u;
    desc.width = 0x1112;
    desc.height = 0x2122;
    // Negative on purpose: -2 in sixteen bits is 0xFFFE, so low byte first it must appear as 0xFE
    // at offset 8 and 0xFF at 9. The room's left edge below does the same with -3, 0xFFFD.
    desc.x = -2;
    desc.y = 0x3132;
    desc.red = 0x41;
    desc.green = 0x42;
    desc.blue = 0x43;
    desc.alpha = 0x44;
    desc.scaleX = 0.65f;
    desc.scaleY = 2.0f;
    desc.genome.cms[0] = 0xA1A2A3A4u;
    desc.genome.types_of_sex_cms = 1;
    desc.petType = 0x5152;
    desc.fit = 0x61;
    desc.roomLeft = -3;
    desc.roomBottom = 0x7172;
    const auto bytes = desc.Pack();
    ASSERT_EQ(bytes.size(), 196u);
    EXPECT_EQ((std::vector<int>{bytes[0], bytes[1], bytes[2], bytes[3]}), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(bytes[4], 0x12);
    EXPECT_EQ(bytes[5], 0x11);
    EXPECT_EQ(bytes[6], 0x22);
    EXPECT_EQ(bytes[8], 0xFE) << "x is signed";
    EXPECT_EQ(bytes[9], 0xFF);
    EXPECT_EQ(bytes[10], 0x32);
    EXPECT_EQ((std::vector<int>{bytes[12], bytes[13], bytes[14], bytes[15]}),
              (std::vector<int>{0x41, 0x42, 0x43, 0x44}));
    // The floats are copied out of the byte array, since reading them through a cast pointer would
    // break aliasing rules. Exact comparison is right here because the same bits must come back,
    // with no arithmetic in between.
    float scale = 0;
    std::memcpy(&scale, bytes.data() + 16, 4);
    EXPECT_EQ(scale, 0.65f);
    std::memcpy(&scale, bytes.data() + 20, 4);
    EXPECT_EQ(scale, 2.0f);
    EXPECT_EQ(bytes[24], 0xA4) << "the genome record starts at 24";
    EXPECT_EQ(bytes[24 + 158], 1) << "its sex-chromosome kind";
    EXPECT_EQ(bytes[184], 0x52);
    EXPECT_EQ(bytes[185], 0x51);
    EXPECT_EQ(bytes[186], 0x61) << "the fit's margin";
    EXPECT_EQ(bytes[187], 0);
    EXPECT_EQ(bytes[188], 0xFD) << "the room's left is signed";
    EXPECT_EQ(bytes[189], 0xFF);
    EXPECT_EQ(bytes[194], 0x72) << "the room's foot";
    EXPECT_EQ(bytes[195], 0x71);
    // 1 is the usual starting value of an Adler-32 sum. A key started from 0, or taken over fewer
    // than all 196 bytes, would in general not match.
    EXPECT_EQ(desc.Key(), adler32(1, bytes.data(), 196));
}

// The cache and the pictures on the recording renderer, in the game
// directory, with the shipped script and puppets.
class PetThumbnailTest : public ::testing::Test {
protected:
    // The UI manager and the game state manager are shared by the whole process, so each test
    // points them at its own renderer and player. The fixture's members already exist by now, so
    // the working directory is the game directory before a test loads anything by relative path.
    void SetUp() override
    {
        PetScriptText().clear();
        cSingleTone<cUIManager>::GetInstance()->SetRenderer(&renderer, 4);
        cSingleTone<cGameStateManager>::GetInstance()->SetPlayer(&player);
        ASSERT_TRUE(player.ResetDragonList(2));
        const auto& dragons = player.GetDragons();
        // The dragons get ids 70 and 71 with the same type and hatching state. Tests ask for them
        // by these ids, and 999 serves as an id that nobody has.
        for (std::size_t i = 0; i < dragons.size(); ++i) {
            dragons[i]->id = 70 + std::uint32_t(i);
            dragons[i]->type = 1;
            dragons[i]->is_hatching = 1;
        }
        // Gives dragon 71 a genome of its own. Without it the two dragons would differ only by id,
        // which does not tell pictures apart, and the genome case below would find a shared
        // picture.
        dragons[1]->genome.cms[2] = 0x00010001u;
    }
    // Widgets that are locals of a test body are gone by the time this runs, so an entry left in
    // the cache means a picture was not given back. The renderer and player are detached because
    // they die with the fixture while the singletons live on and would keep pointers to them.
    void TearDown() override
    {
        PetThumbnailFactory().SetSpreadOverFrames(false);
        ASSERT_TRUE(PetThumbnailFactory().Entries().empty()) << "every test gives its pictures back";
        cSingleTone<cUIManager>::GetInstance()->Release();
        cSingleTone<cUIManager>::GetInstance()->SetRenderer(nullptr, 4);
        GetUIShaderManager()->Release();
        PetScriptText().clear();
        cSingleTone<cGameStateManager>::GetInstance()->SetPlayer(nullptr);
    }

    // Uses EXPECT because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a widget. The caller owns the result, and destroying it also gives
    // back its picture.
    std::unique_ptr<cPetThumbnail> Widget(std::uint32_t w = 96, std::uint32_t h = 80)
    {
        auto widget = std::make_unique<cPetThumbnail>();
        EXPECT_TRUE(widget->Create(&renderer, w, h));
        return widget;
    }

    // Declared first so that it is built first and destroyed last: the directory holds for the
    // whole life of the members below.
    TestKit::cScopedCwd cwd{WYRM_GAME_DIR};
    TestKit::cFakeClock clock;
    cRecordingRenderer renderer{1280, 960};
    cPlayer player;
};

// The count is followed through both ways of letting go. Two holders make 2, destroying a makes 1,
// and an explicit ReleaseCore on b removes the entry. b itself lives on, which allows the second
// call to show that releasing with no picture still succeeds.
TEST_F(PetThumbnailTest, EqualDescriptionsShareOnePictureUntilTheLastHolderGivesItBack)
{
    auto a = Widget();
    auto b = Widget();
    ASSERT_TRUE(a->SetFromUserPet(70, 0));
    const int drawsAfterFirst = renderer.frames;
    ASSERT_TRUE(b->SetFromUserPet(70, 0));
    EXPECT_EQ(renderer.frames, drawsAfterFirst) << "the second holder renders nothing";
    ASSERT_NE(a->GetCore(), nullptr);
    EXPECT_EQ(a->GetCore(), b->GetCore());
    ASSERT_EQ(PetThumbnailFactory().Entries().size(), 1u);
    EXPECT_EQ(PetThumbnailFactory().Entries().begin()->second.count, 2u);

    a.reset();
    ASSERT_EQ(PetThumbnailFactory().Entries().size(), 1u) << "still held by b";
    EXPECT_EQ(PetThumbnailFactory().Entries().begin()->second.count, 1u);
    ASSERT_TRUE(b->ReleaseCore());
    EXPECT_EQ(b->GetCore(), nullptr);
    EXPECT_TRUE(PetThumbnailFactory().Entries().empty());
    EXPECT_TRUE(b->ReleaseCore()) << "nothing to give back";
}

TEST_F(PetThumbnailTest, EveryDescribedFieldMakesItsOwnPictureButKeyAndSourceDoNot)
{
    auto base = Widget();
    ASSERT_TRUE(base->SetFromUserPet(70, 0));
    // Each case changes one thing against base, so a failure names the field that did not reach
    // the description. The lambdas capture nothing and therefore convert to plain function
    // pointers.
    struct Case {
        const char* what;
        void (*change)(cPetThumbnail&);
        std::uint32_t dragon;
    } cases[] = {
        {"clear colour", [](cPetThumbnail& t) { t.SetClearColor(255, 255, 254, 255); }, 70},
        {"scale", [](cPetThumbnail& t) { t.SetRootScale(0.65f, 0.65f); }, 70},
        {"offset", [](cPetThumbnail& t) { t.SetOffset(0, 32); }, 70},
        {"size", [](cPetThumbnail& t) { t.SetSize(64, 80); }, 70},
        {"genome", [](cPetThumbnail&) {}, 71},
    };
    // Holding the widgets keeps their pictures in the cache. If each were dropped at the end of
    // its round, its entry would go too and the total of six, one base and five variants, could
    // not be reached.
    std::vector<std::unique_ptr<cPetThumbnail>> others;
    for (const Case& c : cases) {
        auto other = Widget();
        c.change(*other);
        ASSERT_TRUE(other->SetFromUserPet(c.dragon, 0)) << c.what;
        EXPECT_NE(other->GetCore(), base->GetCore()) << c.what;
        others.push_back(std::move(other));
    }
    EXPECT_EQ(PetThumbnailFactory().Entries().size(), 1u + std::size(cases));

    // A genome-made picture of the same record, type and look is the player's picture.
    auto fromDna = Widget();
    // 12345 matches no dragon's id, yet the core is the one made for dragon 70: genome, type and
    // look decide the picture, while the number passed here and the route by which it was asked
    // for do not.
    ASSERT_TRUE(fromDna->SetFromDna(12345, &player.GetDragons()[0]->genome, 1, 0));
    EXPECT_EQ(fromDna->GetCore(), base->GetCore());
    auto otherMode = Widget();
    ASSERT_TRUE(otherMode->SetFromDna(0, &player.GetDragons()[0]->genome, 1, 1));
    EXPECT_NE(otherMode->GetCore(), base->GetCore()) << "an egg is another picture";
    EXPECT_FALSE(Widget()->SetFromDna(0, nullptr, 1, 0)) << "a genome is required";
}

TEST_F(PetThumbnailTest, APictureIsRenderedOnceWithItsClearColourThenTheModelGoes)
{
    auto widget = Widget(96, 80);
    widget->SetClearColor(80, 80, 80, 255);
    const std::size_t drawsBefore = renderer.draws.size();
    ASSERT_TRUE(widget->SetFromUserPet(70, 2));
    cPetThumbnailCore* core = widget->GetCore();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->Model(), nullptr) << "a finished picture drops its model";
    EXPECT_GT(renderer.draws.size(), drawsBefore) << "the dragon's parts were drawn into the texture";
    ASSERT_GE(renderer.clearColors.size(), 2u);
    // The picture's own clear colour is second from the end because black is set again after it.
    // 80 is 0x50, so 80, 80, 80 with alpha 255 becomes 0xFF505050.
    EXPECT_EQ(renderer.clearColors[renderer.clearColors.size() - 2], 0xFF505050u);
    EXPECT_EQ(renderer.clearColors.back(), 0xFF000000u) << "opaque black again after";
    const auto& windows = cSingleTone<cUIManager>::GetInstance()->Windows();
    EXPECT_EQ(std::count(windows.begin(), windows.end(), core), 0) << "never drawn again";
    // No offset was set on the widget, so y comes from the picture's height: 80 / 2 = 40.
    EXPECT_EQ(core->Look().y, 40) << "the root stands at half the height";

    // The frame's own queue is untouched by the picture's drawing.
    auto queued = Widget();
    cSingleTone<cUIManager>::GetInstance()->AddToQueue(queued.get());
    // Another dragon at another size, so this really draws. A description already in the cache
    // would be shared without drawing and would prove nothing about the queue.
    auto second = Widget(64, 64);
    ASSERT_TRUE(second->SetFromUserPet(71, 2));
    ASSERT_EQ(cSingleTone<cUIManager>::GetInstance()->Queue().size(), 1u);
    EXPECT_EQ(cSingleTone<cUIManager>::GetInstance()->Queue()[0].box, queued.get());
    cSingleTone<cUIManager>::GetInstance()->Render();

    // The widget draws its quad with the picture as texture, premultiplied.
    const std::size_t before = renderer.draws.size();
    ASSERT_TRUE(widget->Draw());
    EXPECT_EQ(renderer.draws.size(), before + 1);
}

// The picture reads its own texture while it draws; afterwards the screen's
// texture is the one set before (a freed picture is never read by a later
// drawing), in the mode it was set in.
TEST_F(PetThumbnailTest, DrawingAPictureGivesTheScreenTextureBack)
{
    // CreateTexture hands back a raw pointer that the caller owns, so it goes into a unique_ptr
    // straight away, before a later assertion can leave the test.
    cTexture* raw = nullptr;
    ASSERT_TRUE(renderer.CreateTexture(&raw));
    std::unique_ptr<cTexture> screen(raw);
    ASSERT_TRUE(screen->Create(64, 48, kTextureManaged));
    cUIBoxWithShaderManager* shaders = GetUIShaderManager();
    // Four rounds: a real texture and none, each in both copy modes. The cast is needed because a
    // braced list in a range loop must have a single element type.
    for (cTexture* before : {screen.get(), static_cast<cTexture*>(nullptr)}) {
        for (const bool copy : {true, false}) {
            SCOPED_TRACE(testing::Message() << "screen texture " << (before != nullptr) << ", copy " << copy);
            auto widget = Widget(96, 80); // the shaders draw with this test's renderer
            shaders->SetScreenTexture(before, copy);
            ASSERT_TRUE(widget->SetFromUserPet(70, 2));
            EXPECT_EQ(shaders->GetScreenTexture(), before);
            EXPECT_EQ(shaders->IsCopyMode(), copy);
            // The rounds all ask for the same description. Giving the picture back empties the
            // cache, so the next round draws again instead of sharing a finished picture and
            // leaving the shader state untouched.
            widget->ReleaseCore();
        }
    }
    shaders->SetScreenTexture(nullptr, false);
}

TEST_F(PetThumbnailTest, AMissingDragonGivesAnEmptyPictureThatTheWindowPassKeepsTrying)
{
    auto widget = Widget();
    // Success means here that the widget holds a core, not that a dragon was drawn. Attribute 0
    // and the model that is still there tell this case from a finished picture.
    ASSERT_TRUE(widget->SetFromUserPet(999, 0));
    cPetThumbnailCore* core = widget->GetCore();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(widget->GetAttribute(), 0u);
    EXPECT_NE(core->Model(), nullptr) << "the failed model stays";
    // A reference to the manager's live list, not a copy, so the check after the widget is gone
    // sees the core's removal.
    const auto& windows = cSingleTone<cUIManager>::GetInstance()->Windows();
    EXPECT_EQ(std::count(windows.begin(), windows.end(), core), 1);
    EXPECT_TRUE(cSingleTone<cUIManager>::GetInstance()->RenderWindows());
    widget.reset();
    EXPECT_TRUE(windows.empty()) << "a released picture leaves the window list";
}

// Spread over frames, a page of new pictures is made by the window passes
// that follow, at most two a pass, each arriving whole; until then its place
// stays empty.
TEST_F(PetThumbnailTest, PicturesSpreadOverFramesAllArriveAFewAPass)
{
    cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
    auto reference = Widget();
    ASSERT_TRUE(reference->SetFromUserPet(71, 2)); // made at once: spreading is off
    PetThumbnailFactory().SetSpreadOverFrames(true);
    std::vector<std::unique_ptr<cPetThumbnail>> page;
    const int framesBefore = renderer.frames;
    for (std::uint8_t i = 0; i < 5; ++i) {
        page.push_back(Widget());
        // The loop counter goes into the red channel to make five different descriptions. With one
        // colour, the dragons 70, 71, 70, 71, 70 would give only two pictures to wait for.
        page.back()->SetClearColor(i, 10, 20, 255);
        ASSERT_TRUE(page.back()->SetFromUserPet(70 + i % 2, 2));
        EXPECT_EQ(page.back()->GetAttribute(), reference->GetAttribute()) << "known before the picture";
    }
    EXPECT_EQ(renderer.frames, framesBefore) << "nothing is drawn in the frame that asks";
    EXPECT_EQ(PetThumbnailFactory().PendingCount(), 5u);
    const std::size_t drawsBefore = renderer.draws.size();
    // Drawing a widget whose picture is still pending counts as success although it emits nothing,
    // so a caller need not treat the wait as an error.
    EXPECT_TRUE(page[0]->Draw());
    EXPECT_EQ(renderer.draws.size(), drawsBefore) << "a pending picture leaves its place empty";

    // One given back before it was made is never made and leaves the list.
    auto dropped = Widget();
    dropped->SetClearColor(99, 0, 0, 255);
    ASSERT_TRUE(dropped->SetFromUserPet(70, 2));
    // Kept only to compare addresses in the window list. The core must not be dereferenced once
    // its single holder is reset.
    cPetThumbnailCore* droppedCore = dropped->GetCore();
    dropped.reset();
    EXPECT_EQ(std::count(ui.Windows().begin(), ui.Windows().end(), droppedCore), 0);

    int passes = 0;
    // The limit of ten passes ends the loop if a pass makes no progress, so a stuck picture fails
    // the test instead of hanging it. No picture is asked for inside the loop, so the pending
    // count cannot grow and the subtraction below cannot wrap.
    while (PetThumbnailFactory().PendingCount() > 0 && passes < 10) {
        const std::size_t pending = PetThumbnailFactory().PendingCount();
        ASSERT_TRUE(ui.RenderWindows());
        ++passes;
        const std::size_t made = pending - PetThumbnailFactory().PendingCount();
        EXPECT_GE(made, 1u) << "every pass makes one at least";
        EXPECT_LE(made, std::size_t(cPetThumbnailFactory::kPicturesPerPass));
    }
    // Five pictures at one or more a pass need at most five passes. At the full two a pass it
    // would be three: 2, 2 and 1.
    EXPECT_LE(passes, 5);
    for (const auto& widget : page) {
        cPetThumbnailCore* core = widget->GetCore();
        ASSERT_NE(core, nullptr);
        EXPECT_FALSE(core->IsPending());
        EXPECT_EQ(core->Model(), nullptr) << "made whole, model dropped";
        EXPECT_EQ(std::count(ui.Windows().begin(), ui.Windows().end(), core), 0);
        EXPECT_EQ(core->GetAttribute(), reference->GetAttribute());
        // The counterpart of the pending check above: the same widget that emitted nothing while
        // it waited now emits exactly one draw.
        const std::size_t before = renderer.draws.size();
        EXPECT_TRUE(widget->Draw());
        EXPECT_EQ(renderer.draws.size(), before + 1);
    }

    // A page that must be whole at once.
    auto late = Widget();
    late->SetClearColor(1, 2, 3, 255);
    ASSERT_TRUE(late->SetFromUserPet(70, 2));
    EXPECT_TRUE(late->GetCore()->IsPending());
    PetThumbnailFactory().MakeAllPending();
    EXPECT_FALSE(late->GetCore()->IsPending());
    EXPECT_EQ(late->GetCore()->Model(), nullptr);
    PetThumbnailFactory().SetSpreadOverFrames(false);
}

// Two widgets of the same size are compared, one created and read while the manager was set with
// 4, the other with 0. Only v may differ, mirrored as 1 - v; a change in u would mirror the
// picture sideways as well.
TEST_F(PetThumbnailTest, UnderTheNullRendererPicturesAndWidgetsAreFlipped)
{
    auto widget = Widget(32, 32);
    UIVertex flipped[4];
    ASSERT_TRUE(widget->ReadVertices(flipped));
    cPetThumbnail plain;
    cSingleTone<cUIManager>::GetInstance()->SetRenderer(&renderer, 0);
    ASSERT_TRUE(plain.Create(&renderer, 32, 32));
    UIVertex upright[4];
    ASSERT_TRUE(plain.ReadVertices(upright));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(flipped[i].v, 1.0f - upright[i].v) << i;
        EXPECT_EQ(flipped[i].u, upright[i].u) << i;
    }
    cSingleTone<cUIManager>::GetInstance()->SetRenderer(&renderer, 4);
}

TEST_F(PetThumbnailTest, AWidgetWithoutRendererGetsNoPictureAndTheFactoryRefusesStrangers)
{
    // Create is deliberately not called, so the widget has no renderer to make a picture with. It
    // must refuse and stay without a core.
    cPetThumbnail widget;
    EXPECT_FALSE(widget.SetFromUserPet(70, 0));
    EXPECT_EQ(widget.GetCore(), nullptr);
    PetThumbnailDesc desc;
    EXPECT_EQ(PetThumbnailFactory().Acquire(nullptr, true, 70, &desc), nullptr);
    // A core on the stack that Acquire never handed out. Release has to recognise that it holds no
    // such entry and answer false.
    cPetThumbnailCore stranger;
    EXPECT_FALSE(PetThumbnailFactory().Release(&stranger));
}

TEST_F(PetThumbnailTest, AMultiSelectRowCarriesPicturesAtOffsetsAndImagesAboveThem)
{
    cMultiSelectButtonWithPetThumbnail row;
    ASSERT_TRUE(row.Create(&renderer, 400, 100));
    std::int32_t index = -1;
    const DnaRecord& genome = player.GetDragons()[0]->genome;
    ASSERT_TRUE(row.AddPetThumbnail(90, 90, {0, 30}, {0.5f, 0.5f}, &index, &genome, 1, 0x80102030u));
    EXPECT_EQ(index, 0);
    // Differs from the first call only in the argument before the colour. The index handed back is
    // the picture's position in Thumbnails(), counted from 0, and is what SetThumbnailOffset
    // takes.
    ASSERT_TRUE(row.AddPetThumbnail(90, 90, {0, 30}, {0.5f, 0.5f}, &index, &genome, 2, 0x80102030u));
    EXPECT_EQ(index, 1);
    const PetThumbnailLook& look = row.Thumbnails()[0].thumbnail->Look();
    EXPECT_EQ((std::vector<int>{look.red, look.green, look.blue, look.alpha}),
              (std::vector<int>{0x10, 0x20, 0x30, 0x80}))
        << "ARGB split into its bytes";
    // The offset given to AddPetThumbnail ends up in the picture's look, moving the dragon inside
    // its picture. SetThumbnailOffset below moves the widget within the row instead, which shows
    // in GetX and GetY.
    EXPECT_EQ(look.y, 30);
    EXPECT_FALSE(row.SetThumbnailOffset(2, 0, 0)) << "past the end";
    ASSERT_TRUE(row.SetThumbnailOffset(1, 200, 5));
    EXPECT_FALSE(row.AddImage(nullptr, {0, 0}));
    ASSERT_TRUE(row.AddImage(u"ResourceFiles/Battle/battle_retire1.lsf", {10, 12}));
    // Children are placed relative to the row. With the row at 100, 50 the first picture stays at
    // x 100, the second lands at 100 + 200 = 300 and 50 + 5 = 55, and the image at 100 + 10 = 110.
    ASSERT_TRUE(row.SetPosition(100, 50));
    EXPECT_EQ(row.Thumbnails()[0].thumbnail->GetX(), 100);
    EXPECT_EQ(row.Thumbnails()[1].thumbnail->GetX(), 300);
    EXPECT_EQ(row.Thumbnails()[1].thumbnail->GetY(), 55);
    EXPECT_EQ(row.Images()[0].image->GetX(), 110);

    // Queued after the row: the pictures, then the images over them.
    cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
    ASSERT_TRUE(row.Render());
    const auto& queue = ui.Queue();
    // Only the last three entries are compared, since the row may queue boxes of its own before
    // its children.
    ASSERT_GE(queue.size(), 3u);
    EXPECT_EQ(queue[queue.size() - 3].box, row.Thumbnails()[0].thumbnail.get());
    EXPECT_EQ(queue[queue.size() - 2].box, row.Thumbnails()[1].thumbnail.get());
    EXPECT_EQ(queue.back().box, row.Images()[0].image.get());
    // The queue refers to boxes that the row owns, so it is drawn before Release empties both
    // lists.
    ui.Render();
    ASSERT_TRUE(row.Release());
    EXPECT_TRUE(row.Thumbnails().empty());
    EXPECT_TRUE(row.Images().empty());
}

// Fails on demand in one narrow place and remembers the blend state. What Get returns is whatever
// Set stored last, so a test can tell whether drawing code put the blend back.
class cFailingDrawRenderer final : public cRecordingRenderer {
public:
    using cRecordingRenderer::cRecordingRenderer;
    // The puppet's quads (streamed from system memory) get no buffer while
    // failDraws is set: the dragon's draw fails, the boxes are made as usual.
    bool CreateVertexBuffer(cVertexBuffer** out, std::uint32_t stride, std::uint32_t count, std::uint32_t format,
                            int memory) override
    {
        // The refusal comes first in the condition, so a refused request never reaches the
        // recording base class and leaves the caller's pointer as it was.
        return !(failDraws && memory == kBufferSystem) &&
               cRecordingRenderer::CreateVertexBuffer(out, stride, count, format, memory);
    }
    bool SetSeparateAlphaBlend(bool on, int src, int dst, int srcAlpha, int dstAlpha) override
    {
        blend = {on ? 1 : 0, src, dst, srcAlpha, dstAlpha};
        return true;
    }
    bool GetSeparateAlphaBlend(bool* on, int* src, int* dst, int* srcAlpha, int* dstAlpha) override
    {
        *on = blend[0] != 0;
        *src = blend[1];
        *dst = blend[2];
        *srcAlpha = blend[3];
        *dstAlpha = blend[4];
        return true;
    }
    bool failDraws = false;
    // The four factors start out different from each other, so a restore that mixes up their order
    // shows as well as one that is left out.
    std::array<int, 5> blend{0, 7, 8, 9, 10};
};

// A picture whose drawing fails gives the screen back its render target, its
// blend and its clear colour: the frame after draws as if nothing was tried.
TEST(PetThumbnailFailure, AFailedDrawRestoresTheTargetAndTheBlend)
{
    // The fixture owns a plain recording renderer, so this test repeats its set-up by hand around
    // the failing one, and its tear-down at the end.
    PetScriptText().clear();
    TestKit::cScopedCwd cwd{WYRM_GAME_DIR};
    TestKit::cFakeClock clock;
    cFailingDrawRenderer renderer{1280, 960};
    cPlayer player;
    cSingleTone<cUIManager>::GetInstance()->SetRenderer(&renderer, 4);
    cSingleTone<cGameStateManager>::GetInstance()->SetPlayer(&player);
    ASSERT_TRUE(player.ResetDragonList(1));
    player.GetDragons()[0]->id = 70;
    player.GetDragons()[0]->type = 1;
    player.GetDragons()[0]->is_hatching = 1;

    cRenderTarget* screen = nullptr;
    ASSERT_TRUE(renderer.GetCurrentRenderTarget(&screen));
    // A copy taken before anything is drawn. A reference would follow the renderer's changes and
    // compare equal to itself.
    const std::array<int, 5> blend = renderer.blend;
    {
        auto widget = std::make_unique<cPetThumbnail>();
        ASSERT_TRUE(widget->Create(&renderer, 96, 80));
        // Switched on only after Create, so the widget itself is complete and the failure falls
        // inside the making of the picture.
        renderer.failDraws = true;
        // The result is left unchecked because this test is about the state in which the renderer
        // is left, whatever the widget reports.
        widget->SetFromUserPet(70, 0);
        renderer.failDraws = false;
        cRenderTarget* after = nullptr;
        ASSERT_TRUE(renderer.GetCurrentRenderTarget(&after));
        EXPECT_EQ(after, screen) << "the picture's target is unbound";
        EXPECT_EQ(renderer.blend, blend);
        ASSERT_FALSE(renderer.clearColors.empty());
        EXPECT_EQ(renderer.clearColors.back(), 0xFF000000u);
        widget->ReleaseCore();
    }
    EXPECT_TRUE(PetThumbnailFactory().Entries().empty());
    // The widget's scope has closed, so nothing holds a picture any more. The managers must let go
    // of the renderer and player before these locals are destroyed.
    cSingleTone<cUIManager>::GetInstance()->Release();
    cSingleTone<cUIManager>::GetInstance()->SetRenderer(nullptr, 4);
    GetUIShaderManager()->Release();
    PetScriptText().clear();
    cSingleTone<cGameStateManager>::GetInstance()->SetPlayer(nullptr);
}

} // namespace
} // namespace Lumra

namespace Lumra {
namespace {

// The room a card's captions leave its dragon: cut beside each caption the
// window meets, on the side that leaves the dragon largest.
TEST(PetPictureWindow, CutsClearOfEachCaptionOnTheSideThatLeavesTheDragonLargest)
{
    // Bounds are left, top, right, bottom, with right and bottom just outside, so the free area is
    // 140 by 124.
    const UIBounds card{2, 2, 142, 126};
    struct Case {
        const char* what;
        std::vector<UIBounds> captions;
        UIBounds window;
    };
    // For a shape of 235 by 200, the rows under the cost (140 by 100) allow a scale of 0.5 and the
    // columns left of it (78 by 124) about 0.33, so the rows win. With gene lines, 110 by 100 left
    // of them gives 0.47 against 0.44 for the 140 by 88 under the first. In the last case the cost
    // leaves 140 by 93, and the name then leaves 39 rows above it or 33 below, so 33 to 72
    // remains.
    const Case cases[] = {
        {"no captions: the whole area", {}, card},
        {"a cost at the top right: the rows under it", {{80, 8, 134, 26}}, {2, 26, 142, 126}},
        {"a name at the foot: the rows over it", {{30, 100, 114, 120}}, {2, 2, 142, 100}},
        {"cost, then gene lines down the right, then a two-line name",
         {{80, 8, 134, 26},
          {112, 26, 134, 38},
          {112, 38, 134, 50},
          {112, 50, 134, 62},
          {20, 84, 124, 100},
          {40, 100, 104, 118}},
         {2, 26, 112, 84}},
        {"a caption beside the window meets nothing", {{0, 0, 2, 126}, {142, 0, 144, 126}}, card},
        {"a cost over a two-line name: the rows between them, not the corner beside the cost",
         {{58, 12, 133, 33}, {11, 72, 127, 93}, {41, 98, 106, 117}},
         {2, 33, 142, 72}},
    };
    for (const Case& c : cases) {
        const UIBounds w = PetPictureWindow(card, c.captions, 235, 200);
        EXPECT_EQ(w.left, c.window.left) << c.what;
        EXPECT_EQ(w.top, c.window.top) << c.what;
        EXPECT_EQ(w.right, c.window.right) << c.what;
        EXPECT_EQ(w.bottom, c.window.bottom) << c.what;
        for (const UIBounds& caption : c.captions) {
            // Strict comparisons make touching edges count as clear: a caption ending at x 2 does
            // not meet a window starting at 2. This check holds whichever side was cut, so it also
            // guards the expected windows in the table.
            const bool meets =
                w.left < caption.right && caption.left < w.right && w.top < caption.bottom && caption.top < w.bottom;
            EXPECT_FALSE(meets) << c.what;
        }
    }
}

} // namespace
} // namespace Lumra
