/*
 * Gives each texture one picture, either owned outright or shared through the texture cache, with
 * m_owned telling which. LoadFromFile tries the cache, then a preloaded picture, then the file,
 * and registers a newly read picture so that later loads can share it. Fill and Lock go through
 * MakeUnique first, which swaps a shared picture for a private copy, so a change never shows in
 * other textures. Release deletes an owned picture itself but lets the cache decide whether a
 * shared one goes.
 */
#include "graphics/ImageTexture.h"

#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "graphics/ImageFiles.h"
#include "graphics/PngFile.h"
#include "graphics/SpriteFile.h"
#include "graphics/Renderer.h"
#include "graphics/TextureManager.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace Lumra {

namespace {
cTextureManager& Cache()
{
    return *cSingleTone<cTextureManager>::GetInstance();
}
} // namespace

bool cTextureImage::Write(const std::uint32_t* pixels)
{
    std::uint32_t* bits = nullptr;
    std::uint32_t pitch = 0;
    if (pixels == nullptr || !Lock(&bits, &pitch, kLockWrite)) {
        return false;
    }
    // The source rows are packed while the locked rows lie pitch bytes apart, so each row is
    // copied on its own.
    for (std::uint32_t row = 0; row < m_height; ++row) {
        std::memcpy(reinterpret_cast<std::uint8_t*>(bits) + std::size_t(row) * pitch,
                    pixels + std::size_t(row) * m_width, std::size_t(m_width) * 4);
    }
    return Unlock();
}

cImageTexture::~cImageTexture()
{
    // The renderer is told while the picture is still held; the release comes after.
    if (m_renderer != nullptr) {
        m_renderer->OnTextureReleased(this);
    }
    // During destruction the derived part is already gone, so the OnImageChanged that runs from
    // here is this class's empty one.
    cImageTexture::Release();
}

bool cImageTexture::Create(std::uint32_t width, std::uint32_t height, int type)
{
    if (type < kTextureManaged || type > kTextureSystemMemory || width == 0 || height == 0) {
        return false;
    }
    // The new image is made before the old one is released, so a failed Create leaves the texture
    // as it was.
    cTextureImage* image = NewImage(width, height, type);
    if (image == nullptr) {
        return false;
    }
    Release();
    m_image = image;
    m_owned = true;
    m_type = type;
    m_width = width;
    m_height = height;
    OnImageChanged();
    return true;
}

// Gives back this texture's share of a cached picture and deletes it when ReleaseTexture returns
// true. It leaves m_owned alone: both callers set it afterwards.
bool cImageTexture::DropShared()
{
    // At the process's end the cache may be gone first: the picture goes with the process.
    if (!cSingleTone<cTextureManager>::Gone() && Cache().ReleaseTexture(m_image)) {
        delete m_image;
    }
    m_image = nullptr;
    return true;
}

bool cImageTexture::Release()
{
    if (m_image == nullptr) {
        return true;
    }
    if (m_owned) {
        delete m_image;
        m_image = nullptr;
    } else {
        DropShared();
    }
    // An empty texture counts as owned, the same state as a newly constructed one.
    m_owned = true;
    OnImageChanged();
    return true;
}

bool cImageTexture::MakeUnique()
{
    if (m_image == nullptr) {
        return false;
    }
    if (m_owned) {
        return true;
    }
    // The copy is complete before the shared picture is given back, so any failure up to there
    // leaves the texture still sharing it.
    cTextureImage* copy = NewImage(m_width, m_height, kTextureManaged);
    if (copy == nullptr) {
        return false;
    }
    std::uint32_t* from = nullptr;
    std::uint32_t* to = nullptr;
    if (!m_image->Lock(&from, nullptr, cTextureImage::kLockRead)) {
        delete copy;
        return false;
    }
    if (!copy->Lock(&to, nullptr, cTextureImage::kLockWrite)) {
        m_image->Unlock();
        delete copy;
        return false;
    }
    std::memcpy(to, from, std::size_t(m_width) * m_height * 4);
    copy->Unlock();
    m_image->Unlock();
    DropShared();
    m_image = copy;
    m_owned = true;
    m_type = kTextureManaged;
    OnImageChanged();
    return true;
}

bool cImageTexture::Fill(const void* data, std::uint32_t size, std::uint32_t count)
{
    if (m_image == nullptr || data == nullptr || !MakeUnique()) {
        return false;
    }
    const std::size_t bytes = std::size_t(size) * count;
    // Four bytes a pixel: a 4 x 2 texture holds 32 bytes, so size 16 with count 2 fills it exactly
    // and count 3 is refused.
    const std::size_t capacity = std::size_t(m_width) * m_height * 4;
    // A fill larger than level 0 would write past it.
    if (bytes > capacity) {
        return false;
    }
    // Write reads whole 32-bit values, so data that is not aligned for them takes the byte copy
    // below instead.
    if (bytes == capacity && reinterpret_cast<std::uintptr_t>(data) % alignof(std::uint32_t) == 0) {
        return m_image->Write(static_cast<const std::uint32_t*>(data));
    }
    std::uint32_t* bits = nullptr;
    // A partial fill covers only the first bytes of the picture; it locks for reading too because
    // the pixels after them must keep their values.
    const auto mode = bytes == capacity ? cTextureImage::kLockWrite : cTextureImage::kLockReadWrite;
    if (!m_image->Lock(&bits, nullptr, mode)) {
        return false;
    }
    std::memcpy(bits, data, bytes);
    return m_image->Unlock();
}

bool cImageTexture::Lock(void** bits, std::uint32_t* pitch)
{
    // The picture is made private before its pixels are handed out for writing. It stays locked
    // until the caller calls Unlock.
    if (bits == nullptr || m_image == nullptr || !MakeUnique()) {
        return false;
    }
    std::uint32_t* pixels = nullptr;
    if (!m_image->Lock(&pixels, pitch, cTextureImage::kLockReadWrite)) {
        return false;
    }
    *bits = pixels;
    return true;
}

bool cImageTexture::Unlock()
{
    return m_image != nullptr && m_image->Unlock();
}

bool cImageTexture::GetSize(std::uint32_t* width, std::uint32_t* height)
{
    if (m_image == nullptr || width == nullptr || height == nullptr) {
        return false;
    }
    *width = m_image->Width();
    *height = m_image->Height();
    return true;
}

bool cImageTexture::CreateFrom(const std::uint32_t* pixels, std::uint32_t width, std::uint32_t height)
{
    if (!Create(width, height, kTextureManaged)) {
        return false;
    }
    if (!m_image->Write(pixels)) {
        Release();
        return false;
    }
    return true;
}

bool cImageTexture::LoadFromFile(std::u16string_view path)
{
    // The old picture goes first, so a failed load leaves the texture empty rather than showing
    // the previous file.
    Release();
    // A copy that can be changed, since FindCached may put another path in it; the reads and
    // Register below must use that path.
    std::u16string file(path);
    cTextureImage* shared = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (Cache().FindCached(file, &shared, &width, &height)) {
        m_image = shared;
        m_owned = false;
        m_width = width;
        m_height = height;
        m_type = kTextureManaged;
        OnImageChanged();
        return true;
    }
    // For a packed sprite the file is now the atlas image.
    ArgbImage image;
    if ((!TakePreloadedImage(file, image) && !ReadImageFile(file, image)) ||
        !CreateFrom(image.pixels.data(), image.width, image.height)) {
        // Nothing half-made stays behind.
        Release();
        return false;
    }
    // m_owned is still true here, so if registering fails, Release deletes the picture directly
    // without asking the cache about it.
    if (!Cache().Register(file, m_image, m_width, m_height)) {
        Release();
        return false;
    }
    m_owned = false;
    return true;
}

bool cImageTexture::LoadFromTwoFiles(std::u16string_view path1, std::u16string_view path2)
{
    // An empty path keeps the current picture; failures after the Release below leave the texture
    // empty.
    if (path1.empty() || path2.empty()) {
        return false;
    }
    Release();
    if (!IsSpriteFile(path1) || !IsSpriteFile(path2)) {
        return false;
    }
    ArgbImage first;
    ArgbImage second;
    if (!ReadImageFile(path1, first) || !ReadImageFile(path2, second) || first.width != second.width ||
        first.height != second.height) {
        return false;
    }
    for (std::size_t i = 0; i < first.pixels.size(); ++i) {
        // Below 0x01000000 the alpha byte is 0: 0x00FFFFFF is replaced by the second picture's
        // pixel, while 0x01000000 is kept. The result is owned and does not enter the cache.
        if (first.pixels[i] < 0x01000000u) {
            first.pixels[i] = second.pixels[i];
        }
    }
    return CreateFrom(first.pixels.data(), first.width, first.height);
}

cTexture* cImageTexture::Clone()
{
    if (m_image == nullptr || m_renderer == nullptr) {
        return nullptr;
    }
    cTexture* copy = nullptr;
    if (!m_renderer->CreateTexture(&copy) || copy == nullptr) {
        return nullptr;
    }
    std::uint32_t* bits = nullptr;
    bool ok =
        copy->Create(m_width, m_height, kTextureManaged) && m_image->Lock(&bits, nullptr, cTextureImage::kLockRead);
    if (ok) {
        // The source stays locked while Fill copies from it, and is unlocked whether or not Fill
        // succeeds.
        ok = copy->Fill(bits, m_width * 4, m_height);
        m_image->Unlock();
    }
    if (!ok) {
        delete copy;
        return nullptr;
    }
    return copy;
}

bool cImageTexture::SaveToFile(std::u16string_view path)
{
    if (m_image == nullptr || path.empty()) {
        return false;
    }
    std::uint32_t* bits = nullptr;
    std::uint32_t pitch = 0;
    // A read lock needs no private copy, so saving leaves a shared picture shared.
    if (!m_image->Lock(&bits, &pitch, cTextureImage::kLockRead)) {
        return false;
    }
    ArgbImage image;
    image.width = m_image->Width();
    image.height = m_image->Height();
    image.pixels.resize(std::size_t(image.width) * image.height);
    for (std::uint32_t row = 0; row < image.height; ++row) {
        std::memcpy(image.pixels.data() + std::size_t(row) * image.width,
                    reinterpret_cast<const std::uint8_t*>(bits) + std::size_t(row) * pitch,
                    std::size_t(image.width) * 4);
    }
    // The pixels are copied out by now, so the lock is not held while the PNG is written.
    m_image->Unlock();
    return WritePngFile(ToUtf8(path), image);
}

} // namespace Lumra
