#pragma once

#include "framework/Root.h"
#include "framework/SingleTone.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace Lumra {

// The key of a font path: h = h * 65599 + c over its bytes taken as signed,
// then h ^ (h >> 16).
uint32_t FontPathKey(std::string_view path);

struct FontFaceEntry {
    FT_FaceRec_* face = nullptr;
    int32_t refCount = 0;
    uint32_t key = 0;
    std::shared_ptr<const char[]> bytes; // the face reads from these while it lives
    std::size_t length = 0;
    std::string path;
};

// Owns the FreeType library and one face per font file, shared by every text
// box that uses the file and freed when the last of them gives it back.
class cFreetype2Manager : public cRoot {
public:
    cFreetype2Manager();
    ~cFreetype2Manager() override;
    cFreetype2Manager(const cFreetype2Manager&) = delete;
    cFreetype2Manager& operator=(const cFreetype2Manager&) = delete;

    static cFreetype2Manager* GetInstance() { return cSingleTone<cFreetype2Manager>::GetInstance(); }

    bool LoadFace(const std::string& path, int32_t size, FT_FaceRec_*& face);
    bool SetFaceSize(FT_FaceRec_* face, int32_t size);
    bool ReleaseFace(FT_FaceRec_* face);
    void Release();

    void SetCharScale(int32_t widthFactor, int32_t heightFactor);

    // A face for the characters a box's own face lacks (Japanese typed while
    // the game is in English); boxes loaded afterwards pick it up.
    void SetFallbackFont(std::string path) { m_fallbackPath = std::move(path); }
    const std::string& GetFallbackFont() const { return m_fallbackPath; }

    std::size_t GetFaceCount() const { return m_entries.size(); }
    // 0 for a face that is not in the cache.
    int32_t GetRefCount(const FT_FaceRec_* face) const;

private:
    FT_LibraryRec_* m_library = nullptr;
    std::vector<FontFaceEntry> m_entries;
    int32_t m_widthFactor = 64;
    int32_t m_heightFactor = 64;
    std::string m_fallbackPath;
};

} // namespace Lumra
