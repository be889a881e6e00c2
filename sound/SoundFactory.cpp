/*
 * Picks a sound class by the file's extension, loads the sound and shares it between callers
 * through a counted cache. A request first looks for the path in the cache; on a miss a creator
 * makes the object, Load fills it, and the cache takes ownership with one reference. Category
 * settings are applied to the cached sounds and their enabled flags are remembered, so that sounds
 * loaded later follow them. Update has to be called regularly for streamed sounds to go on.
 */
#include "sound/SoundFactory.h"

#include "framework/LoadFailure.h"
#include "framework/FileUtil.h"
#include "framework/Log.h"
#include "framework/PathUtil.h"
#include "framework/Text.h"

#include <cstdio>
#include <unistd.h>

namespace Lumra {

namespace {

// Lets the creator map build any sound class that takes a device in its constructor; a new kind
// needs an entry in the map and a test in SoundKindOf.
template <typename T> class cCreatorOf : public cCreatorSound {
public:
    cSoundCore* Create(cSoundDevice& device) override { return new T(device); }
};

bool Contains(std::u16string_view path, std::u16string_view what)
{
    return path.find(what) != std::u16string_view::npos;
}

// Opens the file and closes it again at once, so that a missing file is reported before an object
// is made for it.
bool FileOpens(std::u16string_view path)
{
    std::uint64_t size = 0;
    std::string why;
    const int fd = OpenRegularFile(ToUtf8(path), kMaxDataFileBytes, size, why);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace

int SoundKindOf(std::u16string_view path)
{
    // The order decides when several extensions occur: "a.wav/theme.mp3" is a wave because this
    // test comes first.
    if (Contains(path, u".wav") || Contains(path, u".WAV")) {
        return kSoundKindWave;
    }
    if (Contains(path, u".ogg") || Contains(path, u".OGG")) {
        return kSoundKindOgg;
    }
    if (Contains(path, u".mp3") || Contains(path, u".MP3")) {
        return kSoundKindMp3;
    }
    return kSoundKindNone;
}

cSoundFactory::cSoundFactory(cSoundDevice& device) : m_device(device)
{
    m_creators.emplace(kSoundKindWave, std::make_unique<cCreatorOf<cWave>>());
    m_creators.emplace(kSoundKindOgg, std::make_unique<cCreatorOf<cOGG>>());
    m_creators.emplace(kSoundKindMp3, std::make_unique<cCreatorOf<cMP3Stream>>());
}

// Sounds still cached go with the factory, before the device they play on.
cSoundFactory::~cSoundFactory() = default;

cSoundCore* cSoundFactory::CreateSound(std::u16string_view path, int category, int& kind)
{
    if (!FileOpens(path)) {
        kind = kSoundKindNone;
        ReportLoadFailure(u"cSoundFactory::CreateSound", path, u"the file is missing or cannot be read");
        return nullptr;
    }
    kind = SoundKindOf(path);
    const auto creator = m_creators.find(kind);
    // kSoundKindNone has no creator, so a path without a known extension ends here with null.
    if (creator == m_creators.end()) {
        kind = kSoundKindNone;
        return nullptr;
    }
    // Held by the unique_ptr until Load succeeds, so a failed load deletes the object. After
    // release() the caller owns it.
    std::unique_ptr<cSoundCore> sound(creator->second->Create(m_device));
    if (!sound->Load(path, category)) {
        kind = kSoundKindNone;
        return nullptr;
    }
    return sound.release();
}

cSoundCore* cSoundFactory::LoadShared(std::u16string_view path, int category)
{
    if (path.empty()) {
        return nullptr;
    }
    const std::uint32_t key = HashPath(path);
    // The hash narrows the search and the full path decides. The category is not compared: a
    // cached sound keeps the one it was first loaded with.
    const auto [first, last] = m_cache.equal_range(key);
    for (auto it = first; it != last; ++it) {
        if (it->second.path == path) {
            ++it->second.references;
            return it->second.sound.get();
        }
    }
    int kind = kSoundKindNone;
    cSoundCore* sound = CreateSound(path, category, kind);
    if (sound == nullptr) {
        return nullptr;
    }
    m_cache.emplace(key, Entry{std::u16string(path), 1, kind, std::unique_ptr<cSoundCore>(sound)});
    // A category that was never set has no record here, and its sounds stay enabled as
    // constructed.
    for (const Category& c : m_categories) {
        if (c.category != sound->Category()) {
            continue;
        }
        if (c.enabled) {
            // The flag drops only if the device accepts the pause, the same order as in
            // SetCategory.
            sound->SetEnabled(true);
        } else if (sound->Pause()) {
            sound->SetEnabled(false);
        }
        break;
    }
    return sound;
}

bool cSoundFactory::ReleaseShared(cSoundCore* sound)
{
    // Searched by pointer, since the caller has no key to give.
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if (it->second.sound.get() == sound) {
            if (--it->second.references <= 0) {
                // Erasing the entry deletes the sound, so the caller's pointer is dead from here
                // on.
                m_cache.erase(it);
            }
            return true;
        }
    }
    return false;
}

bool cSoundFactory::SetCategory(float volume, bool enabled, int category)
{
    bool known = false;
    for (Category& c : m_categories) {
        if (c.category == category) {
            // Recorded even when no sound of the category is cached, because LoadShared reads it
            // for later loads.
            c.enabled = enabled;
            known = true;
            break;
        }
    }
    if (!known) {
        m_categories.push_back({category, enabled});
    }
    for (auto& [key, entry] : m_cache) {
        cSoundCore& sound = *entry.sound;
        if (sound.Category() != category) {
            continue;
        }
        // The first refusal ends the walk: sounds further on keep their old volume and flag, while
        // the category's flag is already stored.
        if (!sound.SetVolume(volume)) {
            return false;
        }
        if (!enabled && !sound.Pause()) {
            return false;
        }
        // Enabling a category sets the flag and starts nothing: paused sounds stay paused until
        // someone calls Play.
        sound.SetEnabled(enabled);
    }
    return true;
}

void cSoundFactory::Update()
{
    for (auto& [key, entry] : m_cache) {
        entry.sound->Update();
    }
}

int cSoundFactory::ReferenceCount(const cSoundCore* sound) const
{
    for (const auto& [key, entry] : m_cache) {
        if (entry.sound.get() == sound) {
            return entry.references;
        }
    }
    return 0;
}

int cSoundFactory::CategoryEnabled(int category) const
{
    for (const Category& c : m_categories) {
        if (c.category == category) {
            return c.enabled ? 1 : 0;
        }
    }
    return -1;
}

} // namespace Lumra
