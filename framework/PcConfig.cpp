#include "framework/PcConfig.h"

#include "framework/FileUtil.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace Lumra {

namespace {

void Put32(std::uint8_t* at, std::int32_t value)
{
    const auto u = static_cast<std::uint32_t>(value);
    at[0] = static_cast<std::uint8_t>(u);
    at[1] = static_cast<std::uint8_t>(u >> 8);
    at[2] = static_cast<std::uint8_t>(u >> 16);
    at[3] = static_cast<std::uint8_t>(u >> 24);
}

std::int32_t Get32(const std::uint8_t* at)
{
    return static_cast<std::int32_t>(std::uint32_t(at[0]) | (std::uint32_t(at[1]) << 8) |
                                     (std::uint32_t(at[2]) << 16) | (std::uint32_t(at[3]) << 24));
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
    Put32(&bytes[0], config.width);
    Put32(&bytes[4], config.height);
    Put32(&bytes[8], config.rendererKind);
    bytes[12] = config.windowed;
    bytes[13] = config.verticalSync;
    bytes[14] = config.reserved0[0];
    bytes[15] = config.reserved0[1];
    Put32(&bytes[16], config.reserved1);
    Put32(&bytes[20], config.reserved2);
    return bytes;
}

void DecodePcConfig(const std::uint8_t* bytes, std::size_t size, PcConfigData& config)
{
    if (size >= 4) {
        config.width = Get32(&bytes[0]);
    }
    if (size >= 8) {
        config.height = Get32(&bytes[4]);
    }
    if (size >= 12) {
        config.rendererKind = Get32(&bytes[8]);
    }
    if (size >= 13) {
        config.windowed = bytes[12];
    }
    if (size >= 14) {
        config.verticalSync = bytes[13];
    }
    if (size >= 16) {
        config.reserved0[0] = bytes[14];
        config.reserved0[1] = bytes[15];
    }
    if (size >= 20) {
        config.reserved1 = Get32(&bytes[16]);
    }
    if (size >= 24) {
        config.reserved2 = Get32(&bytes[20]);
    }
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
    if (!LoadFileToMemory(path, data, &size)) {
        if (PathEntryExists(path)) {
            // It is there but cannot be read whole: run on the values we have
            // and never overwrite the player's file.
            return true;
        }
        config = PcConfigData();
        if (!WritePcConfig(config, path) || !LoadFileToMemory(path, data, &size)) {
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
