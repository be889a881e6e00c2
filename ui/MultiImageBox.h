#pragma once

#include "ui/BoxGroup.h"
#include "ui/ImageBox.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Lumra {

// Several image boxes from one layout file, each with its own depth and
// offset, moved together: the layout holds top-level "Layer" elements with
// "priority" (the depth) and "offset" ("x y"), each read by the image box's
// own layer parser.
class cMultiImageBox : public cBoxGroup {
public:
    struct Layer {
        std::unique_ptr<cImageBox> box;
        std::int32_t priority = 0;
        std::int32_t offsetX = 0, offsetY = 0;
        // The colour the layout gives it, shown while it is not dyed.
        std::uint32_t undyedColor = 0xFFFFFFFFu;
    };

    cMultiImageBox() = default;
    ~cMultiImageBox() override;
    cMultiImageBox(const cMultiImageBox&) = delete;
    cMultiImageBox& operator=(const cMultiImageBox&) = delete;

    virtual bool Create(cRenderer* renderer);
    virtual bool ProcessInput(const UIInputEvent* events, int count);
    virtual bool Render();
    virtual bool Draw();
    virtual bool Release();
    virtual bool SetPosition(std::int32_t x, std::int32_t y);
    // Every image layer whose parameter is the key takes the colour.
    virtual bool SetLayerColor(std::uint32_t argb, std::uint32_t key);
    virtual std::uint32_t GetColor() const { return m_color; }

    // The dye colour of the layers marked dyeable (param 1), drawn in light
    // neutrals and tinted; kNoColorVariant (-1) or a colour without alpha
    // gives them back the layout's own colour. Kept across loads.
    static constexpr std::uint32_t kNoColorVariant = 0xFFFFFFFFu;
    static constexpr std::uint32_t kDyeLayerParam = 1;
    bool SetColorVariant(std::uint32_t argb);
    std::uint32_t GetColorVariant() const { return m_colorVariant; }

    // prefix + file; the prefix is also the folder of the images it names.
    bool LoadXML(const char16_t* file, const char16_t* folderPrefix);
    const std::vector<Layer>& Layers() const { return m_layers; }

private:
    cRenderer* m_renderer = nullptr;
    std::vector<Layer> m_layers;
    std::uint32_t m_color = 0xFFFFFFFFu;
    std::uint32_t m_colorVariant = kNoColorVariant;
};

} // namespace Lumra
