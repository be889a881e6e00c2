#pragma once

#include "gamedata/DnaRecord.h"
#include "ui/ScreenBox.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>

namespace Lumra {

class cPet;

// What a dragon picture shows. Its 196 packed bytes are the cache key, so
// every field counts, the padding is zero and the layout is exact.
struct PetThumbnailDesc {
    static constexpr std::size_t kSize = 196;

    std::uint32_t mode = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint8_t red = 255, green = 255, blue = 255, alpha = 255;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    DnaRecord genome;
    std::uint16_t petType = 0;
    // Non-zero: the figure is fitted into the picture this many pixels
    // clear of its edges (see PetThumbnailLook::fit).
    std::uint8_t fit = 0;
    // The part of the picture the fitted figure fills (see
    // PetThumbnailLook::room).
    std::int16_t roomLeft = 0, roomTop = 0, roomRight = 0, roomBottom = 0;

    std::array<std::uint8_t, kSize> Pack() const;
    // Adler-32 of the packed bytes.
    std::uint32_t Key() const;
};

// Root bone placement and background shared by a widget and its picture.
struct PetThumbnailLook {
    std::int32_t x = 0, y = 0;
    float scaleX = 1.0f, scaleY = 1.0f;
    std::uint8_t red = 255, green = 255, blue = 255, alpha = 255;
    // Non-zero: the posed figure fills its room this many pixels clear of
    // the room's edges: as large as it stands whole there, centred across
    // it, its feet on the room's foot. A species' size and its genes' vary
    // too much for one scale and lift to frame every dragon, and a card's
    // dragon drawn smaller than its picture holds is hard to tell apart.
    std::uint8_t fit = 0;
    // The fitted figure's room, in the picture's pixels from its top-left
    // corner; empty: the whole picture.
    std::int16_t roomLeft = 0, roomTop = 0, roomRight = 0, roomBottom = 0;
};

// One dragon rendered once into a texture of its own. The model lives only
// while the picture is made; a picture that failed keeps its model and stays
// in the window list, so the per-frame window pass goes on drawing it.
class cPetThumbnailCore final : public cWindow {
public:
    cPetThumbnailCore();
    ~cPetThumbnailCore() override;

    bool Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height) override;
    bool Release() override;
    // The window pass's content step: a picture set aside is made here when
    // the factory's budget for the frame allows.
    bool RenderContent() override;
    bool DrawContent() override;

    bool RenderUserPet(std::uint32_t dragonId, std::int32_t mode);
    bool RenderDna(std::uint32_t petKey, const DnaRecord* record, std::uint16_t petType, std::int32_t mode);
    bool RenderToTexture();

    // The picture is made by a later window pass; until then the core is
    // listed, pending, and widgets draw nothing for it.
    void Defer(bool fromPlayer, std::uint32_t key, const PetThumbnailDesc& desc);
    bool IsPending() const { return m_pending != nullptr; }
    // Makes a pending picture now.
    bool MakePending();
    void SetAttribute(std::uint32_t attribute) { m_attribute = attribute; }

    void SetLook(const PetThumbnailLook& look) { m_look = look; }
    const PetThumbnailLook& Look() const { return m_look; }
    std::uint32_t GetAttribute() const { return m_attribute; }
    const cPet* Model() const { return m_model.get(); }

private:
    bool MakePicture(bool fromPlayer, std::uint32_t key, const DnaRecord* record, std::uint16_t petType,
                     std::int32_t mode);
    // The posed model fitted as the look's `fit` asks.
    bool FitModel();

    struct Pending {
        bool fromPlayer = false;
        std::uint32_t key = 0;
        PetThumbnailDesc desc;
    };

    std::unique_ptr<cPet> m_model;
    std::unique_ptr<Pending> m_pending;
    std::uint32_t m_attribute = 0;
    PetThumbnailLook m_look;
};

// The process's pictures, shared by description and counted by holder.
class cPetThumbnailFactory : public cRoot {
public:
    struct Entry {
        std::uint32_t count = 0;
        std::unique_ptr<cPetThumbnailCore> core;
    };

    ~cPetThumbnailFactory() override;

    // `key` is the player's dragon id when fromPlayer, else the pet key
    // handed to the model; neither is part of the cache key.
    cPetThumbnailCore* Acquire(cRenderer* renderer, bool fromPlayer, std::uint32_t key, const PetThumbnailDesc* desc);
    // False when the factory does not hold this core.
    bool Release(cPetThumbnailCore* core);
    // Forgets every picture: those still held are left to their holders,
    // which delete a core the factory does not know.
    void Clear();

    // A page of new pictures costs a script run and a render each: with this
    // on, pictures are made by the window passes of the frames that follow,
    // a few a frame, instead of all in the frame that asked for them.
    void SetSpreadOverFrames(bool spread) { m_spread = spread; }
    bool SpreadsOverFrames() const { return m_spread; }
    // Asked by a pending picture in a window pass: whether it may be made in
    // this pass (at most kPicturesPerPass, none more once kPassBudget is spent).
    bool MayMakeNow();
    // Makes every pending picture now (a screenshot, a page that must be whole).
    void MakeAllPending();
    std::size_t PendingCount() const;

    static constexpr int kPicturesPerPass = 2;
    static constexpr std::chrono::milliseconds kPassBudget{4};

    const std::map<std::uint32_t, Entry>& Entries() const { return m_entries; }

private:
    cPetThumbnailCore* CreateCore(cRenderer* renderer, bool fromPlayer, std::uint32_t key,
                                  const PetThumbnailDesc& desc);

    std::map<std::uint32_t, Entry> m_entries;
    bool m_spread = false;
    std::uint32_t m_pass = 0;
    int m_madeThisPass = 0;
    std::chrono::steady_clock::time_point m_passStart{};
};

cPetThumbnailFactory& PetThumbnailFactory();

// The widget a button places: draws a shared picture as one textured quad.
class cPetThumbnail final : public cUIBoxWithShader {
public:
    cPetThumbnail() = default;
    ~cPetThumbnail() override;

    bool Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height) override;
    bool Release() override;
    bool Draw() override;
    bool IsTextured() const override { return true; }

    bool SetFromUserPet(std::uint32_t dragonId, std::int32_t mode);
    bool SetFromDna(std::uint32_t petKey, const DnaRecord* record, std::uint16_t petType, std::int32_t mode);
    bool ReleaseCore();

    void SetOffset(std::int32_t x, std::int32_t y)
    {
        m_look.x = x;
        m_look.y = y;
    }
    void SetRootScale(float sx, float sy)
    {
        m_look.scaleX = sx;
        m_look.scaleY = sy;
    }
    // See PetThumbnailLook::fit; set before the picture is made.
    void SetFit(std::uint8_t margin) { m_look.fit = margin; }
    // See PetThumbnailLook::room; set before the picture is made.
    void SetFitRoom(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom)
    {
        m_look.roomLeft = left;
        m_look.roomTop = top;
        m_look.roomRight = right;
        m_look.roomBottom = bottom;
    }
    void SetClearColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
    {
        m_look.red = r;
        m_look.green = g;
        m_look.blue = b;
        m_look.alpha = a;
    }
    const PetThumbnailLook& Look() const { return m_look; }
    cPetThumbnailCore* GetCore() const { return m_core; }
    std::uint32_t GetAttribute() const { return m_attribute; }

private:
    PetThumbnailDesc Describe(std::int32_t mode) const;
    bool Take(cPetThumbnailCore* core);

    cPetThumbnailCore* m_core = nullptr;
    std::uint32_t m_attribute = 0;
    PetThumbnailLook m_look;
};

} // namespace Lumra
