/*
 * Turns an atlas description into records, writes such records back as XML and answers sprite
 * lookups by path. Loading joins every name to the description's directory and stores the hash of
 * the joined path as its key, so a lookup finds a sprite only when the path asked for hashes to
 * that same value. The table keeps the loaded atlases, and both of its public lookups go through
 * Find, which compares keys and not names. LoadAtlases has to run before lookups can succeed.
 */
#include "graphics/Atlas.h"

#include "framework/LoadFailure.h"
#include "framework/FileUtil.h"
#include "framework/Log.h"
#include "framework/PathUtil.h"
#include "framework/Text.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <memory>

namespace Lumra {

namespace {

// One attribute as a number; missing, non-numeric or out-of-range text gives
// 0 with a log line, and never shifts the fields read after it.
template <typename T> T ReadNumber(const pugi::xml_node& node, const char* name, std::u16string_view path)
{
    const char* text = node.attribute(name).value();
    // The end pointer lets the check below demand that the whole text is consumed. "12px" stops at
    // the "p" and gives 0, not 12; "70000" for a 16-bit field is out of range and gives 0 as well.
    // A missing attribute reads as empty text and takes the same path.
    const char* end = text + std::strlen(text);
    T value{};
    const auto [ptr, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || ptr != end || ptr == text) {
        GetLog()->Write(kLogWarn, u"Atlas %s: attribute %s of <%s> is not a number (\"%s\"); 0 is used", path, name,
                        node.name(), text);
        return T{};
    }
    return value;
}

// The folder of a path with a closing slash, ready to have a name appended. An empty folder stays
// empty, because adding a slash would turn a relative name into one that starts at the root.
std::u16string Directory(std::u16string_view path)
{
    std::u16string directory(path);
    StripFileName(directory);
    if (!directory.empty() && directory.back() != u'/') {
        directory.push_back(u'/');
    }
    return directory;
}

} // namespace

bool LoadAtlas(std::u16string_view path, AtlasInfo& atlas)
{
    std::unique_ptr<char[]> buffer;
    std::size_t length = 0;
    // Returning here leaves the caller's record as it was; nothing is written to it until the file
    // has been read.
    if (!LoadFileToMemory(path, buffer, &length)) {
        ReportLoadFailure(u"LoadAtlas", path, u"the file is missing or cannot be read");
        return false;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(buffer.get(), length);
    if (!parsed) {
        // Whatever the parser made of it is used, as the game always has.
        GetLog()->Write(kLogWarn, u"Atlas %s: %s at offset %u", path, parsed.description(),
                        static_cast<unsigned long long>(parsed.offset));
    }
    const std::u16string directory = Directory(path);
    // Cleared first so that loading into a used record replaces its sprites instead of adding to
    // them.
    atlas.entries.clear();
    // Without an "Atlas" element this is a null node: its attributes read as empty and it has no
    // children, so the sizes become 0 and no entries are added.
    const pugi::xml_node root = document.child("Atlas");
    atlas.filename = directory + FromUtf8(root.attribute("filename").value());
    atlas.key = HashPath(atlas.filename);
    atlas.width = ReadNumber<std::uint32_t>(root, "width", path);
    atlas.height = ReadNumber<std::uint32_t>(root, "height", path);
    for (const pugi::xml_node info : root.children("Info")) {
        AtlasEntry& entry = atlas.entries.emplace_back();
        entry.name = directory + FromUtf8(info.attribute("org_filename").value());
        entry.key = HashPath(entry.name);
        entry.rotate = ReadNumber<std::uint16_t>(info, "rotate", path);
        entry.x = ReadNumber<std::int32_t>(info, "x", path);
        entry.y = ReadNumber<std::int32_t>(info, "y", path);
        entry.org_width = ReadNumber<std::uint32_t>(info, "org_width", path);
        entry.org_height = ReadNumber<std::uint32_t>(info, "org_height", path);
        entry.atlas_width = ReadNumber<std::uint32_t>(info, "atlas_width", path);
        entry.atlas_height = ReadNumber<std::uint32_t>(info, "atlas_height", path);
    }
    return true;
}

std::string AtlasToXml(const AtlasInfo& atlas, std::u16string_view directory)
{
    // Cuts the directory from the front of a name and leaves a name that doesn't start with it
    // whole. The directory needs its closing slash: "ui/" turns "ui/a.png" into "a.png", while
    // "ui" would leave "/a.png". For a name shorter than the directory, substr just returns what
    // there is.
    const auto relative = [&](const std::u16string& name) {
        std::u16string_view view(name);
        if (view.substr(0, directory.size()) == directory) {
            view.remove_prefix(directory.size());
        }
        return ToUtf8(view);
    };
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Atlas");
    root.append_attribute("filename") = relative(atlas.filename).c_str();
    root.append_attribute("width") = atlas.width;
    root.append_attribute("height") = atlas.height;
    for (const AtlasEntry& entry : atlas.entries) {
        pugi::xml_node info = root.append_child("Info");
        info.append_attribute("org_filename") = relative(entry.name).c_str();
        info.append_attribute("rotate") = static_cast<unsigned>(entry.rotate);
        info.append_attribute("x") = entry.x;
        info.append_attribute("y") = entry.y;
        info.append_attribute("org_width") = entry.org_width;
        info.append_attribute("org_height") = entry.org_height;
        info.append_attribute("atlas_width") = entry.atlas_width;
        info.append_attribute("atlas_height") = entry.atlas_height;
    }
    // pugixml may hand the output over in several pieces, so each one is appended.
    struct Writer : pugi::xml_writer {
        std::string text;
        void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
    } writer;
    document.save(writer, "  ");
    return writer.text;
}

bool cAtlasTable::LoadAtlases(const std::vector<std::u16string>& paths)
{
    for (const std::u16string& path : paths) {
        // The record is added before loading and filled in place. After a failure the remaining
        // paths are not tried.
        if (!LoadAtlas(path, m_atlases.emplace_back())) {
            return false;
        }
    }
    return true;
}

// Both pointers are set or both are null, so callers may test either. They point into the table's
// vectors and go stale once those grow or are cleared, so they are for immediate use. The scan is
// linear over every entry.
cAtlasTable::Found cAtlasTable::Find(std::uint32_t key) const
{
    for (const AtlasInfo& atlas : m_atlases) {
        for (const AtlasEntry& entry : atlas.entries) {
            if (entry.key == key) {
                return {&atlas, &entry};
            }
        }
    }
    return {nullptr, nullptr};
}

bool cAtlasTable::GetAtlasUV(std::u16string_view path, cVector2 (&corners)[4], std::uint32_t* width,
                             std::uint32_t* height) const
{
    const Found found = Find(HashPath(path));
    if (!found.entry) {
        return false;
    }
    const AtlasEntry& e = *found.entry;
    // Either size pointer may be null when the caller doesn't need that value.
    if (width) {
        *width = e.org_width;
    }
    if (height) {
        *height = e.org_height;
    }
    // A zero atlas size gives non-finite corners, as it always has; the
    // lookup itself still succeeds.
    const float w = static_cast<float>(found.atlas->width);
    const float h = static_cast<float>(found.atlas->height);
    const float left = static_cast<float>(e.x) / w;
    const float top = static_cast<float>(e.y) / h;
    // The sum is done in double because adding an int32_t to a uint32_t directly would wrap for a
    // negative result: -4 + 2 would become 4294967294. For an atlas 256 wide, x 64 and org_width
    // 32 give left 0.25 and right 0.375.
    const float right = static_cast<float>(static_cast<double>(e.x) + e.org_width) / w;
    const float bottom = static_cast<float>(static_cast<double>(e.y) + e.org_height) / h;
    corners[0] = {left, top};
    corners[1] = {right, top};
    corners[2] = {left, bottom};
    corners[3] = {right, bottom};
    return true;
}

std::uint32_t cAtlasTable::GetCacheKey(const char16_t* units, std::size_t length, std::u16string* outPath) const
{
    // Entries were keyed from whole strings, so this pointer-and-length form of HashPath must give
    // the same value for the same text, or packed sprites are missed.
    const std::uint32_t key = HashPath(units, length);
    const Found found = Find(key);
    // Not packed: the path's own key is returned and outPath keeps its old contents.
    if (!found.atlas) {
        return key;
    }
    if (outPath) {
        *outPath = found.atlas->filename;
    }
    return found.atlas->key;
}

} // namespace Lumra
