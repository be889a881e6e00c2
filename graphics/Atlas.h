#pragma once

#include "graphics/Vector3.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {

// One sprite packed into an atlas.
struct AtlasEntry {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t org_width = 0;
    std::uint32_t org_height = 0;
    // Read and kept; no lookup uses them.
    std::uint32_t atlas_width = 0;
    std::uint32_t atlas_height = 0;
    // The description's directory joined with "org_filename".
    std::u16string name;
    std::uint32_t key = 0;
    // Read and kept; no lookup uses it.
    std::uint16_t rotate = 0;
};

// One atlas: the atlas image and where its member sprites lie in it.
struct AtlasInfo {
    // The description's directory joined with "filename": the image's path.
    std::u16string filename;
    std::uint32_t key = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<AtlasEntry> entries;
};

// Reads an atlas description (XML: "Atlas" with "filename", "width",
// "height"; "Info" children). False only for an unreadable file. A missing or
// non-numeric attribute yields 0 for that field alone, with a log line.
bool LoadAtlas(std::u16string_view path, AtlasInfo& atlas);
// The description text of an atlas whose names are relative to its own
// directory (`directory` is cut from the front of each name).
std::string AtlasToXml(const AtlasInfo& atlas, std::u16string_view directory);

// The table of all atlases, in load order; the first entry with a key wins
// every lookup.
class cAtlasTable {
public:
    // Appends and loads each in order; stops at the first failure (whose
    // record stays in the table).
    bool LoadAtlases(const std::vector<std::u16string>& paths);
    // The four corners (top-left, top-right, bottom-left, bottom-right) of a
    // packed sprite in atlas coordinates and its size; false, outputs
    // untouched, for a sprite that is not packed.
    bool GetAtlasUV(std::u16string_view path, cVector2 (&corners)[4], std::uint32_t* width,
                    std::uint32_t* height) const;
    // The texture cache key of a path: its own HashPath, or for a packed
    // sprite its atlas's key, with the atlas image's path put in outPath.
    std::uint32_t GetCacheKey(const char16_t* units, std::size_t length, std::u16string* outPath = nullptr) const;

    const std::vector<AtlasInfo>& Atlases() const { return m_atlases; }
    std::vector<AtlasInfo>& Atlases() { return m_atlases; }

private:
    struct Found {
        const AtlasInfo* atlas;
        const AtlasEntry* entry;
    };
    Found Find(std::uint32_t key) const;

    std::vector<AtlasInfo> m_atlases;
};

} // namespace Lumra
