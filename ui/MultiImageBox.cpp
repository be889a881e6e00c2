/*
 * Builds a stack of image boxes from one XML layout and drives them as a single control. LoadXML
 * turns each top-level Layer element into a box with its own depth and offset, then applies the
 * stored dye colour; input, rendering, drawing and moving walk the resulting list in file order.
 * Create has to come first, because loading needs the renderer it stores. Loading only records the
 * offsets: SetPosition is what adds them to the common position.
 */
#include "ui/MultiImageBox.h"

#include "ui/LayoutFile.h"

#include "framework/LoadFailure.h"
#include "framework/FileUtil.h"
#include "framework/Log.h"
#include "framework/Saturate.h"
#include "framework/Text.h"

#include <algorithm>
#include <pugixml.hpp>

#include <charconv>
#include <limits>
#include <string>
#include <string_view>

namespace Lumra {

namespace {

// "x y" in the "C" locale; a missing or unreadable number stays 0.
void ReadOffset(std::string_view text, std::int32_t& x, std::int32_t& y)
{
    std::int32_t* out[2] = {&x, &y};
    std::size_t at = 0;
    for (std::int32_t* value : out) {
        // std::from_chars skips no blanks itself, so they are stepped over here. It takes a minus
        // sign but no plus: "12 -5" gives 12 and -5, while "+12 5" leaves both numbers as they
        // were.
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) {
            ++at;
        }
        const char* begin = text.data() + at;
        const char* end = text.data() + text.size();
        long long parsed = 0;
        const auto result = std::from_chars(begin, end, parsed);
        if (result.ec == std::errc::result_out_of_range) {
            // On overflow from_chars leaves `parsed` unset but still moves past the digits, so the
            // sign picks the limit to clamp and the second number can still be read.
            parsed = *begin == '-' ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
        } else if (result.ec != std::errc()) {
            // A number already read is kept: "7 abc" sets x to 7 and leaves y alone.
            return;
        }
        *value = ClampLayoutNumber(parsed);
        at = std::size_t(result.ptr - text.data());
    }
}

} // namespace

cMultiImageBox::~cMultiImageBox()
{
    Release();
}

bool cMultiImageBox::Create(cRenderer* renderer)
{
    if (renderer == nullptr) {
        return false;
    }
    Release();
    // A plain pointer that is not freed here; it must stay valid for later loads.
    m_renderer = renderer;
    return true;
}

bool cMultiImageBox::LoadXML(const char16_t* file, const char16_t* folderPrefix)
{
    if (m_renderer == nullptr || file == nullptr) {
        return false;
    }
    // The old layers go before the file is read, so a failed load does not bring back the previous
    // layout.
    Release();
    const std::u16string prefix = folderPrefix != nullptr ? std::u16string(folderPrefix) : std::u16string();
    const std::u16string path = prefix + file;
    std::unique_ptr<char[]> buffer;
    std::size_t length = 0;
    if (!ReadLayoutFile(u"cMultiImageBox::LoadXML", path, buffer, length)) {
        return false;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(buffer.get(), length);
    if (!parsed) {
        ReportMalformedLayout(u"cMultiImageBox::LoadXML", path, parsed.description());
        return false;
    }
    for (pugi::xml_node node = document.child("Layer"); node; node = node.next_sibling("Layer")) {
        Layer layer;
        layer.priority = node.attribute("priority").as_int(0);
        ReadOffset(node.attribute("offset").as_string(), layer.offsetX, layer.offsetY);
        layer.box = std::make_unique<cImageBox>();
        // The layers made so far stay when one fails.
        if (!layer.box->Create(m_renderer, 1, 1) || !layer.box->ParseLayers(node, nullptr, prefix)) {
            GetLog()->Write(kLogFail, u"cMultiImageBox::LoadXML, %s: a layer of it does not load", path);
            return false;
        }
        layer.box->SetDepth(layer.priority);
        // Taken before SetColorVariant runs below, or the dye would be remembered as the layout's
        // own colour.
        layer.undyedColor = layer.box->GetColor();
        m_layers.push_back(std::move(layer));
    }
    // Gives the new layers the dye chosen before this load.
    return SetColorVariant(m_colorVariant);
}

bool cMultiImageBox::SetColorVariant(std::uint32_t argb)
{
    m_colorVariant = argb;
    // Opaque white is the "no dye" mark, so it cannot serve as a dye. 0x00FF0000 has no alpha and
    // counts as undyed too; 0x80FF0000 tints.
    const bool dyed = argb != kNoColorVariant && (argb >> 24) != 0;
    for (Layer& layer : m_layers) {
        const std::vector<UILayer>& images = layer.box->Layers();
        // The first image alone decides for its whole box.
        if (images.empty() || images.front().param != kDyeLayerParam) {
            continue;
        }
        layer.box->SetColor(dyed ? argb : layer.undyedColor);
    }
    return true;
}

bool cMultiImageBox::ProcessInput(const UIInputEvent* events, int count)
{
    if (!m_enabled) {
        return true;
    }
    // Stops at the first layer that fails; the layers after it do not get these events.
    return std::ranges::all_of(m_layers, [&](Layer& layer) { return layer.box->ProcessInput(events, count); });
}

bool cMultiImageBox::Render()
{
    if (!m_visible) {
        return true;
    }
    return std::ranges::all_of(m_layers, [&](Layer& layer) { return layer.box->Render(); });
}

bool cMultiImageBox::Draw()
{
    if (!m_visible) {
        return true;
    }
    return std::ranges::all_of(m_layers, [&](Layer& layer) { return layer.box->Draw(); });
}

bool cMultiImageBox::Release()
{
    m_layers.clear();
    return true;
}

bool cMultiImageBox::SetPosition(std::int32_t x, std::int32_t y)
{
    bool ok = true;
    for (Layer& layer : m_layers) {
        // The call stands left of &&, so every layer is moved even after one has failed.
        ok = layer.box->SetPosition(x + layer.offsetX, y + layer.offsetY) && ok;
    }
    return ok;
}

bool cMultiImageBox::SetLayerColor(std::uint32_t argb, std::uint32_t key)
{
    for (Layer& layer : m_layers) {
        // The ids are gathered first, so the box's image list is not being walked while
        // SetLayerColor changes the box.
        std::vector<std::int32_t> ids;
        for (const UILayer& image : layer.box->Layers()) {
            if (image.param == key) {
                ids.push_back(image.id);
            }
        }
        for (std::int32_t id : ids) {
            layer.box->SetLayerColor(id, argb);
        }
    }
    m_color = argb;
    return true;
}

} // namespace Lumra
