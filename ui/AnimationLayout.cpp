/*
 * Turns an animation's XML file into the frames of a box. LoadXML reads the file,
 * ParseAnimationLayout fills a plain layout from it, and ApplyLayout rebuilds the box from that
 * layout. Parsing never touches the box, which is why a bad file is noticed before a frame is
 * dropped.
 */
#include "framework/LoadFailure.h"

#include "ui/LayoutFile.h"
#include "framework/FileUtil.h"
#include "framework/Log.h"
#include "framework/Text.h"
#include "graphics/AnimationBox.h"
#include "ui/ImageBox.h"

#include <pugixml.hpp>

#include <memory>

namespace Lumra {

namespace {

// A flag is set when its element's text contains "true" anywhere.
bool FlagText(const pugi::xml_node& parent, const char* name)
{
    // The match is case-sensitive, so "True" does not count. A missing element reads as an empty
    // string and gives false.
    return std::string_view(parent.child(name).text().as_string()).find("true") != std::string_view::npos;
}

} // namespace

bool ParseAnimationLayout(std::string_view text, AnimationLayout& out)
{
    // Cleared first, so a failed parse never leaves values from an earlier layout in `out`.
    out = AnimationLayout{};
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size())) {
        return false;
    }
    const pugi::xml_node root = document.child("Animation");
    if (!root) {
        return false;
    }
    out.loop = FlagText(root, "Loop");
    out.temporary = FlagText(root, "TemporarilyAnim");
    out.blendStyle = root.child("BlendStyle").text().as_string();
    // Document order becomes play order. A missing filename reads as empty and a missing delay as
    // 0.
    for (pugi::xml_node info = root.child("Information"); info; info = info.next_sibling("Information")) {
        AnimationLayout::Frame frame;
        frame.file = FromUtf8(info.attribute("filename").as_string());
        frame.delay = info.attribute("delay").as_uint();
        out.frames.push_back(std::move(frame));
    }
    return true;
}

bool cAnimationBox::ApplyLayout(const AnimationLayout& layout, std::u16string_view prefix)
{
    // The old frames go before the new ones load, so a failure below leaves just the frames added
    // up to then, without the layout's blend style.
    ClearFrames();
    m_loop = layout.loop;
    m_temporary = layout.temporary;
    for (const AnimationLayout::Frame& frame : layout.frames) {
        // The prefix is joined with no separator: "fx/" and "hit.png" give "fx/hit.png", while
        // "fx" would give "fxhit.png".
        if (!AddFrame(std::u16string(prefix) + frame.file, frame.delay)) {
            return false;
        }
    }
    return SetBlendStyle(BlendStyleFromName(layout.blendStyle));
}

bool cAnimationBox::LoadXML(const char16_t* file, const char16_t* prefix)
{
    if (file == nullptr) {
        return false;
    }
    std::unique_ptr<char[]> buffer;
    std::size_t length = 0;
    if (!ReadLayoutFile(u"cAnimationBox::LoadXML", file, buffer, length)) {
        return false;
    }
    AnimationLayout layout;
    // A malformed layout builds nothing; the old frames stay.
    if (!ParseAnimationLayout(std::string_view(buffer.get(), length), layout)) {
        ReportLoadFailure(u"cAnimationBox::LoadXML", std::u16string_view(file), u"not an animation layout");
        return false;
    }
    return ApplyLayout(layout, prefix != nullptr ? std::u16string_view(prefix) : std::u16string_view());
}

} // namespace Lumra
