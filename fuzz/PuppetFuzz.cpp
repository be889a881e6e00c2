// The puppet readers: the first byte picks what the rest is.
//   0: a skeleton (".lskl"); 1: a skin (".lskn"); 2: a skin animation.
//   A file that reads writes back to bytes that read to the same file.
//   3: a whole puppet: two 16-bit lengths, then the skin, the skeleton and
//   the animation; it is posed and played for a while, as a screen plays it.
// Every read file is also loaded into the runtime objects and played.

#include "FuzzCheck.h"
#include "FuzzScratch.h"
#include "FuzzTarget.h"
#include "framework/Text.h"
#include "graphics/PuppetFiles.h"
#include "graphics/SkelAnimBone.h"
#include "graphics/SkelAnimSkin.h"

#include <fstream>
#include <span>
#include <vector>

using namespace Lumra;

namespace {

// Every picture a part names exists and is small.
class cAnyImages final : public cImageSource {
public:
    bool GetImageSize(const std::u16string&, int& width, int& height) override
    {
        width = 16;
        height = 8;
        return true;
    }
    int GetCullMode() const override { return 3; }
};

template <typename File, typename ReadFn, typename WriteFn>
bool RoundTrip(std::span<const std::uint8_t> bytes, ReadFn read, WriteFn write)
{
    File file;
    if (!read(bytes, file)) {
        return false;
    }
    // Compared as bytes: a NaN read is a NaN written.
    const std::vector<std::uint8_t> written = write(file);
    File again;
    FUZZ_CHECK(read(written, again));
    FUZZ_CHECK(write(again) == written);
    return true;
}

// Frames of a few lengths, one very long: the clock must not step out of range.
constexpr std::uint32_t kSteps[] = {0, 16, 33, 1000, 250000};

void PlaySkeleton(std::span<const std::uint8_t> bytes)
{
    cAnyImages images;
    cSkelAnimBone skeleton;
    FUZZ_CHECK(skeleton.Init(&images));
    if (!skeleton.LoadFromMemory(bytes)) {
        return;
    }
    skeleton.StartAnimation();
    std::vector<PuppetQuad> quads;
    for (std::uint32_t step : kSteps) {
        skeleton.ProcessInput(step);
        quads.clear();
        skeleton.Render(quads);
    }
}

std::u16string WriteScratch(const char* name, std::span<const std::uint8_t> bytes)
{
    const std::string path = FuzzScratchDir() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return FromUtf8(path);
}

void PlayPuppet(std::span<const std::uint8_t> skinBytes, std::span<const std::uint8_t> skeletonBytes,
                std::span<const std::uint8_t> animationBytes)
{
    cAnyImages images;
    cSkelAnimSkin skin;
    FUZZ_CHECK(skin.Init(&images));
    if (!skin.LoadFromMemory(skinBytes, u"")) {
        return;
    }
    if (!skeletonBytes.empty()) {
        skin.LoadSkeleton(WriteScratch("puppet.lskl", skeletonBytes));
    }
    if (!animationBytes.empty()) {
        skin.LoadAnimationFromMemory(animationBytes);
    }
    skin.ApplyAnimationSet(0);
    skin.ShowParts();
    skin.SetAnimating(true, true);
    std::vector<PuppetQuad> quads;
    for (std::uint32_t step : kSteps) {
        skin.UpdatePose(true);
        skin.ProcessInput(step);
        quads.clear();
        skin.Render(quads);
    }
}

} // namespace

WYRM_FUZZ_TARGET(FuzzPuppetFiles)
{
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        if (RoundTrip<SkeletonFile>(bytes, ReadSkeletonFile, WriteSkeletonFile)) {
            PlaySkeleton(bytes);
        }
        break;
    case 1:
        if (RoundTrip<SkinFile>(bytes, ReadSkinFile, WriteSkinFile)) {
            PlayPuppet(bytes, {}, {});
        }
        break;
    case 2:
        RoundTrip<SkinAnimFile>(bytes, ReadSkinAnimFile, WriteSkinAnimFile);
        break;
    default: {
        if (bytes.size() < 4) {
            return 0;
        }
        std::size_t skinLength = bytes[0] | bytes[1] << 8;
        std::size_t skeletonLength = bytes[2] | bytes[3] << 8;
        std::span<const std::uint8_t> rest = bytes.subspan(4);
        skinLength = std::min(skinLength, rest.size());
        const std::span<const std::uint8_t> skin = rest.first(skinLength);
        rest = rest.subspan(skinLength);
        skeletonLength = std::min(skeletonLength, rest.size());
        PlayPuppet(skin, rest.first(skeletonLength), rest.subspan(skeletonLength));
        break;
    }
    }
    return 0;
}
