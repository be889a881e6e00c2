// The settings files: any bytes as "DB/config.eca" and as "DB/pcconfig.ecb",
// parsed from memory and read from a file. A parsed record written back and
// parsed again is the same record; no password is ever read back.

#include "FuzzCheck.h"
#include "FuzzScratch.h"
#include "framework/PcConfig.h"
#include "gamedata/ConfigFile.h"

#include <cstring>
#include <fstream>

using namespace Lumra;

namespace {

bool SameConfig(const ConfigRecord& a, const ConfigRecord& b)
{
    return a.language == b.language && a.music_volume == b.music_volume && a.effect_volume == b.effect_volume &&
           a.saved == b.saved && a.account == b.account && a.password == b.password;
}

bool SamePc(const PcConfigData& a, const PcConfigData& b)
{
    return EncodePcConfig(a) == EncodePcConfig(b);
}

void WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The player's settings.
    const ConfigRecord parsed = ParseConfigBytes(data, size);
    FUZZ_CHECK(parsed.password.empty());
    FUZZ_CHECK(parsed.account.size() <= kConfigMaxAccountUnits);
    FUZZ_CHECK(parsed.account.find(u'\0') == std::u16string::npos);
    if (parsed.saved == 0) {
        FUZZ_CHECK(parsed.account.empty());
    }
    const std::vector<std::uint8_t> built = BuildConfigBytes(parsed);
    FUZZ_CHECK(SameConfig(ParseConfigBytes(built.data(), built.size()), parsed));

    // The display settings: whole fields in file order, the rest as they were.
    PcConfigData pc;
    DecodePcConfig(data, size, pc);
    const auto encoded = EncodePcConfig(pc);
    const std::size_t whole = std::min(size, kPcConfigSize);
    // Bytes of fields the input held whole come back as they were.
    const std::size_t fieldEnds[] = {4, 8, 12, 13, 14, 16, 20, 24};
    std::size_t kept = 0;
    for (std::size_t end : fieldEnds) {
        if (end <= whole) {
            kept = end;
        }
    }
    FUZZ_CHECK(kept == 0 || std::memcmp(encoded.data(), data, kept) == 0);
    const auto defaults = EncodePcConfig(PcConfigData());
    FUZZ_CHECK(std::memcmp(encoded.data() + kept, defaults.data() + kept, kPcConfigSize - kept) == 0);
    PcConfigData back;
    DecodePcConfig(encoded.data(), encoded.size(), back);
    FUZZ_CHECK(SamePc(back, pc));

    // The same bytes as files on disk.
    const std::string dir = FuzzScratchDir();
    const std::string configPath = dir + "/config.eca";
    const std::string pcPath = dir + "/pcconfig.ecb";
    WriteBytes(configPath, data, size);
    WriteBytes(pcPath, data, size);
    ConfigRecord fromFile;
    FUZZ_CHECK(ReadConfigFile(configPath, fromFile));
    FUZZ_CHECK(SameConfig(fromFile, parsed));
    PcConfigData pcFromFile;
    FUZZ_CHECK(ReadPcConfig(pcFromFile, pcPath));
    FUZZ_CHECK(SamePc(pcFromFile, pc));
    // Reading never rewrites a file that opened.
    std::ifstream check(pcPath, std::ios::binary | std::ios::ate);
    FUZZ_CHECK(static_cast<std::size_t>(check.tellg()) == size);
    return 0;
}
