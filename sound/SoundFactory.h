#pragma once

#include "framework/Root.h"
#include "sound/SoundCore.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {

class cSoundDevice;

// Kinds of sound file, by the path's extension.
enum : int { kSoundKindNone = -1, kSoundKindWave = 0, kSoundKindOgg = 1, kSoundKindMp3 = 2 };

// The kind a path names: ".wav"/".WAV" anywhere in it first, then ".ogg"/".OGG",
// then ".mp3"/".MP3" (a plain substring search; mixed case is no kind).
int SoundKindOf(std::u16string_view path);

// Makes the sound object of one kind.
class cCreatorSound {
public:
    virtual ~cCreatorSound() = default;
    virtual cSoundCore* Create(cSoundDevice& device) = 0;
};

// Makes sounds on one device, shares them by path with reference counts, and
// keeps the categories' enabled flags. Sounds it hands out are its own: they
// are deleted when the last reference goes back, or with the factory.
class cSoundFactory : public cRoot {
public:
    explicit cSoundFactory(cSoundDevice& device);
    ~cSoundFactory() override;
    cSoundFactory(const cSoundFactory&) = delete;
    cSoundFactory& operator=(const cSoundFactory&) = delete;

    // A new loaded sound of the path's kind, or null (missing file, unknown
    // kind, a file that does not load); `kind` says which it was (-1 on failure).
    virtual cSoundCore* CreateSound(std::u16string_view path, int category, int& kind);

    // The cached sound of the path with one more reference, or a new one;
    // null for an empty path or a sound that does not load. A sound loaded
    // while its category is disabled starts disabled.
    cSoundCore* LoadShared(std::u16string_view path, int category);
    // Gives a reference back; the last one deletes the sound. False when the
    // cache does not hold it.
    bool ReleaseShared(cSoundCore* sound);
    // Volume (0 to 1) and enabled flag of a category, for every cached sound
    // of it; a disabled category's sounds are paused.
    bool SetCategory(float volume, bool enabled, int category);
    // Updates every cached sound (streams decode ahead).
    void Update();

    // Cache inspection.
    int ReferenceCount(const cSoundCore* sound) const;
    std::size_t CachedCount() const { return m_cache.size(); }
    // -1 when the category was never set.
    int CategoryEnabled(int category) const;

    cSoundDevice& Device() { return m_device; }

private:
    struct Entry {
        std::u16string path;
        int references = 0;
        int kind = kSoundKindNone;
        std::unique_ptr<cSoundCore> sound;
    };
    struct Category {
        int category = 0;
        bool enabled = true;
    };

    cSoundDevice& m_device;
    // Keyed by the path's hash; the path itself decides, so two paths whose
    // hashes collide are two sounds.
    std::multimap<std::uint32_t, Entry> m_cache;
    std::vector<Category> m_categories;
    std::map<int, std::unique_ptr<cCreatorSound>> m_creators;
};

} // namespace Lumra
