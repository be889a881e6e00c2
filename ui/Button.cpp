/*
 * Turns mouse events into button states, and states into image frames and sounds, for push
 * buttons, check boxes and radio boxes. The button's ProcessInput runs the press state machine;
 * the other two call it first and then act on the state it left behind. Radio boxes also share one
 * list in construction order, and a box finds its group by walking that list from its own place.
 * Sound slots exist only after InitSounds, which Create runs.
 */
#include "ui/Button.h"

#include "sound/Sound.h"
#include "sound/SoundCore.h"

#include <algorithm>

namespace Lumra {

namespace {

// One slot for each of the states 0 to 5, indexed by the state's own number.
constexpr std::size_t kStateSounds = 6;

} // namespace

// A button is the ground of its caption; one whose face is an icon says so.
cButton::cButton()
{
    SetPlate(true);
}

cButton::~cButton() = default;

bool cButton::Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height)
{
    if (!cStaticText::Create(renderer, width, height)) {
        return false;
    }
    return InitSounds();
}

bool cButton::InitSounds()
{
    // Clearing first drops every loaded sound; the resize then makes six null slots, which
    // SetState treats as silent.
    ReleaseSounds();
    m_sounds.resize(kStateSounds);
    return true;
}

bool cButton::ReleaseSounds()
{
    m_sounds.clear();
    return true;
}

bool cButton::Release()
{
    cStaticText::Release();
    return ReleaseSounds();
}

bool cButton::SetSound(std::int32_t state, std::u16string_view path, cSoundFactory* factory)
{
    // The range comes from the slots themselves, so every state is refused before InitSounds and
    // after ReleaseSounds.
    if (path.empty() || factory == nullptr || state < 0 || std::size_t(state) >= m_sounds.size()) {
        return false;
    }
    auto sound = std::make_unique<cSound>();
    const bool loaded = sound->Load(factory, path, kSoundEffect);
    // Stored even when loading failed, so the state's former sound is gone in either case.
    m_sounds[std::size_t(state)] = std::move(sound);
    return loaded;
}

const cSound* cButton::GetSound(std::int32_t state) const
{
    return state >= 0 && std::size_t(state) < m_sounds.size() ? m_sounds[std::size_t(state)].get() : nullptr;
}

bool cButton::SetState(std::int32_t state)
{
    // Setting the same state again plays nothing, so a button held over many calls sounds once.
    if (state != m_state && state >= 0 && std::size_t(state) < m_sounds.size()) {
        // A sound that did not load holds nothing: the state changes silently.
        if (cSound* sound = m_sounds[std::size_t(state)].get(); sound != nullptr && sound->Get() != nullptr) {
            sound->Stop();
            sound->Play();
        }
    }
    m_state = state;
    return true;
}

void cButton::SetPressOffset(std::int32_t x, std::int32_t y)
{
    m_pressOffsetX = x;
    m_pressOffsetY = y;
}

void cButton::SetFrames(std::int32_t normal, std::int32_t pressed, std::int32_t outside, std::int32_t disabled)
{
    m_normalFrame = normal;
    m_pressedFrame = pressed;
    m_outsideFrame = outside;
    m_disabledFrame = disabled;
}

bool cButton::NeedsPressOffset() const
{
    // The index is compared with the image count first, so GetImage is not asked for a frame past
    // the end. A button with one image or none moves by the offset whatever its pressed frame is.
    return m_pressedFrame >= GetImageCount() || GetImageCount() <= 1 || GetImage(m_pressedFrame) == nullptr;
}

bool cButton::UpdatePressOffset(std::int32_t frame)
{
    if (!NeedsPressOffset()) {
        return true;
    }
    // The flag lets the shift happen once, however often the pressed frame is shown. With offset
    // (1, 1), a button at (100, 50) goes to (101, 51) and stays there until released.
    if (frame == m_pressedFrame && !m_offsetApplied) {
        m_pressBaseX = GetX();
        m_pressBaseY = GetY();
        m_offsetApplied = true;
        return SetPosition(GetX() + m_pressOffsetX, GetY() + m_pressOffsetY);
    }
    // The offset is subtracted from the present position instead of going back to the stored base,
    // so a drag made while pressed is kept: pressed at (101, 51) and dragged to (121, 51), it ends
    // at (120, 50).
    if ((frame == m_normalFrame || frame == m_outsideFrame) && m_offsetApplied) {
        m_offsetApplied = false;
        return SetPosition(GetX() - m_pressOffsetX, GetY() - m_pressOffsetY);
    }
    return true;
}

bool cButton::SetImageFrame(std::int32_t index, bool force)
{
    // Done for every frame change, so callers only name a frame and the press movement follows
    // from it.
    UpdatePressOffset(index);
    return cStaticText::SetImageFrame(index, force);
}

bool cButton::SetNormalFrame(std::int32_t index)
{
    // Stored even when no such image exists yet, so the frame may be chosen before the images are
    // loaded. Showing it goes straight to the static text and leaves the press offset alone.
    m_normalFrame = index;
    if (index >= 0 && index < GetImageCount() && GetImage(index) != nullptr) {
        return cStaticText::SetImageFrame(index, false);
    }
    return true;
}

bool cButton::Reset()
{
    SetImageFrame(m_normalFrame, false);
    return SetState(kControlNormal);
}

bool cButton::SetEnable(bool enabled)
{
    // Without this exit a repeated call with the same value would cancel a press under way.
    if (enabled == IsEnable()) {
        return true;
    }
    SetImageFrame(enabled ? m_normalFrame : m_disabledFrame, false);
    const bool ok = cStaticText::SetEnable(enabled);
    // Back to normal, so a press begun before the change cannot end as a click afterwards.
    SetState(kControlNormal);
    return ok;
}

bool cButton::OnNotify(std::uint32_t)
{
    return true;
}

bool cButton::ProcessInput(const UIInputEvent* events, int count)
{
    if (IsEnable() && IsMovable()) {
        OnDrag(events, count);
    }
    // A button in the reserved state ignores the events until something else sets its state,
    // though dragging above still works.
    if (!IsEnable() || m_state == kControlReserved || count <= 0 || events == nullptr) {
        return true;
    }
    for (int i = 0; i < count; ++i) {
        const UIInputEvent& e = events[i];
        if (e.code == kMouseLeftPressed) {
            if (HitTest(e.x, e.y)) {
                SetState(kControlPressed);
                SetImageFrame(m_pressedFrame, false);
            }
            // The first left-button event decides the whole batch and later events are not looked
            // at. A press that misses the button ends the loop too, with the state unchanged.
            break;
        }
        if (e.code == kMouseLeftHeld) {
            if (m_state == kControlPressed) {
                SetState(kControlHeld);
            }
            if (m_state == kControlHeld) {
                // Leaving the button changes only the picture; the state stays held. Coming back
                // shows the pressed frame again, and a release there still counts as a click.
                SetImageFrame(HitTest(e.x, e.y) ? m_pressedFrame : m_outsideFrame, false);
            }
            break;
        }
        if (e.code == kMouseLeftReleased) {
            OnRelease(events, count, i);
            break;
        }
        // Events other than a left press, hold or release bring the button back to normal, which
        // is also how a clicked state ends.
        if (m_state != kControlNormal) {
            SetState(kControlNormal);
            SetImageFrame(m_normalFrame, false);
        }
    }
    return true;
}

bool cButton::OnRelease(const UIInputEvent* events, int, int index)
{
    const UIInputEvent& e = events[index];
    // Read before SetState overwrites m_state. A click needs both a press that began on the button
    // and a release over it; all other releases give normal.
    const bool wasDown = m_state == kControlPressed || m_state == kControlHeld;
    SetState(wasDown && HitTest(e.x, e.y) ? kControlClicked : kControlNormal);
    SetImageFrame(m_normalFrame, false);
    return true;
}

// Check box

void cCheckBox::ApplyFrames()
{
    if (m_checked) {
        SetFrames(3, 4, 5, 3);
    } else {
        SetFrames(0, 1, 2, 3);
    }
}

bool cCheckBox::ProcessInput(const UIInputEvent* events, int count)
{
    cButton::ProcessInput(events, count);
    if (IsEnable() && m_state == kControlClicked) {
        m_checked = !m_checked;
        // Only the frame numbers change here. OnRelease has already shown the old normal frame, so
        // the new one appears at the next SetImageFrame, such as the return to normal.
        ApplyFrames();
    }
    return true;
}

bool cCheckBox::SetChecked(bool checked)
{
    if (checked == m_checked) {
        return true;
    }
    m_checked = checked;
    ApplyFrames();
    // ApplyFrames shows nothing by itself, so the new normal frame is put up here.
    SetImageFrame(m_normalFrame, false);
    return true;
}

// Radio box

namespace {

// Never freed: boxes owned by other statics (the screen manager) unregister
// during exit, which may run after a static list would be gone.
std::vector<cRadioBox*>& RadioList()
{
    static auto* list = new std::vector<cRadioBox*>;
    return *list;
}

} // namespace

const std::vector<cRadioBox*>& cRadioBox::List()
{
    return RadioList();
}

cRadioBox::cRadioBox()
{
    RadioList().push_back(this);
}

cRadioBox::~cRadioBox()
{
    Unregister();
}

void cRadioBox::Unregister()
{
    std::vector<cRadioBox*>& list = RadioList();
    const auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) {
        return;
    }
    // Must run while this box is still listed, since Select finds the group by position in the
    // list.
    Select(false);
    // The group keeps its remaining boxes together, all unselected.
    const auto next = it + 1;
    // Deleting the start A of a group A, B, C makes B the start. Otherwise B and C would fall into
    // the group listed before them.
    if (m_groupStart && next != list.end() && !(*next)->IsGroupStart()) {
        (*next)->SetGroupStart(true);
        (*next)->Select(false);
    }
    list.erase(std::find(list.begin(), list.end(), this));
}

bool cRadioBox::Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height)
{
    if (!cStaticText::Create(renderer, width, height) || !InitSounds()) {
        return false;
    }
    // Frames 0 to 2 serve the unselected box and 3 to 5 the selected one, so the disabled picture
    // comes after both sets.
    m_disabledFrame = 6;
    return true;
}

bool cRadioBox::SetGroupStart(bool start)
{
    m_groupStart = start;
    return true;
}

bool cRadioBox::SetSelected(bool selected)
{
    m_selected = selected;
    if (selected) {
        SetFrames(3, 4, 5, 6);
    } else {
        SetFrames(0, 1, 2, 6);
    }
    return true;
}

bool cRadioBox::Select(bool selected)
{
    const std::vector<cRadioBox*>& list = RadioList();
    const auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) {
        const std::size_t self = std::size_t(it - list.begin());
        // Walks back up to and including the group's start; a start box, or the first in the list,
        // has nothing before it to clear. In A (start), B, C, D (start), selecting C clears B and
        // A here, and the loop below stops at D at once.
        if (self != 0 && !m_groupStart) {
            for (std::size_t j = self; j-- > 0;) {
                cRadioBox* other = list[j];
                other->SetSelected(false);
                other->ShowNormal();
                if (other->IsGroupStart()) {
                    break;
                }
            }
        }
        for (std::size_t j = self + 1; j < list.size() && !list[j]->IsGroupStart(); ++j) {
            list[j]->SetSelected(false);
            list[j]->ShowNormal();
        }
    }
    // This box comes last, after the rest of its group is cleared. As the clearing does not depend
    // on `selected`, Select(false) leaves the whole group unselected.
    SetSelected(selected);
    ShowNormal();
    return true;
}

bool cRadioBox::Reset()
{
    Select(false);
    return SetState(kControlNormal);
}

std::uint32_t cRadioBox::GetTextColor() const
{
    if (m_selected) {
        // Alpha comes from the box's colour and the rest from the text tint, so text fades with
        // its box: colour 0x80FFFFFF with tint 0xFFB4B4B4 gives 0x80B4B4B4.
        return (GetColor() & 0xFF000000u) | (m_selectedColor & 0x00FFFFFFu);
    }
    if (!m_greyWhenUnselected) {
        return GetColor() | 0x00FFFFFFu;
    }
    return (GetColor() & 0xFF000000u) | (m_unselectedColor & 0x00FFFFFFu);
}

bool cRadioBox::OnRelease(const UIInputEvent* events, int, int index)
{
    const UIInputEvent& e = events[index];
    const bool wasDown = m_state == kControlPressed || m_state == kControlHeld;
    std::int32_t state = kControlNormal;
    if (wasDown && HitTest(e.x, e.y)) {
        // Separate states let ProcessInput and polling owners tell a new choice from a click on
        // the box already chosen.
        state = m_selected ? kControlClicked : kControlSelected;
    }
    SetState(state);
    SetImageFrame(m_normalFrame, false);
    return true;
}

bool cRadioBox::ProcessInput(const UIInputEvent* events, int count)
{
    cButton::ProcessInput(events, count);
    // Select waits until the button's own handling is over. It also shows the normal frame of
    // every box it changes, so the group's pictures are up to date on return.
    if (m_state == kControlSelected) {
        Select(true);
    }
    return true;
}

} // namespace Lumra
