/*
 * Dresses a character in layers and composes the figure into the window's own texture. Each of the
 * nine layers is worn, shows underwear or is empty, and its slot together with its underwear mark
 * decides whether its image is placed, drawn and given input. LoadBody comes before any dressing,
 * as it sizes the window from the body image and clears the underwear paths; SetUnderwear then
 * stores paths, which ApplyUnderwear, SetEquipment and Unequip load. Equip and Unequip redraw only
 * on request, so several changes can share one composition. RenderContent binds the texture and
 * DrawContent fills it.
 */
#include "client/social/CharacterBody.h"

#include "client/core/ScreenKit.h"
#include "gamedata/CommonUserData.h"
#include "gamedata/GameManager.h"
#include "gamedata/ItemRecords.h"
#include "graphics/RenderTarget.h"
#include "graphics/Renderer.h"
#include "ui/UIManager.h"
#include "ui/UIShader.h"

namespace Lumra {

namespace {

// Direct3D 9 blend numbering, as the renderer takes it.
constexpr int kBlendOneValue = 2;
constexpr int kBlendSrcAlphaValue = 5;
constexpr int kBlendInvSrcAlphaValue = 6;

// Directory (with its separator) and file name: split at the last "\", or
// at the last "/" when there is none.
void SplitPath(const std::u16string& path, std::u16string& folder, std::u16string& file)
{
    // The backslash wins even when a slash follows it: "a\b/c.xml" splits into "a\" and "b/c.xml".
    // A path with neither separator is all file name, with an empty folder.
    std::size_t at = path.find_last_of(u'\\');
    if (at == std::u16string::npos) {
        at = path.find_last_of(u'/');
    }
    if (at == std::u16string::npos) {
        folder.clear();
        file = path;
        return;
    }
    folder = path.substr(0, at + 1);
    file = path.substr(at + 1);
}

} // namespace

bool GetCostumeSlot(std::uint32_t flags, std::size_t& layer)
{
    static constexpr std::uint32_t kPairs[4][2] = {{2, 4}, {8, 16}, {32, 64}, {128, 256}};
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = 0; j < 2; ++j) {
            if ((flags & kPairs[i][j]) != 0) {
                // Pair i starts at layer 1 + 2 * i, and j picks its second member: 16 is pair 1,
                // member 1, so layer 4. With several bits set the lowest listed one decides, so 6
                // gives layer 1. When no bit matches, layer is left untouched.
                layer = 1 + 2 * i + j;
                return true;
            }
        }
    }
    return false;
}

cCharacterBody::cCharacterBody()
{
    // Composed on every dressing, not once a frame with the other windows.
    SetRegistered(false);
}

cCharacterBody::~cCharacterBody()
{
    m_hair.reset();
    for (cMultiImageBox& layer : m_layers) {
        layer.Release();
    }
}

void cCharacterBody::SetDataSources(const cGameManager* game, const cCommonUserData* user)
{
    m_game = game;
    m_user = user;
}

// Bit 0 is tested before the pairs, so 3 gives layer 0 and not layer 1. A single bit 1 << i gives
// layer i for i from 0 to 8, which SetEquipment relies on.
bool cCharacterBody::LayerOf(std::uint32_t flag, std::size_t& layer)
{
    if ((flag & 1u) != 0) {
        layer = 0;
        return true;
    }
    return GetCostumeSlot(flag, layer);
}

bool cCharacterBody::Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height)
{
    // Creating the window forgets the underwear paths, so SetUnderwear has to be called after
    // Create or LoadBody, not before.
    for (std::u16string& name : m_underwear) {
        name.clear();
    }
    if (!cWindow::Create(renderer, width, height)) {
        return false;
    }
    SetDepth(1);
    return true;
}

bool cCharacterBody::LoadBody(cRenderer* renderer, const char16_t* path, std::uint32_t characterId)
{
    for (std::u16string& name : m_underwear) {
        name.clear();
    }
    // The box starts as 1 x 1 because the size is known only once the image is added; the window
    // is then created with the size the box reports.
    if (renderer == nullptr || path == nullptr || !m_body.Create(renderer, 1, 1) || !m_body.AddImageFile(path)) {
        return false;
    }
    m_body.SetDepth(1);
    if (!Create(renderer, m_body.GetWidth(), m_body.GetHeight())) {
        return false;
    }
    m_characterId = characterId;
    return Redraw();
}

// Only the path is stored here; nothing is loaded or redrawn until the layer is next given its
// underwear. An empty path is stored too, which leaves the layer bare from then on, but the result
// is false.
bool cCharacterBody::SetUnderwear(std::uint32_t flags, const char16_t* path)
{
    std::size_t layer = 0;
    if (path == nullptr || !LayerOf(flags, layer)) {
        return false;
    }
    m_underwear[layer] = path;
    return !m_underwear[layer].empty();
}

bool cCharacterBody::LoadLayout(std::size_t layer, const std::u16string& path)
{
    cMultiImageBox& image = m_layers[layer];
    image.Release();
    if (!image.Create(m_renderer)) {
        return false;
    }
    std::u16string folder, file;
    SplitPath(path, folder, file);
    return image.LoadXML(file.c_str(), folder.c_str());
}

void cCharacterBody::ClearLayer(std::size_t layer)
{
    // Only a worn item's image is released here. An underwear image is left to ShowUnderwear,
    // which releases the layer's image on both of its paths.
    if (m_slots[layer].is_equip != 0) {
        m_layers[layer].Release();
    }
    m_slots[layer] = CostumeSlot{};
    m_underwearShown[layer] = false;
}

bool cCharacterBody::ShowUnderwear(std::size_t layer)
{
    if (m_underwear[layer].empty()) {
        // Nothing of its own to show: the layer stays empty.
        m_layers[layer].Release();
        return true;
    }
    if (!LoadLayout(layer, m_underwear[layer])) {
        return false;
    }
    // The mark has to be set before PlaceLayers, which passes over layers that are not shown.
    m_underwearShown[layer] = true;
    PlaceLayers();
    return true;
}

// Takes off everything worn as well, since each layer is cleared first. It stops at the first
// layout that fails to load and does not redraw; that is left to the caller.
bool cCharacterBody::ApplyUnderwear()
{
    for (std::size_t layer = 0; layer < kLayers; ++layer) {
        ClearLayer(layer);
        if (!ShowUnderwear(layer)) {
            return false;
        }
    }
    return true;
}

bool cCharacterBody::CanEquip(std::uint32_t flags) const
{
    if (m_game == nullptr) {
        return false;
    }
    for (const CostumeSlot& slot : m_slots) {
        if (slot.is_equip == 0) {
            continue;
        }
        CostumeItemInfo info;
        // A worn item blocks the parts it influences: with an influence of 24 (8 + 16) it refuses
        // flags 8 and 16 but not 2. An item the game data does not know blocks nothing.
        if (m_game->GetCostumeItemInfo(slot.item_id, info) && (info.influence_attribute & flags) != 0) {
            return false;
        }
    }
    return true;
}

bool cCharacterBody::WearsStack(const InvenSlot& slot) const
{
    CostumeItemInfo costume;
    if (m_game == nullptr) {
        return false;
    }
    // Parts of 0 belong to no layer, so IsEquipped answers false for anything that is not a
    // costume.
    const std::uint32_t parts = m_game->GetCostumeItemInfo(slot.item_id, costume) ? costume.costume_attribute : 0;
    return IsEquipped(parts, slot.item_id, slot.slot_idx, slot.inven_idx);
}

bool cCharacterBody::IsEquipped(std::uint32_t flag, std::uint32_t itemId, std::uint32_t slotIdx,
                                std::uint32_t invenIdx) const
{
    std::size_t layer = 0;
    if (!LayerOf(flag, layer)) {
        return false;
    }
    const CostumeSlot& slot = m_slots[layer];
    // Item id, slot and bag must all match, so a second copy of the same item elsewhere in the bag
    // does not count as worn.
    return slot.is_equip != 0 && slot.item_id == itemId && slot.pc_slot_idx == slotIdx && slot.pc_inven_idx == invenIdx;
}

bool cCharacterBody::Equip(std::uint32_t flag, std::uint32_t itemId, std::uint32_t slotIdx, std::uint32_t invenIdx,
                           bool redraw)
{
    std::size_t layer = 0;
    // CanEquip refuses without game data.
    if (!CanEquip(flag) || !LayerOf(flag, layer)) {
        return false;
    }
    const cGameManager& game = *m_game;
    CostumeItemInfo info;
    std::vector<std::u16string> files;
    const bool known = game.GetCostumeItemInfo(itemId, info);
    CostumeSlot& slot = m_slots[layer];
    // The former item gives way before the new one is loaded, so a failed load does not bring it
    // back.
    slot = CostumeSlot{};
    slot.item_id = itemId;
    slot.pc_slot_idx = slotIdx;
    slot.pc_inven_idx = invenIdx;
    slot.layer = info.layer;
    m_underwearShown[layer] = false;

    cMultiImageBox& image = m_layers[layer];
    image.Release();
    bool loaded = known && image.Create(m_renderer) && game.GetCostumeImageFiles(itemId, files) && !files.empty();
    if (loaded) {
        std::u16string folder, file;
        // The last file's folder serves for the whole list; the other entries contribute only
        // their file names.
        SplitPath(files.back(), folder, file);
        for (const std::u16string& each : files) {
            std::u16string ignored, name;
            SplitPath(each, ignored, name);
            if (!image.LoadXML(name.c_str(), folder.c_str())) {
                loaded = false;
                break;
            }
        }
    }
    if (!loaded) {
        // The layer stays empty and unworn; no half-filled slot is left behind.
        image.Release();
        slot = CostumeSlot{};
        return false;
    }
    slot.offset_x = info.offset_x;
    slot.offset_y = info.offset_y;
    // Set only after every layout has loaded; from here on IsShown counts the layer, which
    // PlaceLayers below needs.
    slot.is_equip = 1;
    if (info.enable_dyeing) {
        InvenSlot held;
        // Another character's bag places are not ours: an item of ours there is not theirs.
        const bool found = !m_foreign && m_user != nullptr && m_user->GetItemInfo(itemId, slotIdx, invenIdx, held);
        // A dyeable item that is not found in the bag is shown undyed rather than refused.
        image.SetColorVariant(found ? held.dyeing_color : cMultiImageBox::kNoColorVariant);
    }
    // The item's own flag is not skipped: content never lists it.
    for (std::uint32_t bit = 1; bit <= 256; bit <<= 1) {
        if ((info.influence_attribute & bit) != 0) {
            Unequip(bit, false);
        }
    }
    PlaceLayers();
    return !redraw || Redraw();
}

bool cCharacterBody::Unequip(std::uint32_t flag, bool redraw)
{
    std::size_t layer = 0;
    if (!LayerOf(flag, layer)) {
        return false;
    }
    ClearLayer(layer);
    if (!ShowUnderwear(layer)) {
        return false;
    }
    return !redraw || Redraw();
}

// Starts from underwear alone and dresses upwards from layer 0, so an item already put on can
// refuse a later one through CanEquip. The single redraw comes at the end; a failure returns
// before it, and the texture then keeps its former composition.
bool cCharacterBody::SetEquipment(const std::vector<CostumeSlot>& list)
{
    if (list.size() != kLayers || !ApplyUnderwear()) {
        return false;
    }
    for (std::size_t i = 0; i < kLayers; ++i) {
        const CostumeSlot& entry = list[i];
        if (entry.is_equip != 0 && !Equip(1u << i, entry.item_id, entry.pc_slot_idx, entry.pc_inven_idx, false)) {
            return false;
        }
    }
    return Redraw();
}

bool cCharacterBody::GetEquipment(std::vector<CostumeSlot>& out) const
{
    out.assign(m_slots.begin(), m_slots.end());
    return true;
}

void cCharacterBody::PlaceLayers()
{
    for (std::size_t layer = 0; layer < kLayers; ++layer) {
        if (!IsShown(layer)) {
            continue;
        }
        cMultiImageBox& image = m_layers[layer];
        // Underwear takes its position from the slot too, which ClearLayer has reset to its
        // defaults, so no offset of a former item carries over.
        image.SetPosition(m_slots[layer].offset_x, m_slots[layer].offset_y);
        image.SetVisible(true);
        image.SetEnable(true);
    }
}

// Needs m_hair to exist. The offset depends on both the character and the style, so m_hairStyle
// must be set first; without game data the hair goes to 0, 0.
void cCharacterBody::PlaceHair()
{
    std::int32_t x = 0, y = 0;
    if (m_game != nullptr) {
        m_game->GetHairOffset(m_characterId, m_hairStyle, x, y);
    }
    m_hair->SetPosition(x, y);
}

bool cCharacterBody::SetHairStyle(std::uint16_t hairId)
{
    if (m_game == nullptr) {
        return false;
    }
    m_hairStyle = hairId;
    if (m_hair == nullptr) {
        auto hair = std::make_unique<cMultiImageBox>();
        if (!hair->Create(m_renderer)) {
            return false;
        }
        hair->SetColorVariant(cMultiImageBox::kNoColorVariant);
        m_hair = std::move(hair);
    }
    m_hair->LoadXML(m_game->GetHairFileName(m_characterId, hairId), m_game->GetHairFilePath(m_characterId, hairId));
    PlaceHair();
    // Hands the image its own current variant, so the dye does not change; the call is made for
    // its redraw.
    return SetHairColor(m_hair->GetColorVariant());
}

bool cCharacterBody::SetHairColor(std::uint32_t dye)
{
    if (m_hair == nullptr) {
        // Without hair the dye is not remembered, so a style has to be set before its colour.
        return true;
    }
    m_hair->SetColorVariant(dye);
    return Redraw();
}

bool cCharacterBody::ProcessInput(const UIInputEvent* events, int count)
{
    if (!m_enabled) {
        return true;
    }
    if (!cWindow::ProcessInput(events, count)) {
        return false;
    }
    // The base call above comes first because the parts are given m_localEvents, not the events
    // passed in. With no local events they still run, with null and a count of 0.
    const UIInputEvent* local = m_localEvents.empty() ? nullptr : m_localEvents.data();
    const int localCount = int(m_localEvents.size());
    if (!m_body.ProcessInput(local, localCount)) {
        return false;
    }
    if (m_hair != nullptr && !m_hair->ProcessInput(local, localCount)) {
        return false;
    }
    for (std::size_t layer = 0; layer < kLayers; ++layer) {
        if (IsShown(layer) && !m_layers[layer].ProcessInput(local, localCount)) {
            return false;
        }
    }
    return true;
}

bool cCharacterBody::Release()
{
    bool ok = cWindow::Release();
    // Each Release stands before "&& ok" so that it runs even after an earlier one failed.
    ok = m_body.Release() && ok;
    m_hair.reset();
    for (std::size_t layer = 0; layer < kLayers; ++layer) {
        ok = m_layers[layer].Release() && ok;
        m_slots[layer] = CostumeSlot{};
        m_underwearShown[layer] = false;
        m_underwear[layer].clear();
    }
    return ok;
}

bool cCharacterBody::RenderContent()
{
    if (!IsVisible()) {
        return true;
    }
    if (m_renderer == nullptr || m_renderTarget == nullptr || m_renderTexture == nullptr) {
        return false;
    }
    bool on = false;
    int src = 0, dst = 0, srcAlpha = 0, dstAlpha = 0;
    // Colour blends by source alpha, while alpha is simply added. On the cleared texture a pixel
    // of alpha 0.5 thus stays 0.5; weighted by itself it would drop to 0.25 and the figure would
    // look too thin on screen.
    if (!m_renderer->GetSeparateAlphaBlend(&on, &src, &dst, &srcAlpha, &dstAlpha) ||
        !m_renderer->SetSeparateAlphaBlend(true, kBlendSrcAlphaValue, kBlendInvSrcAlphaValue, kBlendOneValue,
                                           kBlendOneValue)) {
        return false;
    }
    // Blend-mode layers read what lies under them from the body's own texture
    // while it composes; the screen's texture is given back afterwards, so
    // nothing points at this texture once the body is gone.
    cUIBoxWithShaderManager* shaders = GetUIShaderManager();
    cTexture* screen = shaders->GetScreenTexture();
    const bool copyMode = shaders->IsCopyMode();
    shaders->SetScreenTexture(m_renderTexture, false);
    cRenderTarget* previous = nullptr;
    m_renderer->GetCurrentRenderTarget(&previous);
    bool ok = m_renderTarget->Bind();
    if (ok) {
        // Cleared to fully transparent, so that only the figure itself covers what lies behind the
        // window.
        m_renderer->SetClearColor(0, 0, 0, 0);
        if (m_renderer->BeginFrame()) {
            ok = DrawContent();
            m_renderer->EndFrame();
        }
    }
    if (previous != nullptr && previous != m_renderTarget) {
        ok = previous->Bind() && ok;
    }
    // From here the blend state and screen texture are put back whether or not the drawing
    // succeeded, as other windows share them.
    m_renderer->SetSeparateAlphaBlend(on, src, dst, srcAlpha, dstAlpha);
    shaders->SetScreenTexture(screen, copyMode);
    return ok;
}

bool cCharacterBody::DrawContent()
{
    if (!IsVisible()) {
        return true;
    }
    cUIManager* manager = &UiManager();
    std::vector<cUIManager::QueueEntry> saved;
    // The manager's pending queue is set aside, so that its Render below draws only this figure's
    // parts into the bound target and not other windows' entries. It must be swapped back on every
    // path, hence no early return in between.
    manager->SwapQueue(saved);
    bool ok = m_body.Render();
    for (std::size_t layer = 0; layer < kLayers && ok; ++layer) {
        if (IsShown(layer)) {
            ok = m_layers[layer].Render();
        }
    }
    if (ok && m_hair != nullptr) {
        ok = m_hair->Render();
    }
    ok = manager->Render() && ok;
    manager->SwapQueue(saved);
    return ok;
}

} // namespace Lumra
