#pragma once

#include "framework/Root.h"
#include "gamedata/DragonGenes.h"
#include "client/pets/PetScriptFile.h"
#include "graphics/SkelAnimSkin.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cImageSource;
class cPetDrawBox;
class cPlayer;
class cRenderer;
struct DnaRecord;

constexpr char kPetScriptFile[] = "ResourceFiles/Pet/pet.lub";
// The script is a few pages of text; far more is no script of ours.
constexpr std::uint64_t kMaxPetScriptBytes = 4u << 20;

// Reads the script once per process; false (and nothing kept) when the file
// cannot be read, so the next build tries again.
bool LoadPetScript();
// The script text kept for the process; tests replace or drop it.
std::string& PetScriptText();

// The drawable model of one dragon or egg: a skeletal skin that the model
// script builds from the dragon's genome.
class cPet : public cRoot {
public:
    cPet();
    ~cPet() override;
    cPet(const cPet&) = delete;
    cPet& operator=(const cPet&) = delete;

    virtual bool PrepareEggModel() { return true; }
    virtual bool PrepareHatchedModel() { return true; }
    // Runs the model script over the genome; mode as CreateModel's.
    virtual bool Build(std::int32_t mode);
    virtual bool SetVisible(bool visible)
    {
        m_visible = visible;
        return true;
    }
    virtual bool SetEnable(bool enable)
    {
        m_enabled = enable;
        return true;
    }
    virtual bool IsVisible() const { return m_visible; }
    virtual bool IsEnable() const { return m_enabled; }

    // fromPlayer: the player's dragon `petKey` (the record and type are not
    // used); else the genome `record` of a dragon of `petType`.
    bool Init(cRenderer* renderer, std::uint32_t petKey, bool fromPlayer, const DnaRecord* record,
              std::uint16_t petType);
    bool GetHatchFlag() const;
    // Mode 1 an egg, 2 a hatched dragon, anything else the dragon's own flag.
    bool CreateModel(std::int32_t mode);
    bool Update();
    // Draws the skin now, through the puppet drawer of the renderer.
    bool Render();
    bool SetMirror(bool mirror);
    bool UpdateSkeleton();

    // The player model a player's dragon is looked up in; the manager's
    // player when none is set.
    void SetPlayer(cPlayer* player) { m_player = player; }

    cSkelAnimSkin& Skin() { return m_skin; }
    const cDragonGenes& Genes() const { return m_genes; }
    cDragonGenes& Genes() { return m_genes; }
    std::uint32_t GetPetKey() const { return m_petKey; }
    std::uint16_t GetPetType() const { return m_petType; }
    std::int32_t GetBody() const { return m_body; }
    std::int32_t GetClassInfo() const { return m_classInfo; }
    std::uint32_t GetAttribute() const { return m_attribute; }
    bool IsBuilt() const { return m_built != 0; }
    bool IsFromPlayer() const { return m_fromPlayer != 0; }
    std::uint8_t SkinRed() const { return m_skinR; }
    std::uint8_t SkinGreen() const { return m_skinG; }
    std::uint8_t SkinBlue() const { return m_skinB; }

    // What the script functions reach: the model whose build runs.
    static cPet* Current();
    // Sets every skeleton animating and poses set 0 (the script's InitPetModel).
    bool FinishModel();

private:
    friend struct PetScriptAccess;
    cPlayer* Player() const;
    bool HatchedFlag(bool& hatched) const;

    cDragonGenes m_genes;
    cRenderer* m_renderer = nullptr;
    std::unique_ptr<cImageSource> m_images;
    std::uint32_t m_petKey = 0;
    std::uint16_t m_petType = 0;
    std::int32_t m_body = 0;
    std::uint32_t m_attribute = 0;
    std::int32_t m_classInfo = 0;
    cSkelAnimSkin m_skin;
    // Puts the skin into the UI's frame queue at its parts' depth.
    std::unique_ptr<cPetDrawBox> m_drawBox;
    std::uint8_t m_built = 0;
    std::uint8_t m_fromPlayer = 1;
    bool m_visible = true;
    bool m_enabled = true;
    std::uint8_t m_skinR = 255, m_skinG = 255, m_skinB = 255;
    cPlayer* m_player = nullptr;
};

} // namespace Lumra
