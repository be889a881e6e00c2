/*
 * Holds a list of textures it owns and a list of layers pointing into it, and draws the layers in
 * list order through one shaded box. Layer 0 is the face and draws with the box's own colour and
 * size; a later layer borrows the box's colour, position and, where needed, size for one draw,
 * then puts them back. Images arrive one at a time or through LoadXML, which rebuilds both lists.
 * Create adds the face layer, and ClearImages drops it with the images, so a layer must be added
 * again before an image can be shown.
 */
#include "ui/ImageBox.h"

#include "ui/LayoutFile.h"

#include "framework/LoadFailure.h"
#include "framework/FileUtil.h"
#include "framework/Log.h"
#include "framework/Saturate.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"

#include <pugixml.hpp>

#include <array>
#include <charconv>
#include <cstring>
#include <memory>

namespace Lumra {

namespace {

// A name's place in this table is its blend style number, which DrawLayer hands to the renderer,
// so the order must not change. The length is repeated in BlendStyleFromName's loop.
constexpr const char* kBlendStyleNames[20] = {"normal",    "darken",     "multiply",          "lighten",   "screen",
                                              "add",       "sub",        "average",           "dissolve",  "behind",
                                              "clear",     "colorburn",  "colordodge",        "overlay",   "softlight",
                                              "hardlight", "difference", "inversedifference", "exclusion", "opacity"};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// N integers separated by white space, in the "C" locale; false (out
// untouched) when fewer can be read.
template <std::size_t N> bool ReadIntegers(const char* text, std::array<long long, N>& out)
{
    // Numbers collect here first, so a text such as "10 x" leaves out as it was instead of half
    // changed. ParseLayers relies on that to carry values over.
    std::array<long long, N> values{};
    const char* p = text;
    const char* end = text + std::strlen(text);
    for (std::size_t i = 0; i < N; ++i) {
        while (p < end && IsSpace(*p)) {
            ++p;
        }
        // std::from_chars takes a minus sign but no plus sign, so a leading plus is stepped over
        // by hand.
        if (p < end && *p == '+') {
            ++p;
        }
        const auto [next, error] = std::from_chars(p, end, values[i]);
        if (error != std::errc()) {
            return false;
        }
        p = next;
    }
    out = values;
    return true;
}

std::uint32_t ReadParam(const char* text)
{
    // std::from_chars leaves value alone when it fails, so text without digits, or a number too
    // large for 32 bits, gives 0. "0x1F" gives 31, and "12abc" gives 12 because reading stops at
    // the first non-digit.
    std::uint32_t value = 0;
    const char* end = text + std::strlen(text);
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::from_chars(text + 2, end, value, 16);
    } else {
        std::from_chars(text, end, value, 10);
    }
    return value;
}

// Each channel taken modulo 256.
std::uint32_t PackArgbChannels(const std::array<long long, 4>& rgba)
{
    // Going through an unsigned type makes negative numbers wrap too: -1 gives 255 and 256 gives
    // 0.
    const auto byte = [](long long v) { return std::uint32_t(std::uint64_t(v) & 0xFFu); };
    // The input order is red, green, blue, alpha, but alpha goes in the top byte: 255 128 0 255
    // becomes 0xFFFF8000.
    return byte(rgba[3]) << 24 | byte(rgba[0]) << 16 | byte(rgba[1]) << 8 | byte(rgba[2]);
}

bool ReadVisible(const char* text)
{
    // Only the first character counts, so "true", "Yes" and "1" all show the layer. An empty text,
    // which is also what a missing attribute reads as, hides it.
    const char c = text[0];
    return c == '1' || c == 'T' || c == 'Y' || c == 't' || c == 'y';
}

} // namespace

std::int32_t BlendStyleFromName(std::string_view name)
{
    for (std::int32_t i = 0; i < 20; ++i) {
        // The match is case-sensitive: "Multiply" is not found and gets 0, the same number as
        // "normal".
        if (name == kBlendStyleNames[i]) {
            return i;
        }
    }
    return 0;
}

namespace {

std::uint32_t Scaled(std::uint32_t argb, double factor)
{
    // Adding 0.5 before the cut rounds to the nearest: 255 x 0.45 is 114.75, plus 0.5 is 115.25,
    // so 115. The factors passed in are below 1, which keeps a channel within its 8 bits and out
    // of its neighbour's.
    const auto dim = [factor](std::uint32_t channel) { return std::uint32_t(double(channel) * factor + 0.5); };
    return (argb & 0xFF000000u) | (dim((argb >> 16) & 0xFFu) << 16) | (dim((argb >> 8) & 0xFFu) << 8) |
           dim(argb & 0xFFu);
}

} // namespace

std::uint32_t DimmedColor(std::uint32_t argb)
{
    return Scaled(argb, 0.7);
}

std::uint32_t GreyedTextColor(std::uint32_t argb)
{
    return Scaled(argb, 0.8);
}

std::uint32_t FadedColor(std::uint32_t argb)
{
    return Scaled(argb, 0.45);
}

cImageBox::~cImageBox()
{
    // The list holds raw pointers that this class owns. Some may be null, from the gaps
    // SetImageFile leaves, and delete accepts those.
    for (cTexture* image : m_images) {
        delete image;
    }
}

bool cImageBox::Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height)
{
    if (!cUIBoxWithShader::Create(renderer, width, height)) {
        return false;
    }
    m_drawLayers = false;
    // The face layer has to exist before the first image comes, because SetImageFrame refuses an
    // empty layer list.
    AddLayer();
    m_dimmed = false;
    return true;
}

bool cImageBox::Release()
{
    cUIBoxWithShader::Release();
    return ClearImages();
}

bool cImageBox::ClearImages()
{
    for (cTexture* image : m_images) {
        delete image;
    }
    m_images.clear();
    // Layers hold plain pointers to the images just deleted, so they must go at the same time.
    m_layers.clear();
    return true;
}

bool cImageBox::AddImageFile(std::u16string_view path, std::int32_t* outIndex)
{
    if (m_renderer == nullptr) {
        return false;
    }
    // The smart pointer frees the texture if the load fails; ownership passes to m_images only in
    // AppendImage.
    std::unique_ptr<cTexture> texture = NewTexture();
    if (texture == nullptr || !texture->LoadFromFile(path)) {
        return false;
    }
    AppendImage(std::move(texture), outIndex);
    // AppendImage has just sized the box to the whole of image 0's texture. For a path found in
    // the atlas, this step then narrows the box to the sprite.
    return ApplySpriteUV(path);
}

bool cImageBox::AddCompositeImage(const char16_t* first, const char16_t* second, std::int32_t* outIndex)
{
    if (first == nullptr || second == nullptr || m_renderer == nullptr) {
        return false;
    }
    std::unique_ptr<cTexture> texture = NewTexture();
    if (texture == nullptr || !texture->LoadFromTwoFiles(first, second)) {
        return false;
    }
    AppendImage(std::move(texture), outIndex);
    return true;
}

std::unique_ptr<cTexture> cImageBox::NewTexture()
{
    cTexture* texture = nullptr;
    if (!m_renderer->CreateTexture(&texture)) {
        return nullptr;
    }
    return std::unique_ptr<cTexture>(texture);
}

void cImageBox::AppendImage(std::unique_ptr<cTexture> texture, std::int32_t* outIndex)
{
    m_images.push_back(texture.release());
    if (outIndex != nullptr) {
        *outIndex = GetImageCount() - 1;
    }
    // Forcing matters here: it sizes the box to image 0 again even when that frame is already
    // showing.
    SetImageFrame(0, true);
}

bool cImageBox::SetImageFile(std::int32_t index, std::u16string_view path)
{
    // With no images yet the index is not used: the file becomes image 0, whatever index was asked
    // for.
    if (m_images.empty()) {
        return AddImageFile(path);
    }
    if (index < 0 || m_renderer == nullptr) {
        return false;
    }
    if (std::size_t(index) >= m_images.size()) {
        // Slots between the old end and the new index stay null. With one image and index 3, slots
        // 1 and 2 are empty, and GetImage and SetImageFrame have to allow for that.
        m_images.resize(std::size_t(index) + 1, nullptr);
    }
    // The new file is loaded before the old texture is touched, so a file that does not load
    // leaves the old picture in place.
    std::unique_ptr<cTexture> loaded = NewTexture();
    if (loaded == nullptr || !loaded->LoadFromFile(path)) {
        return false;
    }
    cTexture* texture = loaded.release();
    cTexture*& slot = m_images[std::size_t(index)];
    // Any layer still pointing at the old texture is cleared before the delete, or it would go on
    // to draw freed memory.
    for (UILayer& layer : m_layers) {
        if (layer.texture == slot) {
            layer.texture = nullptr;
        }
    }
    delete slot;
    slot = texture;
    std::uint32_t width = 0, height = 0;
    if (!texture->GetSize(&width, &height) || !SetSize(width, height)) {
        return false;
    }
    // The face takes the new texture only if this is the image it was showing; replacing another
    // image does not switch the frame.
    if (!m_layers.empty() && m_layers[0].imageIndex == index) {
        m_layers[0].texture = texture;
        m_layers[0].visible = true;
        m_drawLayers = true;
    }
    return ApplySpriteUV(path);
}

bool cImageBox::ApplySpriteUV(std::u16string_view path)
{
    cVector2 corners[4];
    std::uint32_t width = 0, height = 0;
    // A path that the atlas does not hold is an ordinary picture. It needs no change, so this is a
    // success.
    if (!cSingleTone<cTextureManager>::GetInstance()->GetAtlasUV(path, corners, &width, &height)) {
        return true;
    }
    const float uvs[8] = {corners[0].u, corners[0].v, corners[1].u, corners[1].v,
                          corners[2].u, corners[2].v, corners[3].u, corners[3].v};
    // Four corners of two floats each, followed by the sprite's own size in place of the
    // texture's.
    return SetUVs(uvs, 4) && SetSize(width, height);
}

bool cImageBox::SetImageFrame(std::int32_t index, bool force)
{
    if (index < 0 || index >= GetImageCount() || m_layers.empty()) {
        return false;
    }
    UILayer& face = m_layers[0];
    // Asking for the frame already shown costs nothing unless forced, so this can be called
    // repeatedly.
    if (index == face.imageIndex && !force) {
        return true;
    }
    cTexture* image = m_images[std::size_t(index)];
    if (image == nullptr) {
        return false;
    }
    face.texture = image;
    face.visible = true;
    // Showing a face image also lets the later layers draw, since Draw stops after layer 0 while
    // this flag is off.
    m_drawLayers = true;
    face.imageIndex = index;
    // Only a forced change resizes the box. Plain frame changes keep its size even where the
    // images differ.
    if (force) {
        SizeToImage();
    }
    m_currentFrame = index;
    return true;
}

bool cImageBox::SizeToImage()
{
    if (m_layers.empty() || m_layers[0].texture == nullptr) {
        return false;
    }
    std::uint32_t width = 0, height = 0;
    return m_layers[0].texture->GetSize(&width, &height) && SetSize(width, height);
}

std::int32_t cImageBox::AddLayer()
{
    // Finds the lowest free id from 1 up: with ids 1 and 3 in use the new layer gets 2. An id can
    // therefore come back after a removal, and it says nothing of the drawing order, which is the
    // list order.
    std::int32_t id = 1;
    while (FindLayer(id) != nullptr) {
        ++id;
    }
    UILayer layer;
    layer.id = id;
    m_layers.push_back(layer);
    return id;
}

UILayer* cImageBox::FindLayer(std::int32_t id)
{
    for (UILayer& layer : m_layers) {
        if (layer.id == id) {
            return &layer;
        }
    }
    return nullptr;
}

const UILayer* cImageBox::FindLayer(std::int32_t id) const
{
    // Shares the search with the other overload. Casting const away changes nothing here, as the
    // search only reads.
    return const_cast<cImageBox*>(this)->FindLayer(id);
}

bool cImageBox::RemoveLayer(std::int32_t id)
{
    for (auto it = m_layers.begin(); it != m_layers.end(); ++it) {
        if (it->id == id) {
            // Later layers move down one index but keep their ids. Removing the first makes the
            // next one the face.
            m_layers.erase(it);
            return true;
        }
    }
    return false;
}

bool cImageBox::DeleteExtraLayers()
{
    if (m_layers.size() > 1) {
        m_layers.resize(1);
    }
    return true;
}

bool cImageBox::SetLayer(std::int32_t id, std::int32_t imageIndex, bool visible, std::int32_t blendStyle,
                         std::int32_t offsetX, std::int32_t offsetY, std::uint32_t color, std::uint32_t param)
{
    UILayer* layer = FindLayer(id);
    // A negative image index passes this test. On a later layer GetImage then gives null and Draw
    // skips the layer; on the face SetImageFrame refuses it.
    if (imageIndex >= GetImageCount() || layer == nullptr) {
        return false;
    }
    // The face takes only the image from this call. Its blend style, offset and colour are changed
    // through their own setters, or directly as ParseLayers does.
    if (layer == &m_layers[0]) {
        return SetImageFrame(imageIndex, false);
    }
    layer->texture = GetImage(imageIndex);
    layer->imageIndex = imageIndex;
    layer->blendStyle = blendStyle;
    layer->color = color;
    layer->param = param;
    layer->offsetX = offsetX;
    layer->offsetY = offsetY;
    return SetLayerVisible(id, visible);
}

bool cImageBox::SetLayerVisible(std::int32_t id, bool visible)
{
    UILayer* layer = FindLayer(id);
    if (layer == nullptr) {
        return false;
    }
    layer->visible = visible;
    return true;
}

bool cImageBox::IsLayerVisible(std::int32_t id) const
{
    const UILayer* layer = FindLayer(id);
    return layer != nullptr && layer->visible;
}

bool cImageBox::SetLayerColor(std::int32_t id, std::uint32_t color)
{
    UILayer* layer = FindLayer(id);
    if (layer == nullptr) {
        return false;
    }
    layer->color = color;
    // The face is drawn in the box's colour, not in layer.color, so a change to the face must
    // reach the box too.
    return layer != &m_layers[0] || SetColor(color);
}

bool cImageBox::SetLayerOffset(std::int32_t id, std::int32_t x, std::int32_t y)
{
    UILayer* layer = FindLayer(id);
    if (layer == nullptr) {
        return false;
    }
    layer->offsetX = x;
    layer->offsetY = y;
    return true;
}

bool cImageBox::SetLayerBlendStyle(std::int32_t id, std::int32_t style)
{
    UILayer* layer = FindLayer(id);
    if (layer == nullptr) {
        return false;
    }
    layer->blendStyle = style;
    return true;
}

std::int32_t cImageBox::GetLayerBlendStyle(std::int32_t id) const
{
    const UILayer* layer = FindLayer(id);
    return layer != nullptr ? layer->blendStyle : 0;
}

bool cImageBox::SetLayerBlendStyleAt(std::int32_t index, std::int32_t style)
{
    if (index < 0 || index >= GetLayerCount()) {
        return false;
    }
    m_layers[std::size_t(index)].blendStyle = style;
    return true;
}

std::int32_t cImageBox::GetLayerBlendStyleAt(std::int32_t index) const
{
    return index >= 0 && index < GetLayerCount() ? m_layers[std::size_t(index)].blendStyle : 0;
}

bool cImageBox::GetLayerId(std::int32_t index, std::int32_t* outId) const
{
    if (index < 0 || index >= GetLayerCount() || outId == nullptr) {
        return false;
    }
    *outId = m_layers[std::size_t(index)].id;
    return true;
}

bool cImageBox::GetLayerImageSize(std::int32_t id, std::uint32_t* width, std::uint32_t* height) const
{
    const UILayer* layer = FindLayer(id);
    return layer != nullptr && layer->texture != nullptr && layer->texture->GetSize(width, height);
}

bool cImageBox::FindLayerByParam(std::uint32_t param, std::vector<std::int32_t>& out) const
{
    out.clear();
    for (const UILayer& layer : m_layers) {
        if (layer.param == param) {
            out.push_back(layer.id);
            // The search stops at the first match, so out holds one id at most, and none when the
            // result is false.
            return true;
        }
    }
    return false;
}

bool cImageBox::SetEnable(bool enabled)
{
    if (enabled == m_enabled) {
        return true;
    }
    if (!enabled) {
        // The colour must be read before m_dimmed is set, because GetColor returns m_storedColor
        // once the box is dimmed.
        m_storedColor = GetColor();
        m_enabled = false;
        m_dimmed = true;
        return cUIBoxWithShader::SetColor(DimmedDrawColor(m_storedColor));
    }
    m_enabled = true;
    m_dimmed = false;
    return cUIBoxWithShader::SetColor(m_storedColor);
}

bool cImageBox::SetColor(std::uint32_t argb)
{
    if (m_dimmed) {
        // While dimmed, the full colour is kept and only its dimmed form is drawn, so enabling the
        // box again shows the latest colour set.
        m_storedColor = argb;
        return cUIBoxWithShader::SetColor(DimmedDrawColor(argb));
    }
    return cUIBoxWithShader::SetColor(argb);
}

std::uint32_t cImageBox::GetColor() const
{
    return m_dimmed ? m_storedColor : GetDrawColor();
}

bool cImageBox::DrawLayer(UILayer& layer, bool first)
{
    // The preset is not put back here; Draw does that once, after its loop or on failure.
    m_renderer->SetBlendPreset(layer.blendStyle);
    const bool textured = layer.visible && layer.texture != nullptr;
    if (textured) {
        BindTexture(layer.texture);
    }
    // An offset is applied by moving the whole box for one draw, so its place is noted here and
    // restored below.
    const std::int32_t x = GetX(), y = GetY();
    const bool moved = layer.offsetX != 0 || layer.offsetY != 0;
    if (moved) {
        SetPosition(x + layer.offsetX, y + layer.offsetY);
    }
    bool ok = true;
    if (first) {
        ok = cUIBoxWithShader::Draw();
    } else {
        // A later layer: its own colour and, unless told otherwise, its own size.
        const std::uint32_t saved = GetColor();
        // Going through SetColor dims this layer too when the box is disabled. GetColor gave the
        // undimmed value for saved, so restoring it does not dim it twice.
        SetColor(layer.color);
        std::uint32_t width = 0, height = 0;
        const std::uint32_t baseWidth = m_baseWidth, baseHeight = m_baseHeight;
        const std::uint32_t oldWidth = m_width, oldHeight = m_height;
        // Draw has already skipped later layers without a texture, so the pointer is set here. If
        // the texture gives no size, the layer is drawn at the box's size.
        const bool resize = !m_layersAtBoxSize && layer.texture->GetSize(&width, &height) &&
                            (width != GetWidth() || height != GetHeight());
        if (resize) {
            SetSize(width, height);
        }
        ok = cUIBoxWithShader::Draw();
        if (resize) {
            // The size goes back first, then the base size is written directly, so that nothing
            // SetSize leaves in it outlasts this layer.
            SetSize(oldWidth, oldHeight);
            m_baseWidth = baseWidth;
            m_baseHeight = baseHeight;
        }
        SetColor(saved);
    }
    if (moved) {
        SetPosition(x, y);
    }
    UnbindTexture(textured ? layer.texture : nullptr);
    return ok;
}

bool cImageBox::IsTextured() const
{
    // Follows the same rule as Draw: the face always counts, later layers only while m_drawLayers
    // is on.
    for (std::size_t i = 0; i < m_layers.size() && (i == 0 || m_drawLayers); ++i) {
        if (m_layers[i].visible && m_layers[i].texture != nullptr) {
            return true;
        }
    }
    return false;
}

bool cImageBox::Draw()
{
    if (!IsVisible()) {
        return true;
    }
    if (m_renderer == nullptr) {
        return false;
    }
    int savedPreset = 0;
    // The blend preset belongs to the renderer, which others draw with too, so it is put back on
    // both ways out of the loop.
    m_renderer->GetBlendPreset(&savedPreset);
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        UILayer& layer = m_layers[i];
        // The face is never skipped, even when hidden or without an image: the box itself is then
        // drawn untextured.
        if (i > 0) {
            if (!m_drawLayers) {
                break;
            }
            if (!layer.visible || layer.texture == nullptr) {
                continue;
            }
        }
        if (!DrawLayer(layer, i == 0)) {
            m_renderer->SetBlendPreset(savedPreset);
            return false;
        }
    }
    m_renderer->SetBlendPreset(savedPreset);
    return true;
}

bool cImageBox::LoadXML(const char16_t* fileName, std::vector<std::int32_t>* outIds, const char16_t* baseFolder)
{
    if (fileName == nullptr) {
        return false;
    }
    const std::u16string base = baseFolder != nullptr ? std::u16string(baseFolder) : std::u16string();
    const std::u16string path = base + fileName;
    std::unique_ptr<char[]> buffer;
    std::size_t length = 0;
    if (!ReadLayoutFile(u"cImageBox::LoadXML", path, buffer, length)) {
        ClearImages();
        // An unreadable file still leaves one empty face layer, so images can be added afterwards.
        AddLayer();
        return false;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(buffer.get(), length);
    ClearImages();
    AddLayer();
    if (outIds != nullptr) {
        outIds->clear();
    }
    // A malformed file builds nothing: an empty box, reported by name.
    if (!parsed) {
        ReportMalformedLayout(u"cImageBox::LoadXML", path, parsed.description());
        return false;
    }
    const pugi::xml_node layer = document.child("Layer");
    // A well-formed file without a Layer element is valid and gives an empty box.
    if (!layer) {
        return true;
    }
    if (!ParseLayers(layer, outIds, base)) {
        GetLog()->Write(kLogFail, u"cImageBox::LoadXML, %s: a layer of it does not load", path);
        // Drops what was loaded before the failing entry, so the caller never gets half a file's
        // layers or ids.
        ClearImages();
        AddLayer();
        if (outIds != nullptr) {
            outIds->clear();
        }
        return false;
    }
    return true;
}

bool cImageBox::ParseLayers(const pugi::xml_node& layerNode, std::vector<std::int32_t>* outIds,
                            std::u16string_view baseFolder)
{
    // Declared outside the loop on purpose of the values: an entry whose offset or rgba is missing
    // or too short keeps those of the entry before it. After "255 0 0 255", an entry without rgba
    // is red as well. The first entry falls back to no offset and opaque white.
    std::array<long long, 2> offset{0, 0};
    std::array<long long, 4> rgba{255, 255, 255, 255};
    std::int32_t i = 0;
    // The counter doubles as the image index. That holds because LoadXML starts from an empty list
    // and each entry adds exactly one image.
    for (pugi::xml_node info = layerNode.child("Information"); info; info = info.next_sibling("Information"), ++i) {
        const std::u16string file = std::u16string(baseFolder) + FromUtf8(info.attribute("filename").as_string());
        if (!AddImageFile(file)) {
            GetLog()->Write(kLogFail, u"cImageBox::ParseLayers, the image %s does not load", file);
            return false;
        }
        const std::int32_t style = BlendStyleFromName(info.attribute("blend_style").as_string());
        const bool visible = ReadVisible(info.attribute("visible").as_string());
        const std::uint32_t param = ReadParam(info.attribute("param").as_string());
        ReadIntegers(info.attribute("offset").as_string(), offset);
        ReadIntegers(info.attribute("rgba").as_string(), rgba);
        const std::uint32_t color = PackArgbChannels(rgba);
        // The first entry fills the face layer that already exists, writing its fields directly
        // because SetLayer would pass on only the image.
        if (i == 0) {
            UILayer& face = m_layers[0];
            face.visible = visible;
            face.color = color;
            face.blendStyle = style;
            face.param = param;
            face.offsetX = ClampLayoutNumber(offset[0]);
            face.offsetY = ClampLayoutNumber(offset[1]);
            if (outIds != nullptr) {
                outIds->push_back(face.id);
            }
            SetColor(color);
        } else {
            const std::int32_t id = AddLayer();
            if (!SetLayer(id, i, visible, style, ClampLayoutNumber(offset[0]), ClampLayoutNumber(offset[1]), color,
                          param)) {
                return false;
            }
            if (outIds != nullptr) {
                outIds->push_back(id);
            }
        }
    }
    return ApplyLayers();
}

bool cImageBox::ApplyLayers()
{
    // Offsets in the file are kept as read unless the box is placed by its centre; only then are
    // they converted.
    if (!m_centerOrigin) {
        return true;
    }
    cTexture* largest = nullptr;
    std::uint64_t largestArea = 0;
    for (UILayer& layer : m_layers) {
        std::uint32_t width = 0, height = 0;
        if (layer.texture == nullptr || !layer.texture->GetSize(&width, &height)) {
            continue;
        }
        // Must be tested before the half size is added, which would make nearly every offset
        // non-zero.
        const bool unshifted = layer.offsetX == 0 && layer.offsetY == 0;
        layer.offsetX += std::int32_t(width / 2);
        layer.offsetY += std::int32_t(height / 2);
        const std::uint64_t area = std::uint64_t(width) * height;
        // The reference is the largest layer without an offset; on equal areas the earlier one
        // stays.
        if (unshifted && (largest == nullptr || area > largestArea)) {
            largest = layer.texture;
            largestArea = area;
        }
    }
    std::uint32_t width = 0, height = 0;
    if (largest != nullptr) {
        largest->GetSize(&width, &height);
    }
    for (UILayer& layer : m_layers) {
        // Offsets between top left corners become offsets between centres. Take a 100 x 60 layer
        // at 0,0 and a 40 x 20 one at 10,5: adding half sizes gives 50,30 and 30,15, and taking
        // off the larger one's half gives 0,0 and -20,-15. With no layer at 0,0 nothing is taken
        // off. The offsets are rewritten in place, so a second run would shift them again.
        layer.offsetX -= std::int32_t(width / 2);
        layer.offsetY -= std::int32_t(height / 2);
    }
    return true;
}

} // namespace Lumra
