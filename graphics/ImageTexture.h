#pragma once

#include "graphics/Texture.h"
#include "graphics/TextureImage.h"

namespace Lumra {

class cRenderer;

// The texture rules every back end shares: ownership, the texture cache,
// copy on write, loading and saving. A back end supplies the images and how
// they are bound and drawn into.
class cImageTexture : public cTexture {
public:
    explicit cImageTexture(cRenderer* renderer) : m_renderer(renderer) {}
    ~cImageTexture() override;
    cImageTexture(const cImageTexture&) = delete;
    cImageTexture& operator=(const cImageTexture&) = delete;

    bool Create(std::uint32_t width, std::uint32_t height, int type) override;
    bool Fill(const void* data, std::uint32_t size, std::uint32_t count) override;
    bool MakeUnique() override;
    bool LoadFromTwoFiles(std::u16string_view path1, std::u16string_view path2) override;
    bool LoadFromFile(std::u16string_view path) override;
    bool Release() override;
    bool Lock(void** bits, std::uint32_t* pitch) override;
    bool Unlock() override;
    bool SetStage(std::uint32_t stage) override
    {
        m_stage = stage;
        return true;
    }
    std::uint32_t GetStage() override { return m_stage; }
    bool GetSize(std::uint32_t* width, std::uint32_t* height) override;
    cTexture* Clone() override;
    bool SaveToFile(std::u16string_view path) override;

    bool IsOwned() const { return m_owned; }
    cTextureImage* GetImage() const { return m_image; }

protected:
    // A new image of the given type; null when it cannot be made.
    virtual cTextureImage* NewImage(std::uint32_t width, std::uint32_t height, int type) = 0;
    // The image changed under this texture (render targets made from it
    // follow the new one).
    virtual void OnImageChanged() {}

    cRenderer* m_renderer;
    bool m_owned = true;
    cTextureImage* m_image = nullptr;
    int m_type = kTextureManaged;
    std::uint32_t m_stage = 0;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;

private:
    bool DropShared();
    bool CreateFrom(const std::uint32_t* pixels, std::uint32_t width, std::uint32_t height);
};

} // namespace Lumra
