/*
 * Renders a dragon's model into an off-screen texture and lets widgets that ask for the same
 * picture share it. A widget packs its size, look, genome, type and mode into a description, whose
 * checksum is the factory's lookup key. The factory hands out a counted core and makes one on a
 * miss, either drawing it at once or deferring it to later window passes under a budget. The
 * widget copies the core's attribute, draws its texture, and gives the core back through
 * ReleaseCore before it takes another.
 */
#include "client/pets/PetThumbnail.h"

#include "client/core/ScreenKit.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/pets/Pet.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "graphics/RenderTarget.h"
#include "graphics/Renderer.h"
#include "graphics/SkelAnimBone.h"
#include "graphics/SkelAnimSkin.h"
#include "ui/UIManager.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Lumra {

namespace {

// The colour, scale and offset a thumbnail's description and its core's look
// both carry, from one to the other.
template <typename From, typename To> void CopyThumbnailLook(const From& from, To& to)
{
    // A look field missing here would stay out of the description, and so out of the cache key and
    // the core's drawing. The offsets are converted to the target's own type because the two
    // structs need not store them in the same width.
    to.red = from.red;
    to.green = from.green;
    to.blue = from.blue;
    to.alpha = from.alpha;
    to.scaleX = from.scaleX;
    to.scaleY = from.scaleY;
    to.x = decltype(to.x)(from.x);
    to.y = decltype(to.y)(from.y);
    to.fit = from.fit;
    to.roomLeft = from.roomLeft;
    to.roomTop = from.roomTop;
    to.roomRight = from.roomRight;
    to.roomBottom = from.roomBottom;
}

// Writes the value's bits lowest byte first and takes floats by their bit pattern. On a
// little-endian host the 16-bit value 0x0102 becomes the bytes 02 01.
template <typename T> void Put(std::uint8_t* out, std::size_t offset, T value)
{
    static_assert(sizeof(T) <= 4);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out[offset + i] = std::uint8_t(bits >> (8 * i));
    }
}

} // namespace

std::array<std::uint8_t, PetThumbnailDesc::kSize> PetThumbnailDesc::Pack() const
{
    // Zeroed first because Key sums the whole array: a gap such as byte 187 must be equal in equal
    // descriptions.
    std::array<std::uint8_t, kSize> bytes{};
    Put(bytes.data(), 0, mode);
    Put(bytes.data(), 4, width);
    Put(bytes.data(), 6, height);
    Put(bytes.data(), 8, x);
    Put(bytes.data(), 10, y);
    bytes[12] = red;
    bytes[13] = green;
    bytes[14] = blue;
    bytes[15] = alpha;
    Put(bytes.data(), 16, scaleX);
    Put(bytes.data(), 20, scaleY);
    // The genome has the 160 bytes from 24 up to the type at 184.
    WriteDnaRecord(bytes.data() + 24, genome);
    Put(bytes.data(), 184, petType);
    bytes[186] = fit;
    Put(bytes.data(), 188, roomLeft);
    Put(bytes.data(), 190, roomTop);
    Put(bytes.data(), 192, roomRight);
    Put(bytes.data(), 194, roomBottom);
    return bytes;
}

// The dragon's id is not part of the key, so two dragons with the same genome, type, mode, size
// and look share one picture.
std::uint32_t PetThumbnailDesc::Key() const
{
    const auto bytes = Pack();
    return std::uint32_t(adler32(1, bytes.data(), uInt(bytes.size())));
}

// ---- the picture

cPetThumbnailCore::cPetThumbnailCore() = default;

cPetThumbnailCore::~cPetThumbnailCore()
{
    cPetThumbnailCore::Release();
}

bool cPetThumbnailCore::Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height)
{
    SetRegistered(true);
    if (!cWindow::Create(renderer, width, height)) {
        return false;
    }
    // Offsets count from the picture's centre with y down, so this puts the root in the middle of
    // the bottom edge: a height of 200 gives y = 100. SetLook replaces it when the factory makes
    // the core.
    m_look.x = 0;
    m_look.y = std::int32_t(height / 2);
    return true;
}

bool cPetThumbnailCore::Release()
{
    m_pending.reset();
    const bool ok = cWindow::Release();
    // A window left listed after a failed picture must not outlive its core.
    UiManager().RemoveWindow(this);
    m_model.reset();
    return ok;
}

bool cPetThumbnailCore::RenderContent()
{
    if (m_pending != nullptr) {
        // A granted call already counts against the pass, so ask only when a picture is made right
        // after it.
        if (PetThumbnailFactory().MayMakeNow()) {
            MakePending(); // a failed picture stays listed and is drawn as before
        }
        return true;
    }
    return RenderToTexture();
}

// Keeps its own copy of the description, since the caller's may be gone by the time RenderContent
// or MakePending takes it up.
void cPetThumbnailCore::Defer(bool fromPlayer, std::uint32_t key, const PetThumbnailDesc& desc)
{
    m_pending = std::make_unique<Pending>(Pending{fromPlayer, key, desc});
    UiManager().AddWindow(this);
}

bool cPetThumbnailCore::MakePending()
{
    if (m_pending == nullptr) {
        return true;
    }
    // Moved out before the work starts: a failed picture is not tried again from here, while the
    // local pointer keeps the genome alive that RenderDna is given by address.
    const std::unique_ptr<Pending> pending = std::move(m_pending);
    if (pending->fromPlayer) {
        // The model is built from the player's dragon by its id; of the description only the mode
        // is used here.
        return RenderUserPet(pending->key, std::int32_t(pending->desc.mode));
    }
    return RenderDna(pending->key, &pending->desc.genome, pending->desc.petType, std::int32_t(pending->desc.mode));
}

bool cPetThumbnailCore::RenderUserPet(std::uint32_t dragonId, std::int32_t mode)
{
    return MakePicture(true, dragonId, nullptr, 0, mode);
}

bool cPetThumbnailCore::RenderDna(std::uint32_t petKey, const DnaRecord* record, std::uint16_t petType,
                                  std::int32_t mode)
{
    return MakePicture(false, petKey, record, petType, mode);
}

// Builds the model, poses it, fits it and draws it once. On success the texture is all that is
// kept: the model is freed and the core leaves the window list. An early failure skips that
// cleanup, so the core stays listed and Release has to take it off.
bool cPetThumbnailCore::MakePicture(bool fromPlayer, std::uint32_t key, const DnaRecord* record, std::uint16_t petType,
                                    std::int32_t mode)
{
    cUIManager* ui = &UiManager();
    ui->AddWindow(this);
    m_model = std::make_unique<cPet>();
    if (fromPlayer) {
        if (!m_model->Init(m_renderer, key, true, nullptr, 0)) {
            return false;
        }
    } else if (record == nullptr || !m_model->Init(m_renderer, key, false, record, petType)) {
        return false;
    }
    if (!m_model->CreateModel(mode)) {
        return false;
    }
    cSkelAnimSkin& skin = m_model->Skin();
    skin.SetRootScale(m_look.scaleX, m_look.scaleY);
    skin.SetBonePosition(float(m_look.x), float(m_look.y), u"root");
    if (!skin.UpdatePose(false)) {
        return false;
    }
    skin.SetAnimating(false, false);
    m_model->UpdateSkeleton();
    if (!FitModel() || !RenderToTexture()) {
        return false;
    }
    // Read before the model is freed; from here on the core answers with this copy.
    m_attribute = m_model->GetAttribute();
    m_model.reset();
    ui->RemoveWindow(this);
    return true;
}

// Scales and moves the posed model into the room that the look gives it, less a margin of
// m_look.fit on each side. It needs a pose already worked out, because the extent is measured from
// it, and a fit of 0 leaves the model as placed.
bool cPetThumbnailCore::FitModel()
{
    if (m_look.fit == 0) {
        return true;
    }
    cSkelAnimSkin& skin = m_model->Skin();
    float left = 0, top = 0, right = 0, bottom = 0;
    if (!skin.GetExtent(left, top, right, bottom)) {
        return true; // nothing shows: nothing to fit
    }
    // The room inside the margin, in the coordinates the root is placed in
    // (from the picture's centre, y down); the parts scale about the root.
    const bool wholePicture = m_look.roomRight <= m_look.roomLeft || m_look.roomBottom <= m_look.roomTop;
    const float margin = float(m_look.fit);
    const float halfWidth = float(GetWidth()) * 0.5f, halfHeight = float(GetHeight()) * 0.5f;
    // Room edges are given from the picture's top left corner, so half the size is taken off to
    // count from the centre. A room without width or height stands for the whole picture: 128 wide
    // with a margin of 8 runs from -56 to 56.
    const float roomLeft = (wholePicture ? 0.0f : float(m_look.roomLeft)) - halfWidth + margin;
    const float roomRight = (wholePicture ? float(GetWidth()) : float(m_look.roomRight)) - halfWidth - margin;
    const float roomTop = (wholePicture ? 0.0f : float(m_look.roomTop)) - halfHeight + margin;
    const float roomBottom = (wholePicture ? float(GetHeight()) : float(m_look.roomBottom)) - halfHeight - margin;
    // The margins used up the room, so the model keeps its unfitted place and scale.
    if (roomRight <= roomLeft || roomBottom <= roomTop) {
        return true;
    }
    // As large as the room holds it, whichever side is its limit; then
    // centred across the room with its feet on the room's foot.
    const float grow = std::min((roomRight - roomLeft) / (right - left), (roomBottom - roomTop) / (bottom - top));
    // Scaling about the root moves an edge to root + (edge - root) * grow. Take a room from -56 to
    // 56 both ways, the root at (0, 64) and an extent of -30 to 50 across and -76 to 64 down. Then
    // grow is min(112 / 80, 112 / 140) = 0.8 and the sides land on -24 and 40. The root moves to x
    // = -8, which centres them at -32 and 32, and to y = 56, which puts the feet on the room's
    // foot.
    const float rootX = float(m_look.x), rootY = float(m_look.y);
    const float nowLeft = rootX + (left - rootX) * grow, nowRight = rootX + (right - rootX) * grow;
    const float nowBottom = rootY + (bottom - rootY) * grow;
    const float x = rootX + (roomLeft + roomRight) * 0.5f - (nowLeft + nowRight) * 0.5f;
    const float y = rootY + roomBottom - nowBottom;
    skin.SetRootScale(m_look.scaleX * grow, m_look.scaleY * grow);
    skin.SetBonePosition(x, y, u"root");
    if (!skin.UpdatePose(true)) {
        return false;
    }
    m_model->UpdateSkeleton();
    return true;
}

// Without a model this succeeds and leaves the texture alone, so a finished core keeps its picture
// when it is asked to draw again.
bool cPetThumbnailCore::RenderToTexture()
{
    if (!IsVisible() || m_model == nullptr) {
        return true;
    }
    if (m_renderer == nullptr || m_renderTarget == nullptr) {
        return false;
    }
    bool on = false;
    int src = 0, dst = 0, srcAlpha = 0, dstAlpha = 0;
    // Read before anything is changed, so a failure here has nothing to give back.
    if (!m_renderer->GetSeparateAlphaBlend(&on, &src, &dst, &srcAlpha, &dstAlpha)) {
        return false;
    }
    // Whatever fails below, the screen's blend, screen texture and target are
    // given back and a begun frame is ended: the next frame draws as if
    // nothing was tried, and no later drawing reads this picture's texture
    // after it is freed.
    cUIBoxWithShaderManager* shaders = GetUIShaderManager();
    cTexture* screenTexture = shaders != nullptr ? shaders->GetScreenTexture() : nullptr;
    const bool screenCopy = shaders != nullptr && shaders->IsCopyMode();
    const auto restoreBlend = [&] {
        m_renderer->SetSeparateAlphaBlend(on, src, dst, srcAlpha, dstAlpha);
        m_renderer->SetClearColor(0, 0, 0, 255);
        if (shaders != nullptr) {
            shaders->SetScreenTexture(screenTexture, screenCopy);
        }
    };
    // Colour is weighted by its alpha while alpha is simply added up, which leaves premultiplied
    // colour in the texture. Over transparent black, a red of 200 at half alpha is stored as 100
    // with alpha one half.
    if (!m_renderer->SetSeparateAlphaBlend(true, kBlendSrcAlpha, kBlendInvSrcAlpha, kBlendOne, kBlendOne) ||
        !SetAsScreenTexture(shaders)) {
        restoreBlend();
        return false;
    }
    // Stays null when the current target cannot be read, and then there is nothing to bind again.
    cRenderTarget* previous = nullptr;
    if (!m_renderer->GetCurrentRenderTarget(&previous) || !m_renderTarget->Bind()) {
        if (previous != nullptr) {
            previous->Bind();
        }
        restoreBlend();
        return false;
    }
    m_renderer->SetClearColor(m_look.red, m_look.green, m_look.blue, m_look.alpha);
    bool drawn = true;
    if (m_renderer->BeginFrame()) {
        drawn = DrawContent();
        m_renderer->EndFrame();
    }
    // The old target is bound again even when drawing failed; the result needs both to have
    // worked.
    const bool rebound = previous == nullptr || previous->Bind();
    restoreBlend();
    return drawn && rebound;
}

bool cPetThumbnailCore::DrawContent()
{
    if (!IsVisible() || m_model == nullptr) {
        return true;
    }
    cUIManager* ui = &UiManager();
    // Only the model goes into the texture; the frame's queue waits.
    std::vector<cUIManager::QueueEntry> frame;
    // Puts an empty queue in place of the frame's. Each way out below has to swap back, or the
    // waiting frame's entries would be lost with the local vector.
    ui->SwapQueue(frame);
    if (m_model->IsVisible() && !m_model->Render()) {
        ui->SwapQueue(frame);
        return false;
    }
    const bool drawn = ui->Render();
    ui->SwapQueue(frame);
    return drawn;
}

// ---- the cache

cPetThumbnailFactory& PetThumbnailFactory()
{
    return *cSingleTone<cPetThumbnailFactory>::GetInstance();
}

cPetThumbnailFactory::~cPetThumbnailFactory()
{
    Clear();
}

// Lets go of the cores without destroying them, so their destructor, which calls on the UI
// manager, does not run here. The destructor of the factory comes through here too.
void cPetThumbnailFactory::Clear()
{
    for (auto& [key, entry] : m_entries) {
        static_cast<void>(entry.core.release());
    }
    m_entries.clear();
}

// Returns null just for a null renderer or description; a core whose picture failed is still
// handed out. Each core taken here is owed one Release. On a hit the renderer, id and source go
// unused, and the first caller's picture serves.
cPetThumbnailCore* cPetThumbnailFactory::Acquire(cRenderer* renderer, bool fromPlayer, std::uint32_t key,
                                                 const PetThumbnailDesc* desc)
{
    if (renderer == nullptr || desc == nullptr) {
        return nullptr;
    }
    const std::uint32_t hash = desc->Key();
    auto it = m_entries.find(hash);
    if (it != m_entries.end()) {
        ++it->second.count;
        if (it->second.core != nullptr) {
            return it->second.core.get();
        }
    }
    cPetThumbnailCore* core = CreateCore(renderer, fromPlayer, key, *desc);
    Entry& entry = m_entries[hash];
    entry.count = 1;
    entry.core.reset(core);
    return core;
}

// The order matters: Create sets default offsets that SetLook must replace, and the picture is
// drawn from the look. The caller owns the returned core.
cPetThumbnailCore* cPetThumbnailFactory::CreateCore(cRenderer* renderer, bool fromPlayer, std::uint32_t key,
                                                    const PetThumbnailDesc& desc)
{
    auto core = std::make_unique<cPetThumbnailCore>();
    // A core without texture still answers; it shows nothing.
    core->Create(renderer, desc.width, desc.height);
    PetThumbnailLook look;
    CopyThumbnailLook(desc, look);
    core->SetLook(look);
    if (m_spread) {
        // The owners read the attribute at once: it comes from the type, as
        // the model would give it.
        std::uint32_t attribute = 0;
        if (Game().GetPetAttribute(desc.petType, attribute)) {
            core->SetAttribute(attribute);
        }
        core->Defer(fromPlayer, key, desc);
    } else if (fromPlayer) {
        // The result is dropped: a core with a failed picture is cached like any other, and the
        // same description gets no new core until its last user releases it.
        core->RenderUserPet(key, std::int32_t(desc.mode));
    } else {
        core->RenderDna(key, &desc.genome, desc.petType, std::int32_t(desc.mode));
    }
    return core.release();
}

// Grants one picture and counts it. The first one asked for in a pass is exempt from the time
// limit, so slow pictures still get made pass by pass. Further ones need both a count below
// kPicturesPerPass and less than kPassBudget gone since that first grant, whose own drawing time
// is included.
bool cPetThumbnailFactory::MayMakeNow()
{
    const std::uint32_t pass = UiManager().GetWindowPass();
    const auto now = std::chrono::steady_clock::now();
    // While nothing has been granted the clock starts anew, so idle time before the first picture
    // does not use up the budget.
    if (pass != m_pass || m_madeThisPass == 0) {
        m_pass = pass;
        m_madeThisPass = 0;
        m_passStart = now;
    }
    if (m_madeThisPass >= kPicturesPerPass || (m_madeThisPass > 0 && now - m_passStart >= kPassBudget)) {
        return false;
    }
    ++m_madeThisPass;
    return true;
}

// Makes the waiting pictures at once, past the limits of MayMakeNow; cores with nothing pending
// are left as they are.
void cPetThumbnailFactory::MakeAllPending()
{
    for (auto& [key, entry] : m_entries) {
        if (entry.core != nullptr) {
            entry.core->MakePending();
        }
    }
}

std::size_t cPetThumbnailFactory::PendingCount() const
{
    std::size_t count = 0;
    for (const auto& [key, entry] : m_entries) {
        count += entry.core != nullptr && entry.core->IsPending() ? 1 : 0;
    }
    return count;
}

// Searches by pointer because the caller keeps no key. With two users the first call lowers the
// count to 1 and the second erases the entry, which destroys the core. False means the core is not
// listed here.
bool cPetThumbnailFactory::Release(cPetThumbnailCore* core)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->second.core.get() != core) {
            continue;
        }
        if (--it->second.count == 0) {
            m_entries.erase(it);
        }
        return true;
    }
    return false;
}

// ---- the widget

cPetThumbnail::~cPetThumbnail()
{
    cPetThumbnail::Release();
}

bool cPetThumbnail::Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height)
{
    if (!cUIBoxWithShader::Create(renderer, width, height)) {
        return false;
    }
    if (!IsRendererKindZero() && !FlipVertical()) {
        return false;
    }
    m_look.x = 0;
    // Describe copies this offset into the description, and from there it reaches the core in
    // place of the core's own default.
    m_look.y = std::int32_t(height / 2);
    return true;
}

bool cPetThumbnail::Release()
{
    const bool ok = cUIBoxWithShader::Release();
    ReleaseCore();
    return ok;
}

bool cPetThumbnail::ReleaseCore()
{
    if (m_core == nullptr) {
        return true;
    }
    // At the process's end the factory may be gone first: the picture goes with the process.
    if (!cSingleTone<cPetThumbnailFactory>::Gone() && !PetThumbnailFactory().Release(m_core)) {
        delete m_core;
    }
    m_core = nullptr;
    return true;
}

// Reads the size and look as they are now, so both have to be set before SetFromUserPet or
// SetFromDna to count for that picture.
PetThumbnailDesc cPetThumbnail::Describe(std::int32_t mode) const
{
    PetThumbnailDesc desc;
    desc.mode = std::uint32_t(mode);
    desc.width = std::uint16_t(GetWidth());
    desc.height = std::uint16_t(GetHeight());
    CopyThumbnailLook(m_look, desc);
    return desc;
}

bool cPetThumbnail::Take(cPetThumbnailCore* core)
{
    if (core == nullptr) {
        return false;
    }
    m_core = core;
    // Copied once, here: a deferred core must already have its attribute, which is why CreateCore
    // sets it from the type.
    m_attribute = core->GetAttribute();
    return true;
}

bool cPetThumbnail::SetFromUserPet(std::uint32_t dragonId, std::int32_t mode)
{
    // Given back before the new one is asked for: if this widget was the sole user, even the same
    // picture is made anew.
    ReleaseCore();
    PetThumbnailDesc desc = Describe(mode);
    cPlayer& player = ClientPlayer();
    if (const DragonInfo* dragon = player.FindDragon(dragonId)) {
        // Genome and type go into the key, and the type also gives a deferred core its attribute;
        // the model itself is looked up by id.
        desc.genome = dragon->genome;
        desc.petType = dragon->type;
        // An egg built by its own flag is an egg picture: it must not share
        // the grown dragon's of the same genome (mode 0 of a genome is grown).
        if (mode != 1 && mode != 2 && dragon->is_hatching == 0) {
            // This changes the key and the drawing alike, since the core is rendered with the
            // description's mode. Modes 1 and 2 pass through unchanged.
            desc.mode = 1;
        }
    }
    return Take(PetThumbnailFactory().Acquire(m_renderer, true, dragonId, &desc));
}

bool cPetThumbnail::SetFromDna(std::uint32_t petKey, const DnaRecord* record, std::uint16_t petType, std::int32_t mode)
{
    // The old picture goes first, so a null record leaves the widget empty.
    ReleaseCore();
    if (record == nullptr) {
        return false;
    }
    PetThumbnailDesc desc = Describe(mode);
    desc.genome = *record;
    desc.petType = petType;
    return Take(PetThumbnailFactory().Acquire(m_renderer, false, petKey, &desc));
}

bool cPetThumbnail::Draw()
{
    // A picture still to be made leaves the place empty until it arrives.
    if (!IsVisible() || m_core == nullptr || m_core->IsPending()) {
        return true;
    }
    if (m_renderer == nullptr) {
        return false;
    }
    // The picture was rendered premultiplied.
    int src = 0, dst = 0;
    m_renderer->GetBlendFactors(&src, &dst);
    // A source factor of one avoids weighting by alpha twice: the red stored as 100 at half alpha
    // would otherwise be drawn as 50.
    m_renderer->SetBlendFactors(kBlendOne, kBlendInvSrcAlpha);
    bool ok = BindTexture(m_core->GetRenderTexture());
    ok = ok && cUIBoxWithShader::Draw();
    // Unbinding and restoring the blend run after a failed bind or draw too, so later drawing is
    // not left with this widget's state.
    UnbindTexture(m_core->GetRenderTexture());
    m_renderer->SetBlendFactors(src, dst);
    return ok;
}

} // namespace Lumra
