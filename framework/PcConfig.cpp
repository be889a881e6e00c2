#include "framework/PcConfig.h"

#include "framework/ByteStream.h"
#include "framework/FileUtil.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace Lumra {

namespace {

// The record's one field list. Reading a file cut short stops at the first
// field that does not fit, which keeps its default and those after it.
template <class IO, class R> void PcConfigFields(IO& io, R& c)
{
    io.Field(c.width).Field(c.height).Field(c.rendererKind).Field(c.windowed).Field(c.verticalSync);
    io.Bytes(c.reserved0, sizeof c.reserved0).Field(c.reserved1).Field(c.reserved2);
}

} // namespace

PcConfigData& PcConfig()
{
    static PcConfigData config;
    return config;
}

std::array<std::uint8_t, kPcConfigSize> EncodePcConfig(const PcConfigData& config)
{
    std::array<std::uint8_t, kPcConfigSize> bytes{};
    cByteWriter w(bytes);
    PcConfigFields(w, config);
    return bytes;
}

void DecodePcConfig(const std::uint8_t* bytes, std::size_t size, PcConfigData& config)
{
    cByteReader r(bytes, size);
    PcConfigFields(r, config);
}

bool WritePcConfig(const PcConfigData& config, const std::string& path)
{
    const auto bytes = EncodePcConfig(config);
    return WriteFileAtomically(path, bytes.data(), bytes.size());
}

bool ReadPcConfig(PcConfigData& config, const std::string& path)
{
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    if (!LoadFileToMemory(path, data, &size, kMaxSettingsFileBytes)) {
        if (PathEntryExists(path)) {
            // It is there but cannot be read whole: run on the values we have
            // and never overwrite the player's file.
            return true;
        }
        config = PcConfigData();
        if (!WritePcConfig(config, path) || !LoadFileToMemory(path, data, &size, kMaxSettingsFileBytes)) {
            return false;
        }
    }
    DecodePcConfig(reinterpret_cast<const std::uint8_t*>(data.get()), size, config);
    return true;
}

bool ReadPcConfig()
{
    return ReadPcConfig(PcConfig(), kPcConfigPath);
}

bool WritePcConfig()
{
    return WritePcConfig(PcConfig(), kPcConfigPath);
}

} // namespace Lumra
