// The whole start-up (settings, databases, application, the first screens
// on the null renderer) in a copy of the game directory with one file of the
// first screens damaged: each start ends at once with the start-failure code,
// a log line and a message box naming the file, never a black window that
// tries again every frame.
#include "app/Startup.h"
#include "platform/PlatformFactory.h"
#include "framework/GameClock.h"
#include "framework/Log.h"
#include "framework/PcConfig.h"
#include "framework/Text.h"
#include "framework/testkit/OddFiles.h"
#include "framework/testkit/TempDir.h"
#include "graphics/NullRenderer.h"
#include "platform/HeadlessWindow.h"
#include "platform/RecordingMessageBox.h"
#include "sound/NullSoundDevice.h"

#include "GameDirFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {
namespace {

namespace fs = std::filesystem;

// Twenty milliseconds of game time a frame; a run that does not stop by
// itself is closed after kFrameLimit frames (about 40 s of game time).
constexpr int kFrameLimit = 2000;

struct FrameClock final : cClockSource {
    std::uint32_t now = 1000;
    std::uint32_t Now() override { return now; }
};

class cTickingWindow : public cHeadlessAPI {
public:
    // The count outlives the window, which the game deletes as it ends.
    cTickingWindow(FrameClock& clock, int& pumps) : m_clock(clock), m_pumps(pumps) { CloseAfterPumps(kFrameLimit); }
    bool Pump() override
    {
        m_clock.now += 20;
        ++m_pumps;
        return cHeadlessAPI::Pump();
    }

private:
    FrameClock& m_clock;
    int& m_pumps;
};

class cNullScreenPlatform : public cPlatformFactory {
public:
    explicit cNullScreenPlatform(FrameClock& clock) : m_clock(clock) {}
    cAPI* CreateWindow(int) override
    {
        window = new cTickingWindow(m_clock, pumps);
        return window;
    }
    cRenderHook* CreateRenderer(int, cAPI&) override { return new cNullRenderer; }
    cSoundDevice* CreateSoundDevice() override { return new cNullSoundDevice; }
    cSystemMessageBox* CreateMessageBox() override { return new cForwardingMessageBox(boxes); }

    cRecordingMessageBox boxes;
    cTickingWindow* window = nullptr;
    int pumps = 0;

private:
    FrameClock& m_clock;
};

enum class eDamage { Empty, Half, Flipped, FlippedHead, Fifo, DevZeroLink, Swollen };

// A swollen file: sparse, far larger than anything the start reads.
constexpr std::uint64_t kSwollenBytes = std::uint64_t{256} << 20;

void Damage(const fs::path& file, eDamage how)
{
    if (how == eDamage::Swollen) {
        fs::resize_file(file, kSwollenBytes);
        return;
    }
    if (how == eDamage::Fifo || how == eDamage::DevZeroLink) {
        TestKit::PlaceOddFile(file.string(),
                              how == eDamage::Fifo ? TestKit::eOddFile::Fifo : TestKit::eOddFile::DevZeroLink);
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    switch (how) {
    case eDamage::Empty:
        bytes.clear();
        break;
    case eDamage::Half:
        bytes.resize(bytes.size() / 2);
        break;
    case eDamage::Flipped:
        // A run of bytes in the middle, past every header.
        for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 64 && i < bytes.size(); ++i) {
            bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
        }
        break;
    case eDamage::FlippedHead:
        for (std::size_t i = 0; i < 64 && i < bytes.size(); ++i) {
            bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
        }
        break;
    case eDamage::Fifo:
    case eDamage::DevZeroLink:
    case eDamage::Swollen:
        break;
    }
    fs::remove(file);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// One start in its own copy of the game directory: the databases copied, the
// resources linked but for the damaged file.
class cDamagedGameDir {
public:
    cDamagedGameDir(const std::string& relative, eDamage how)
    {
        fs::create_directories(m_dir.Path() / "DB");
        for (const char* name : {"brisale.db", "server.db", "user.init.db"}) {
            fs::copy_file(fs::path(WYRM_GAME_DIR) / "DB" / name, m_dir.Path() / "DB" / name);
        }
        fs::copy_file(fs::path(WYRM_GAME_DIR) / "shipped.lst", m_dir.Path() / "shipped.lst");
        for (const char* folder : {"Events", "Stages"}) {
            if (fs::exists(fs::path(WYRM_GAME_DIR) / folder)) {
                fs::create_directory_symlink(fs::path(WYRM_GAME_DIR) / folder, m_dir.Path() / folder);
            }
        }
        TestKit::LinkAllBut(fs::path(WYRM_GAME_DIR) / "ResourceFiles", m_dir.Path() / "ResourceFiles",
                            fs::path(relative).lexically_relative("ResourceFiles"));
        Damage(m_dir.Path() / relative, how);
        m_cwd = std::make_unique<TestKit::cScopedCwd>(m_dir.Path());
    }
    ~cDamagedGameDir()
    {
        TestKit::ResetSingletons();
        m_cwd.reset();
    }

private:
    TestKit::cTempDir m_dir;
    std::unique_ptr<TestKit::cScopedCwd> m_cwd;
};

class DamagedFileStartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PcConfig() = PcConfigData();
        SetClockSource(&clock);
    }
    void TearDown() override
    {
        SetClockSource(nullptr);
        PcConfig() = PcConfigData();
    }

    FrameClock clock;
};

TEST_F(DamagedFileStartupTest, EachDamagedFileOfTheFirstScreensStopsTheStartNamingIt)
{
    struct Case {
        const char* kind;
        const char* file;
        eDamage how;
    };
    // The login screen's files (font, background, atlas) stop the start
    // after the connection; the rest stop on the title screen.
    const Case cases[] = {
        {"font", "ResourceFiles/Fonts/DejaVuSans.ttf", eDamage::Half},
        {"bold font", "ResourceFiles/Fonts/DejaVuSans-Bold.ttf", eDamage::Empty},
        {"login background", "ResourceFiles/BG/bg00002.lsf", eDamage::Half},
        {"atlas picture", "ResourceFiles/Common/ui_atlas.lsf", eDamage::Empty},
        {"atlas picture", "ResourceFiles/Common/ui_atlas.lsf", eDamage::Half},
        {"music", "ResourceFiles/Sounds/bgm_main.ogg", eDamage::FlippedHead},
        // Inside the stream a flip would only drop the damaged page, and the
        // music would play on: the list of shipped files names it.
        {"music", "ResourceFiles/Sounds/bgm_main.ogg", eDamage::Flipped},
        {"music", "ResourceFiles/Sounds/bgm_main.ogg", eDamage::Empty},
        {"logo", "ResourceFiles/BG/orvenna_logo.lsf", eDamage::Flipped},
        {"button bar", "ResourceFiles/Buttons/main_bar4.lsf", eDamage::Flipped},
        // What is no file at all is refused without waiting on it or reading it without end.
        {"font", "ResourceFiles/Fonts/DejaVuSans.ttf", eDamage::Fifo},
        {"login logo", "ResourceFiles/Common/logo1_1.lsf", eDamage::Fifo},
        {"login logo", "ResourceFiles/Common/logo1_1.lsf", eDamage::DevZeroLink},
        {"music", "ResourceFiles/Sounds/bgm_main.ogg", eDamage::Fifo},
        {"logo", "ResourceFiles/BG/orvenna_logo.lsf", eDamage::DevZeroLink},
        // One swollen far past its listed size is refused unread, as it is opened.
        {"login logo", "ResourceFiles/Common/logo1_1.lsf", eDamage::Swollen},
        {"music", "ResourceFiles/Sounds/bgm_main.ogg", eDamage::Swollen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + ": " + c.file);
        const cDamagedGameDir game(c.file, c.how);
        std::vector<std::string> log;
        GetLog()->SetSink([&log](int, const std::u16string& line) { log.push_back(ToUtf8(line)); });
        PcConfig() = PcConfigData();
        // The last case's clean-up put the real clock back; the frames count game time.
        SetClockSource(&clock);
        cNullScreenPlatform platform(clock);
        testing::internal::CaptureStderr();
        int code = 0;
        const std::uint64_t readBefore = TestKit::BytesReadSoFar();
        // A reader that waited on a FIFO would hold the start: released, it fails here.
        EXPECT_TRUE(TestKit::ReturnsWithoutWaiting([&] { code = RunGame({"wyrmhollow"}, platform); }, {c.file}));
        if (c.how == eDamage::Swollen) {
            EXPECT_LT(TestKit::BytesReadSoFar() - readBefore, kSwollenBytes) << "the swollen file was read";
        }
        const std::string err = testing::internal::GetCapturedStderr();
        GetLog()->SetSink(nullptr);
        EXPECT_EQ(code, kExitStartFailed) << err;
        // Stopped without waiting is held by the frames it pumped and the
        // reads it made, not by the wall clock, which a busy machine stretches.
        ASSERT_NE(platform.window, nullptr);
        EXPECT_LT(platform.pumps, 400) << "stopped by the failure, not by the frame limit";
        const bool named = std::any_of(log.begin(), log.end(), [&c](const std::string& line) {
            return line.find(std::string(c.file) + " does not load") != std::string::npos;
        });
        EXPECT_TRUE(named) << ::testing::PrintToString(log);
        EXPECT_NE(err.find(std::string("Wyrmhollow could not start: ") + c.file), std::string::npos) << err;
        ASSERT_EQ(platform.boxes.ShownBoxes().size(), 1u);
        EXPECT_NE(ToUtf8(platform.boxes.ShownBoxes()[0].text).find(c.file), std::string::npos)
            << ToUtf8(platform.boxes.ShownBoxes()[0].text);
    }
}

} // namespace
} // namespace Lumra
