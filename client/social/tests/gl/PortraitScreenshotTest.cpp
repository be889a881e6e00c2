// Portraits drawn by the GL renderer off-screen, in English and Japanese:
// the assistant dressed in costumes and dyed hair with her speech bubble and
// talk bar, and the townsfolk with their faces. Saved as PNG beside the game
// directory for review; a few pixels are checked here.

#include "client/social/tests/ShotBackdrop.h"
#include "client/testkit/gl/ShotStage.h"
#include "client/core/ScreenKit.h"
#include "client/social/Character.h"
#include "ui/ImageBox.h"
#include "ui/StaticText.h"
#include "client/testkit/gl/LanguageName.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Lumra {
namespace {

// The width the stand's pictures share the one hidden surface with.
constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 960;

class PortraitScreenshots : public TestKit::ShotStageTest<kWidth, kHeight> {
protected:
    void SetUp() override
    {
        ShotStageTest::SetUp();
        if (gl == nullptr || HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(SocialTest::MakeShotBackdrop(backdrop, gl.get(), u"ResourceFiles/BG/bg00002.lsf", kWidth, kHeight));
    }
    void TearDown() override
    {
        if (gl != nullptr) {
            backdrop.Release();
        }
        ShotStageTest::TearDown();
    }
    bool Japanese() const { return GetParam() == 3; }
    // Draws what `queue` queues, saves it as <name>_<en|ja>.png and returns the pixels.
    std::vector<std::uint32_t> Shot(const char* name, const std::function<void()>& queue)
    {
        return ShotStageTest::Shot(name, [&] {
            backdrop.Render();
            queue();
        });
    }
    // The bubble's whole line on screen at once.
    void TypeOut(cCharacter& portrait)
    {
        for (int i = 0; i < 200; ++i) {
            clock.now += 30;
            const UIInputEvent none{kMouseNoMessage, 0, 0};
            ASSERT_TRUE(portrait.Update(&none, 1));
        }
    }

    cImageBox backdrop;
};

TEST_P(PortraitScreenshots, AssistantDressedWithBubbleAndTalkBar)
{
    cCharacter lina;
    ASSERT_TRUE(lina.Init(app.get(), gl.get(), u"ResourceFiles/Character/Lina", 1));
    cCharacterBody& body = lina.Body();
    ASSERT_TRUE(body.Equip(1, 14, 0, 0, false));
    ASSERT_TRUE(body.Equip(2, 19, 0, 1, false));
    ASSERT_TRUE(body.Equip(16, 26, 0, 2, false));
    ASSERT_TRUE(body.Equip(8, 27, 0, 3, false));
    ASSERT_TRUE(body.Equip(64, 23, 0, 4, false));
    ASSERT_TRUE(body.SetHairStyle(1));
    ASSERT_TRUE(body.SetHairColor(0xFFE0BB86u));
    ASSERT_TRUE(lina.SetEmotion(1));
    ASSERT_TRUE(lina.SetPosition(40, 250));
    lina.SetDepth(10);
    ASSERT_TRUE(lina.UpperBubble().SetText(Japanese() ? u"おはよう、キーパーさん!" : u"Good morning, keeper!"));
    TypeOut(lina);
    const std::vector<std::uint32_t> pixels = Shot("portrait_assistant", [&] { lina.Render(); });
    ASSERT_EQ(pixels.size(), std::size_t(kWidth) * kHeight);
    // The navy tunic at the chest, tinted by its layout, and blonde dyed hair
    // in the ponytail.
    const auto at = [&](std::int32_t x, std::int32_t y) { return pixels[std::size_t(250 + y) * kWidth + 40 + x]; };
    const std::uint32_t chest = at(108, 250);
    EXPECT_LT((chest >> 16) & 0xFF, 100u) << std::hex << chest;
    EXPECT_GT(chest & 0xFF, ((chest >> 16) & 0xFF) + 30) << std::hex << chest;
    const std::uint32_t hair = at(184, 120);
    EXPECT_GT((hair >> 16) & 0xFF, 180u) << std::hex << hair;
    EXPECT_GT((hair >> 16) & 0xFF, (hair & 0xFF) + 40) << std::hex << hair;

    ASSERT_TRUE(lina.SetTalkBarText(Japanese()
                                        ? u"今日はどのドラゴンの世話をしましょうか? 竜舎の皆がお腹をすかせています。"
                                        : u"Which dragon shall we look after today? The whole roost is "
                                          u"hungry and the smithy opens at noon."));
    TypeOut(lina);
    ASSERT_TRUE(lina.SetEmotion(10));
    Shot("portrait_talk", [&] { lina.Render(); });
}

TEST_P(PortraitScreenshots, TownsfolkWithTheirFaces)
{
    const struct {
        const char16_t* folder;
        std::uint32_t id;
        std::uint32_t emotion;
        std::int32_t x;
    } folks[] = {{u"ResourceFiles/Character/Maren", 3, 7, 0},
                 {u"ResourceFiles/Character/Tobin", 4, 2, 200},
                 {u"ResourceFiles/Character/Nell", 5, 10, 400}};
    std::vector<std::unique_ptr<cCharacter>> portraits;
    for (const auto& f : folks) {
        auto portrait = std::make_unique<cCharacter>();
        ASSERT_TRUE(portrait->Init(app.get(), gl.get(), f.folder, f.id));
        ASSERT_TRUE(portrait->SetScale(0.85f, 0.85f));
        ASSERT_TRUE(portrait->SetEmotion(f.emotion));
        ASSERT_TRUE(portrait->SetPosition(f.x + 10, 360));
        portrait->SetDepth(10);
        portraits.push_back(std::move(portrait));
    }
    cCharacter& tobin = *portraits[1];
    tobin.SetBubbleAnchorX(150);
    ASSERT_TRUE(tobin.SetPosition(tobin.GetX(), tobin.GetY()));
    ASSERT_TRUE(tobin.UpperBubble().SetText(Japanese() ? u"炉の火を絶やすな!" : u"Keep that forge hot!"));
    TypeOut(tobin);
    Shot("portrait_townsfolk", [&] {
        for (auto& p : portraits) {
            p->Render();
        }
    });
}

// A character's body is a figure, drawn see-through: a word written on the
// assistant's chest is named by the picture check, though the body lies
// under all of its ink as a sign would; on a plate of its own it is not.
TEST_P(PortraitScreenshots, ThePictureCheckNamesAWordOnABody)
{
    cCharacter lina;
    ASSERT_TRUE(lina.Init(app.get(), gl.get(), u"ResourceFiles/Character/Lina", 1));
    ASSERT_TRUE(lina.SetPosition(40, 250));
    lina.SetDepth(10);
    cStaticText word;
    ASSERT_TRUE(word.Create(gl.get(), 24, 16) && word.LoadFont(UiFontFile(), 12) && word.SetPosition(138, 492) &&
                word.DrawTextW(2, 0, u"ww", 0xFF000000u, true, true));
    word.SetTextOnly(true);
    word.SetDepth(30);
    cUIBoxWithShader plate;
    ASSERT_TRUE(plate.Create(gl.get(), 28, 20) && plate.SetPosition(136, 490) && plate.SetColor(0xFFFFFFFFu));
    plate.SetDepth(20);
    bool written = false, plated = false, dressed = false;
    // Drawn again by each shot after the first.
    const std::function<void()> scene = [&] {
        if (dressed) {
            // As when she tries on a costume: her layers are drawn into her
            // own picture again within the frame read.
            EXPECT_TRUE(lina.Body().Redraw());
        }
        lina.Render();
        if (plated) {
            plate.Render();
        }
        if (written) {
            word.Render();
        }
    };
    Shot("portrait_body_bare", scene);
    const auto picture = [](const std::vector<std::string>& faults) {
        return TestKit::FaultsOfKind(faults, TestKit::kInkOnPicture);
    };
    written = true;
    const std::vector<std::string> onBody = CheckedFaults("portrait_word_on_body");
    EXPECT_EQ(picture(onBody), 1) << ::testing::PrintToString(onBody);
    plated = true;
    const std::vector<std::string> onPlate = CheckedFaults("portrait_word_on_its_plate");
    EXPECT_EQ(picture(onPlate), 0) << ::testing::PrintToString(onPlate);
    plated = false;
    dressed = true;
    const std::vector<std::string> redressed = CheckedFaults("portrait_word_on_body_redressed");
    EXPECT_EQ(picture(redressed), 1) << ::testing::PrintToString(redressed);
    word.Release();
    plate.Release();
}

INSTANTIATE_TEST_SUITE_P(Languages, PortraitScreenshots, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra
