#pragma once

#include "ui/UIShader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_node;
}

namespace Lumra {

// One layer of an image box: one of its images with its own blend style,
// colour, offset and visibility.
struct UILayer {
    std::int32_t imageIndex = -1;
    std::int32_t id = 1;
    std::uint32_t color = 0xFFFFFFFFu;
    cTexture* texture = nullptr; // belongs to the image list
    std::int32_t blendStyle = 0;
    std::int32_t offsetX = 0, offsetY = 0;
    std::uint32_t param = 0;
    bool visible = false;
};

// The blend style of a layer file's name ("normal" .. "opacity"); 0 for any
// other text.
std::int32_t BlendStyleFromName(std::string_view name);
// How a control that cannot be used greys: its pictures' red, green and
// blue x 0.7 + 0.5, truncated, alpha kept; its text's x 0.8, so a pale ink
// stays paler than its dimmed plate and a dark one darker (both read at
// 3:1 on the game's plates) while both plainly show the control out of use.
std::uint32_t DimmedColor(std::uint32_t argb);
std::uint32_t GreyedTextColor(std::uint32_t argb);
// A box faded under a text that keeps its own light colours (a carousel's
// side item, a gene tile not the dragon's own): x 0.45, dark under them.
std::uint32_t FadedColor(std::uint32_t argb);

// A shaded box showing images in layers; layer 0 is its face. Layers can be
// read from an XML layer file.
class cImageBox : public cUIBoxWithShader {
public:
    ~cImageBox() override;

    bool Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height) override;
    bool Release() override;
    bool Draw() override;
    bool SetEnable(bool enabled) override;
    bool SetColor(std::uint32_t argb) override;
    std::uint32_t GetColor() const override;
    // Whether a layer it draws shows one of its images.
    bool IsTextured() const override;

    virtual bool ClearImages();
    virtual void SetLayersAtBoxSize(bool on) { m_layersAtBoxSize = on; }
    virtual bool AddCompositeImage(const char16_t* first, const char16_t* second, std::int32_t* outIndex);
    virtual bool AddImageFile(std::u16string_view path, std::int32_t* outIndex = nullptr);
    virtual bool SetImageFile(std::int32_t index, std::u16string_view path);
    virtual std::int32_t GetImageCount() const { return std::int32_t(m_images.size()); }
    virtual bool SetImageFrame(std::int32_t index, bool force);
    virtual void SetDrawLayers(bool on) { m_drawLayers = on; }
    virtual bool IsDrawLayers() const { return m_drawLayers; }
    virtual std::int32_t GetImageFrame() const { return m_currentFrame; }
    virtual bool ApplySpriteUV(std::u16string_view path);
    virtual std::int32_t AddLayer();
    virtual bool SetLayer(std::int32_t id, std::int32_t imageIndex, bool visible, std::int32_t blendStyle,
                          std::int32_t offsetX, std::int32_t offsetY, std::uint32_t color, std::uint32_t param);
    virtual bool SetLayerVisible(std::int32_t id, bool visible);
    virtual bool SetLayerColor(std::int32_t id, std::uint32_t color);
    virtual bool IsLayerVisible(std::int32_t id) const;
    virtual bool RemoveLayer(std::int32_t id);
    virtual bool FindLayerByParam(std::uint32_t param, std::vector<std::int32_t>& out) const;
    // base folder + file name; the out list gets the layer ids in file order.
    virtual bool LoadXML(const char16_t* fileName, std::vector<std::int32_t>* outIds, const char16_t* baseFolder);
    virtual bool ParseLayers(const pugi::xml_node& layer, std::vector<std::int32_t>* outIds,
                             std::u16string_view baseFolder);
    virtual std::int32_t GetLayerCount() const { return std::int32_t(m_layers.size()); }
    virtual bool GetLayerId(std::int32_t index, std::int32_t* outId) const;
    virtual bool DeleteExtraLayers();
    virtual bool GetLayerImageSize(std::int32_t id, std::uint32_t* width, std::uint32_t* height) const;
    virtual bool SetLayerOffset(std::int32_t id, std::int32_t x, std::int32_t y);
    virtual bool ApplyLayers();
    virtual bool SetLayerBlendStyle(std::int32_t id, std::int32_t style);
    virtual std::int32_t GetLayerBlendStyle(std::int32_t id) const;
    virtual bool SetLayerBlendStyleAt(std::int32_t index, std::int32_t style);
    virtual std::int32_t GetLayerBlendStyleAt(std::int32_t index) const;
    virtual bool SizeToImage();

    const UILayer* FindLayer(std::int32_t id) const;
    const std::vector<UILayer>& Layers() const { return m_layers; }
    cTexture* GetImage(std::int32_t index) const
    {
        return index >= 0 && index < GetImageCount() ? m_images[std::size_t(index)] : nullptr;
    }
    bool IsDimmed() const { return m_dimmed; }

protected:
    // The colour its pictures show in while it is dimmed.
    virtual std::uint32_t DimmedDrawColor(std::uint32_t argb) const { return DimmedColor(argb); }
    // A new texture of the renderer, null when it cannot make one.
    std::unique_ptr<cTexture> NewTexture();
    // Takes the image as the last one and shows the first frame.
    void AppendImage(std::unique_ptr<cTexture> texture, std::int32_t* outIndex);

    UILayer* FindLayer(std::int32_t id);
    bool DrawLayer(UILayer& layer, bool first);

    std::int32_t m_currentFrame = 0;
    std::uint32_t m_storedColor = 0xFFFFFFFFu;
    std::vector<cTexture*> m_images;
    std::vector<UILayer> m_layers;
    bool m_drawLayers = false;
    bool m_dimmed = false;
    bool m_layersAtBoxSize = false;
};

} // namespace Lumra
