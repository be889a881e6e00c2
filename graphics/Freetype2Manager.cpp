#include "graphics/Freetype2Manager.h"

#include "framework/FileUtil.h"
#include "framework/LoadFailure.h"
#include "framework/Log.h"
#include "framework/ShippedFiles.h"
#include "framework/Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace Lumra {

uint32_t FontPathKey(std::string_view path)
{
    uint32_t h = 0;
    for (char c : path)
        h = h * 65599u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    return h ^ (h >> 16);
}

namespace {

// Char size in 26.6 points at 96 dpi; computed wide so no factor overflows.
bool SetCharSize(FT_Face face, int32_t size, int32_t widthFactor, int32_t heightFactor)
{
    const FT_F26Dot6 width = static_cast<FT_F26Dot6>(int64_t{size} * widthFactor);
    const FT_F26Dot6 height = static_cast<FT_F26Dot6>(int64_t{size} * heightFactor);
    return FT_Set_Char_Size(face, width, height, 96, 96) == 0;
}

// Loads (and, when asked, renders) a glyph no larger than kMaxGlyphEms ems of
// the face's size: the outline is measured before a bitmap is made of it.
FT_Error LoadBoundedGlyph(FT_Face face, FT_UInt index, bool render)
{
    FT_Error error = FT_Load_Glyph(face, index, FT_LOAD_DEFAULT);
    if (error != 0)
        return error;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_BBox box{};
        FT_Outline_Get_CBox(&slot->outline, &box);
        const FT_Pos em = std::max<FT_Pos>({face->size->metrics.x_ppem, face->size->metrics.y_ppem, 1});
        const FT_Pos most = em * kMaxGlyphEms * 64;
        if (box.xMax - box.xMin > most || box.yMax - box.yMin > most)
            return FT_Err_Invalid_Outline;
    }
    if (render)
        error = FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL);
    return error;
}

// Whether a face draws a Latin capital at the size set on it, within bounds:
// one that opens but draws nothing would leave every label blank.
bool DrawsAGlyph(FT_Face face)
{
    const FT_UInt index = FT_Get_Char_Index(face, 'A');
    return index != 0 && LoadBoundedGlyph(face, index, true) == 0 && face->glyph->bitmap.width > 0 &&
           face->glyph->bitmap.rows > 0;
}

// A face reads its file in place, mapped: the pages of the glyphs drawn are
// the only ones read, they are the file's own (shared, dropped by the kernel
// when memory runs short) and a Japanese face (16 MB) costs no heap and no
// read when a screen opens it again.
bool MapFontFile(const std::string& path, std::shared_ptr<const char[]>& bytes, std::size_t& length)
{
    // Only a regular file has a size to trust; an empty one has nothing to map.
    std::uint64_t size = 0;
    std::string why;
    const int fd = OpenRegularFile(path, kMaxDataFileBytes, size, why);
    if (fd < 0) {
        return false;
    }
    void* mapped =
        size > 0 ? ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    ::close(fd);
    if (mapped != MAP_FAILED) {
        length = static_cast<std::size_t>(size);
        bytes = std::shared_ptr<const char[]>(static_cast<const char*>(mapped),
                                              [length](const char* p) { ::munmap(const_cast<char*>(p), length); });
    } else {
        // Some file systems (network and FUSE mounts) refuse to map: the
        // face is read into memory instead.
        std::unique_ptr<char[]> read;
        if (size == 0 || !LoadFileToMemory(path, read, &length)) {
            return false;
        }
        bytes = std::move(read);
    }
    // A shipped face is read whole once, against the list of shipped files.
    return CheckShippedBytesOnce(path, bytes.get(), length);
}

} // namespace

cFreetype2Manager::cFreetype2Manager()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0)
        m_library = library;
}

cFreetype2Manager::~cFreetype2Manager()
{
    Release();
}

bool cFreetype2Manager::LoadFace(const std::string& path, int32_t size, FT_FaceRec_*& face)
{
    const uint32_t key = FontPathKey(path);
    // The key only narrows the search: two files whose paths share a key are
    // still two faces.
    for (FontFaceEntry& entry : m_entries) {
        if (entry.key == key && entry.path == path) {
            ++entry.refCount;
            face = entry.face;
            return true;
        }
    }
    if (!m_library) {
        ReportLoadFailure(u"cFreetype2Manager::LoadFace", path, u"FreeType did not start");
        return false;
    }

    FontFaceEntry entry;
    if (!MapFontFile(path, entry.bytes, entry.length)) {
        ReportLoadFailure(u"cFreetype2Manager::LoadFace", path, u"the file is missing or cannot be read");
        return false;
    }
    FT_Face loaded = nullptr;
    if (const FT_Error error = FT_New_Memory_Face(m_library, reinterpret_cast<const FT_Byte*>(entry.bytes.get()),
                                                  static_cast<FT_Long>(entry.length), 0, &loaded);
        error != 0) {
        ReportLoadFailure(u"cFreetype2Manager::LoadFace", path,
                          u"not a font FreeType can read (error " + ToU16(static_cast<long long>(error)) + u")");
        return false;
    }
    // A damaged face can open and still have no glyph to draw.
    if (loaded->num_glyphs <= 0 || !SetCharSize(loaded, size, m_widthFactor, m_heightFactor) || !DrawsAGlyph(loaded)) {
        FT_Done_Face(loaded);
        ReportLoadFailure(u"cFreetype2Manager::LoadFace", path,
                          u"the font draws no glyph at that size (no letter A of a size to draw)");
        return false;
    }
    FaceGlyphs& glyphs = m_glyphs[loaded];
    glyphs = FaceGlyphs{};
    glyphs.width = int64_t{size} * m_widthFactor;
    glyphs.height = int64_t{size} * m_heightFactor;
    entry.face = loaded;
    entry.refCount = 1;
    entry.key = key;
    entry.path = path;
    m_entries.push_back(std::move(entry));
    face = loaded;
    return true;
}

bool cFreetype2Manager::SetFaceSize(FT_FaceRec_* face, int32_t size)
{
    const auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [face](const FontFaceEntry& e) { return e.face == face; });
    if (face == nullptr || it == m_entries.end())
        return false;
    // Boxes set their size before every layout and draw; a face already at
    // that size keeps it (setting it again costs a CFF face its hinting set-up).
    FaceGlyphs& cache = m_glyphs[face];
    const int64_t width = int64_t{size} * m_widthFactor;
    const int64_t height = int64_t{size} * m_heightFactor;
    if (cache.width == width && cache.height == height)
        return true;
    cache.width = cache.height = -1;
    if (!SetCharSize(face, size, m_widthFactor, m_heightFactor))
        return false;
    cache.width = width;
    cache.height = height;
    return true;
}

std::size_t cFreetype2Manager::GlyphKeyHash::operator()(const GlyphKey& k) const
{
    uint64_t h = static_cast<uint64_t>(k.width) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(k.height) + 0x7F4A7C15ull + (h << 6) + (h >> 2);
    h ^= (uint64_t{k.index} << 17 | uint64_t{k.fracX} << 9 | uint64_t{k.fracY} << 1 | uint64_t{k.render}) +
         0x9E3779B9ull + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h);
}

namespace {

// A face's glyphs kept at most; a long Japanese session drops them and
// starts again rather than grow without end.
constexpr std::size_t kCachedGlyphsPerFace = 3000;

void CopyGlyph(const FT_GlyphSlotRec_* slot, CachedGlyph& out)
{
    out.advanceX = slot->advance.x;
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.width = bitmap.width;
    out.rows = bitmap.rows;
    out.pitch = bitmap.pitch;
    out.pixelMode = bitmap.pixel_mode;
    const std::size_t pitch = static_cast<std::size_t>(bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch);
    if (bitmap.buffer != nullptr && bitmap.rows > 0 && pitch > 0)
        out.bits.assign(bitmap.buffer, bitmap.buffer + pitch * bitmap.rows);
    else
        out.bits.clear();
}

} // namespace

const CachedGlyph* cFreetype2Manager::LoadGlyph(FT_FaceRec_* face, uint32_t index, int64_t penX, int64_t penY,
                                                bool render)
{
    if (face == nullptr)
        return nullptr;
    auto found = m_glyphs.find(face);
    // Bitmap faces are not moved by the pen's translation as outlines are:
    // they load as they always did, uncached.
    if (found == m_glyphs.end() || found->second.width < 0 || !FT_IS_SCALABLE(face)) {
        FT_Vector pen{static_cast<FT_Pos>(penX), static_cast<FT_Pos>(penY)};
        FT_Set_Transform(face, nullptr, &pen);
        const FT_Error error = LoadBoundedGlyph(face, index, render);
        FT_Set_Transform(face, nullptr, nullptr);
        if (error != 0)
            return nullptr;
        CopyGlyph(face->glyph, m_uncached);
        // The caller adds the pen's whole pixels, as for a cached glyph.
        m_uncached.left -= static_cast<int32_t>(penX >> 6);
        m_uncached.top -= static_cast<int32_t>(penY >> 6);
        return &m_uncached;
    }
    FaceGlyphs& cache = found->second;
    // Whole pixels of the pen shift the bitmap and nothing else.
    const int64_t fracX = penX & 63, fracY = penY & 63;
    const GlyphKey key{cache.width, cache.height, index, static_cast<uint8_t>(fracX), static_cast<uint8_t>(fracY),
                       render};
    auto it = cache.glyphs.find(key);
    if (it == cache.glyphs.end()) {
        if (cache.glyphs.size() >= kCachedGlyphsPerFace)
            cache.glyphs.clear();
        FT_Vector pen{static_cast<FT_Pos>(fracX), static_cast<FT_Pos>(fracY)};
        FT_Set_Transform(face, nullptr, &pen);
        const FT_Error error = LoadBoundedGlyph(face, index, render);
        FT_Set_Transform(face, nullptr, nullptr);
        it = cache.glyphs.emplace(key, CachedGlyph{}).first;
        // A glyph that fails is kept as failed: a damaged face fails every
        // time, and each try can cost the hinter its whole run.
        if (error != 0)
            it->second.failed = true;
        else
            CopyGlyph(face->glyph, it->second);
    }
    return it->second.failed ? nullptr : &it->second;
}

std::size_t cFreetype2Manager::GetCachedGlyphCount(const FT_FaceRec_* face) const
{
    const auto found = m_glyphs.find(face);
    return found == m_glyphs.end() ? 0 : found->second.glyphs.size();
}

bool cFreetype2Manager::ReleaseFace(FT_FaceRec_* face)
{
    if (face == nullptr)
        return true;
    const auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [face](const FontFaceEntry& e) { return e.face == face; });
    if (it == m_entries.end())
        return true;
    if (--it->refCount <= 0) {
        m_glyphs.erase(it->face);
        FT_Done_Face(it->face);
        m_entries.erase(it);
    }
    return true;
}

void cFreetype2Manager::Release()
{
    for (FontFaceEntry& entry : m_entries)
        FT_Done_Face(entry.face);
    m_entries.clear();
    m_glyphs.clear();
    if (m_library) {
        FT_Done_FreeType(m_library);
        m_library = nullptr;
    }
}

void cFreetype2Manager::SetCharScale(int32_t widthFactor, int32_t heightFactor)
{
    m_widthFactor = widthFactor;
    m_heightFactor = heightFactor;
}

int32_t cFreetype2Manager::GetRefCount(const FT_FaceRec_* face) const
{
    for (const FontFaceEntry& entry : m_entries)
        if (entry.face == face)
            return entry.refCount;
    return 0;
}

} // namespace Lumra
