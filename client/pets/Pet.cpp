/*
 * Turns one dragon's genome into a drawable skin, and loads the script text used for building it.
 * Init comes first: it takes the genome and type from the player's dragon or from a given record.
 * CreateModel then empties the skin, settles whether the dragon is an egg or hatched, and hands
 * over to Build. FinishModel starts the animation sets and makes the skin visible. After that
 * Update and Render drive the skin, and both report success when the model is switched off or
 * hidden.
 */
#include "client/pets/Pet.h"

#include "client/core/ScreenKit.h"
#include "graphics/TextureSize.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/pets/PetDrawBox.h"
#include "framework/FileUtil.h"
#include "framework/LoadFailure.h"
#include "framework/Log.h"
#include "framework/ShippedFiles.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/AnimationBox.h"

#include <filesystem>
#include <iterator>
#include <map>

namespace Lumra {

namespace {

// Part image sizes from the renderer's textures, remembered per file: a model
// loads the same few images on every build.
// Sizes of the dragon's part images. Reading one loads and decodes the whole
// file, so the sizes are kept for the process: every model and every picture
// asks for the same few dozen files. Keyed by the directory too, as the game
// directory is where the paths are read from.
class cPetImages final : public cImageSource {
public:
    explicit cPetImages(cRenderer* renderer) : m_renderer(renderer) {}
    bool GetImageSize(const std::u16string& path, int& width, int& height) override
    {
        static std::map<std::pair<std::string, std::u16string>, std::pair<int, int>> sizes;
        std::error_code error;
        // With an error code, current_path returns an empty path instead of throwing, so the
        // lookup goes on even when the directory cannot be read.
        auto key = std::make_pair(std::filesystem::current_path(error).string(), path);
        auto it = sizes.find(key);
        if (it == sizes.end()) {
            int w = 0, h = 0;
            // A failed read is not stored: the caller's width and height stay untouched, and the
            // next request tries the file again.
            if (!TextureImageSize(m_renderer, path, w, h)) {
                return false;
            }
            it = sizes.emplace(std::move(key), std::make_pair(w, h)).first;
        }
        width = it->second.first;
        height = it->second.second;
        return true;
    }

private:
    cRenderer* m_renderer;
};

} // namespace

std::string& PetScriptText()
{
    static std::string text;
    return text;
}

// The stored text changes only after reading, checking and unscrambling have all succeeded. A
// failure at any step leaves the text of an earlier load in place.
bool LoadPetScript()
{
    std::string bytes;
    std::string why;
    if (!ReadRegularFile(kPetScriptFile, bytes, kMaxPetScriptBytes, &why)) {
        ReportLoadFailure(u"LoadPetScript", std::string_view(kPetScriptFile),
                          u"the file cannot be read: " + FromUtf8(why));
        return false;
    }
    const std::vector<std::uint8_t> file(bytes.begin(), bytes.end());
    if (!CheckShippedBytes(kPetScriptFile, file.data(), file.size())) {
        return false;
    }
    std::string text;
    if (!UnscramblePetScript(file, text)) {
        ReportLoadFailure(u"LoadPetScript", std::string_view(kPetScriptFile), u"cut short (its length says more)");
        return false;
    }
    PetScriptText() = std::move(text);
    return true;
}

cPet::cPet() = default;

// Members go in reverse order of declaration: the draw box before the skin it refers to, and the
// skin before the image source it was given.
cPet::~cPet()
{
    m_skin.Clear();
    m_built = 0;
}

cPlayer* cPet::Player() const
{
    return m_player != nullptr ? m_player : &ClientPlayer();
}

// A false return can leave the renderer, key and source flag already changed, but never the pet
// type, which is written last in both branches.
bool cPet::Init(cRenderer* renderer, std::uint32_t petKey, bool fromPlayer, const DnaRecord* record,
                std::uint16_t petType)
{
    m_renderer = renderer;
    m_images = std::make_unique<cPetImages>(renderer);
    m_petKey = petKey;
    m_fromPlayer = fromPlayer ? 1 : 0;
    m_built = 0;
    if (fromPlayer) {
        cPlayer* player = Player();
        int index = 0;
        if (player == nullptr || !player->GetDragonIdx(petKey, index)) {
            return false;
        }
        const DragonInfo* dragon = player->FindDragon(petKey);
        std::uint16_t type = 0;
        if (dragon == nullptr || !m_genes.SetDragonGenome(dragon->genome) || !player->GetDragonType(petKey, type)) {
            return false;
        }
        m_petType = type;
        return true;
    }
    if (record == nullptr || !m_genes.SetDragonGenome(*record)) {
        return false;
    }
    m_petType = petType;
    return true;
}

// The return value tells whether the state is known, and `hatched` carries the state itself. A
// dragon given by record has no entry to look up and counts as hatched.
bool cPet::HatchedFlag(bool& hatched) const
{
    if (m_fromPlayer == 0) {
        hatched = true;
        return true;
    }
    std::uint8_t flag = 0;
    cPlayer* player = Player();
    if (player == nullptr || !player->IsDragonHatching(m_petKey, flag)) {
        return false;
    }
    hatched = flag != 0;
    return true;
}

// An egg and a failed lookup both give false here. CreateModel uses HatchedFlag instead, because
// it has to stop when the state is unknown.
bool cPet::GetHatchFlag() const
{
    bool hatched = false;
    return HatchedFlag(hatched) && hatched;
}

// IsBuilt turns true only at the very end, so a build that stops halfway is never taken for a
// finished one. The mode is passed to Build alone; the dragon's own flag picks the egg or hatched
// preparation.
bool cPet::CreateModel(std::int32_t mode)
{
    m_skin.Clear();
    m_built = 0;
    bool hatched = false;
    if (!HatchedFlag(hatched)) {
        return false;
    }
    m_skin.Clear();
    if (m_images == nullptr) {
        m_images = std::make_unique<cPetImages>(m_renderer);
    }
    m_skin.Init(m_images.get());
    // The skin stays hidden while it is being put together, since Render draws nothing until
    // FinishModel shows it.
    m_skin.SetActive(false);
    m_skin.SetVisible(false);
    if (!(hatched ? PrepareHatchedModel() : PrepareEggModel())) {
        return false;
    }
    if (!Build(mode)) {
        return false;
    }
    std::uint32_t attribute = 0;
    // A type without an attribute does not fail the build; the earlier value is kept.
    if (Game().GetPetAttribute(m_petType, attribute)) {
        m_attribute = attribute;
    }
    m_built = 1;
    return true;
}

bool cPet::FinishModel()
{
    if (m_skin.MainSkeleton() != nullptr) {
        m_skin.SetAnimating(true, false);
    }
    const std::size_t count = m_skin.SkeletonCount();
    for (std::size_t i = 0; i < count; ++i) {
        m_skin.ApplyAnimationSet(i);
        cSkelAnimBone* main = m_skin.MainSkeleton();
        if (main == nullptr) {
            continue;
        }
        if (i == 1) {
            // The attack set starts 14 frames late and holds 24 more at its end.
            m_skin.ShiftAnimationSetForLeadIn(1);
            main->ShiftKeysForLeadIn();
            // Added before StartAnimation, so the longer range is in force when the set starts: a
            // last frame of 40 becomes 64.
            main->Clock().lastFrame += 24;
        }
        main->playing = true;
        main->StartAnimation();
        m_skin.SetActive(true);
        m_skin.SetVisible(true);
        m_skin.ShowParts();
    }
    if (count == 0) {
        return true;
    }
    // The loop leaves the last set applied, so the pose is put back to set 0.
    m_skin.ApplyAnimationSet(0);
    return m_skin.MainSkeleton() == nullptr || m_skin.MainSkeleton()->StartAnimation();
}

bool cPet::Update()
{
    return !m_enabled || m_skin.ProcessInput(0);
}

bool cPet::Render()
{
    if (!m_visible || !m_skin.IsVisible()) {
        return true;
    }
    // Made at the first visible draw, so a model that is never shown needs no draw box.
    if (m_drawBox == nullptr) {
        m_drawBox = std::make_unique<cPetDrawBox>(m_renderer, m_skin);
    }
    return m_drawBox->Render();
}

// Mirrors through the root bone, or through the first part when there is no skeleton. Only the top
// bit of the flip flags changes: 0x03 becomes 0x83 when mirrored and 0x03 again when not, so other
// flips survive.
bool cPet::SetMirror(bool mirror)
{
    cSkelAnimBone* main = m_skin.MainSkeleton();
    std::u16string name;
    if (main != nullptr) {
        name = main->GetRootBoneName();
    } else if (!m_skin.Parts().empty()) {
        name = m_skin.Parts().front()->name;
    }
    std::uint8_t flags = 0;
    if (main != nullptr) {
        if (const SkelBone* bone = main->FindBone(name)) {
            flags = bone->flipFlags;
        }
    }
    m_skin.SetBoneFlip(name, mirror ? std::uint8_t(flags | 0x80) : std::uint8_t(flags & 0x7F));
    return true;
}

bool cPet::UpdateSkeleton()
{
    cSkelAnimBone* main = m_skin.MainSkeleton();
    return main != nullptr && main->UpdateAnimation(true);
}

} // namespace Lumra
