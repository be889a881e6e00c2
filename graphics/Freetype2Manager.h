#pragma once

#include "framework/Root.h"
#include "framework/SingleTone.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace Lumra {

// The key of a font path: h = h * 65599 + c over its bytes taken as signed,
// then h ^ (h >> 16).
uint32_t FontPathKey(std::string_view path);

// A glyph as FreeType loaded it for one char size and one sub-pixel pen
// offset: its advance (26.6) and, when rendered, its bitmap. The bitmap is
// placed for a pen at whole pixel 0; a pen further on moves it by whole pixels.
struct CachedGlyph {
    int64_t advanceX = 0;
    int32_t left = 0;
    int32_t top = 0;
    uint32_t width = 0;
    uint32_t rows = 0;
    int32_t pitch = 0;
    uint8_t pixelMode = 0;
    std::vector<uint8_t> bits; // rows * |pitch| bytes as FreeType gave them
    bool failed = false;       // the glyph did not load (kept, so it is not tried at every draw)
};

// A glyph is drawn no larger than this many ems either way: a damaged face
// can ask for one millions of pixels wide, seconds to render for nothing a
// player could read.
inline constexpr int32_t kMaxGlyphEms = 4;

struct FontFaceEntry {
    FT_FaceRec_* face = nullptr;
    int32_t refCount = 0;
    uint32_t key = 0;
    std::shared_ptr<const char[]> bytes; // the file mapped: the face reads from it while it lives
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

    // The glyph `index` of a face at the size last set on it, loaded with the
    // pen at (penX, penY) in 26.6 as FT_Set_Transform would place it: loaded
    // once per size and sub-pixel offset, then served from the face's cache
    // (an outline hinted and rendered again gives the same bytes). The
    // caller adds the pen's whole pixels (pen >> 6) to left and top. Null
    // when the glyph does not load; valid until the next call.
    const CachedGlyph* LoadGlyph(FT_FaceRec_* face, uint32_t index, int64_t penX, int64_t penY, bool render);
    std::size_t GetCachedGlyphCount(const FT_FaceRec_* face) const;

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

    struct GlyphKey {
        int64_t width = 0, height = 0; // the char size set, 26.6
        uint32_t index = 0;
        uint8_t fracX = 0, fracY = 0;
        bool render = false;
        bool operator==(const GlyphKey&) const = default;
    };
    struct GlyphKeyHash {
        std::size_t operator()(const GlyphKey& k) const;
    };
    struct FaceGlyphs {
        int64_t width = -1, height = -1; // the char size on the face now
        std::unordered_map<GlyphKey, CachedGlyph, GlyphKeyHash> glyphs;
    };
    // By face; a face's glyphs go with it.
    std::unordered_map<const FT_FaceRec_*, FaceGlyphs> m_glyphs;
    CachedGlyph m_uncached; // a glyph of a face that is not scalable
};

} // namespace Lumra
