// A screen opened in play whose file is damaged (a layout, a dragon's puppet,
// the dragon model script) is tried once: the log names the file, the player
// stays on the screen they came from with a message naming it, and nothing of
// the save changes.
#include "client/pets/Pet.h"
#include "client/town/tests/pets/PetScreensFixture.h"
#include "framework/Log.h"
#include "framework/Text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Lumra::PetViewTest {
namespace {

namespace fs = std::filesystem;

struct DamageCase {
    const char* kind;
    const char* file;
    std::int32_t screen; // opened from the assistant menu
};

class DamagedScreenFile : public PetScreensTest, public ::testing::WithParamInterface<DamageCase> {
protected:
    void SetUp() override
    {
        PetScreensTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The game directory's pictures, but for one damaged file.
        const fs::path damaged = fs::path(GetParam().file).lexically_relative("ResourceFiles");
        ASSERT_NO_FATAL_FAILURE(CopyResources({damaged}));
        const fs::path copy = fs::path("ResourceFiles") / damaged;
        fs::resize_file(copy, fs::file_size(copy) / 2);
        // The model script is read once a process; this one must be read from here.
        PetScriptText().clear();
        GetLog()->SetSink([this](int, const std::u16string& line) { log.push_back(ToUtf8(line)); });
    }
    void TearDown() override
    {
        GetLog()->SetSink(nullptr);
        PetScriptText().clear();
        PetScreensTest::TearDown();
    }

    std::vector<std::string> log;
};

TEST_P(DamagedScreenFile, LeavesThePlayerOnTheScreenBeforeWithAMessageAndTheSaveAsItWas)
{
    const std::string file = GetParam().file;
    EnterLobby();
    RunUntil(kStateAssistantMenu);
    ASSERT_FALSE(HasFatalFailure());
    GameFrames(10);
    const std::string rows = AllRows();
    presenter.shown.clear();

    manager->RequestState(GetParam().screen);
    GameFrames(120);

    EXPECT_EQ(manager->CurrentId(), kStateAssistantMenu);
    EXPECT_NE(manager->CurrentState(), nullptr);
    EXPECT_FALSE(manager->IsFading());
    const bool named = std::any_of(log.begin(), log.end(), [&file](const std::string& line) {
        return line.find("state " + std::to_string(GetParam().screen) + " cannot be set up") != std::string::npos &&
               line.find(file + " does not load") != std::string::npos;
    });
    EXPECT_TRUE(named) << ::testing::PrintToString(log);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(ToUtf8(presenter.shown[0]), ToUtf8(Text(1705)) + "\n" + file);
    EXPECT_EQ(AllRows(), rows);
    // The screen before still answers: the next screen opens as usual once
    // the file is whole again.
}

const DamageCase kCases[] = {
    {"layout", "ResourceFiles/PetMenu/pet_popup_v2.xml", kStatePetMenu},
    // The town's square shows the deck's dragons.
    {"script", "ResourceFiles/Pet/pet.lub", kStateTown},
    {"puppet", "ResourceFiles/Puppet/Hearthling/hearthling.lskn", kStateTown},
};

INSTANTIATE_TEST_SUITE_P(Files, DamagedScreenFile, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.kind); });

} // namespace
} // namespace Lumra::PetViewTest
