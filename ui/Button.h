#pragma once

#include "ui/StaticText.h"
#include "ui/UIManager.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Lumra {

class cSound;
class cSoundFactory;

// A static text with a press state machine: pressed (1), held (2), clicked
// (3, in exactly one frame). It shows a frame per state and plays the sound
// set for a state when it enters it. Owners feed ProcessInput and poll
// GetState.
class cButton : public cStaticText {
public:
    cButton();
    ~cButton() override;

    bool Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height) override;
    bool ProcessInput(const UIInputEvent* events, int count) override;
    bool Release() override;
    bool SetEnable(bool enabled) override;
    bool SetImageFrame(std::int32_t index, bool force) override;

    virtual void SetPressOffset(std::int32_t x, std::int32_t y);
    virtual std::int32_t GetState() const { return m_state; }
    virtual bool SetState(std::int32_t state);
    virtual bool UpdatePressOffset(std::int32_t frame);
    virtual bool Reset();
    // A hook for owners' subclasses (page lists pass item visibility).
    virtual bool OnNotify(std::uint32_t code);
    virtual bool OnRelease(const UIInputEvent* events, int count, int index);
    // A sound for entering a state (0-5), loaded through the factory. A sound
    // that does not load answers false and leaves the state silent.
    virtual bool SetSound(std::int32_t state, std::u16string_view path, cSoundFactory* factory);
    virtual bool InitSounds();
    virtual bool ReleaseSounds();

    // Stores the normal frame and shows it at once when it is an image.
    bool SetNormalFrame(std::int32_t index);
    // A button without its own pressed image moves by the press offset.
    bool NeedsPressOffset() const;

    std::int32_t GetNormalFrame() const { return m_normalFrame; }
    std::int32_t GetPressedFrame() const { return m_pressedFrame; }
    std::int32_t GetOutsideFrame() const { return m_outsideFrame; }
    std::int32_t GetDisabledFrame() const { return m_disabledFrame; }
    void SetFrames(std::int32_t normal, std::int32_t pressed, std::int32_t outside, std::int32_t disabled);
    bool IsPressOffsetApplied() const { return m_offsetApplied; }
    const cSound* GetSound(std::int32_t state) const;

protected:
    std::int32_t m_state = kControlNormal;
    std::int32_t m_normalFrame = 0;
    std::int32_t m_pressedFrame = 1;
    std::int32_t m_outsideFrame = 2;
    std::int32_t m_disabledFrame = 3;
    std::int32_t m_pressBaseX = 0, m_pressBaseY = 0;
    std::int32_t m_pressOffsetX = 1, m_pressOffsetY = 1;
    bool m_offsetApplied = false;
    std::vector<std::unique_ptr<cSound>> m_sounds;
};

// Toggles its checked flag on every click and shows the checked frames
// (3, 4, 5) while checked.
class cCheckBox : public cButton {
public:
    bool ProcessInput(const UIInputEvent* events, int count) override;
    bool SetChecked(bool checked);
    bool IsChecked() const { return m_checked; }

protected:
    void ApplyFrames();

    bool m_checked = false;
};

// A button of a group: a group is a run of radio boxes, in construction
// order, from a group-start box to the box before the next one. Selecting a
// box unselects the others of its group. A click on an unselected box
// reports 4, on a selected one 3.
class cRadioBox : public cButton {
public:
    cRadioBox();
    ~cRadioBox() override;

    bool Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height) override;
    bool ProcessInput(const UIInputEvent* events, int count) override;
    bool Reset() override;
    std::uint32_t GetTextColor() const override;
    bool OnRelease(const UIInputEvent* events, int count, int index) override;

    // Stores the flag and the frames that go with it, without showing them.
    virtual bool SetSelected(bool selected);
    virtual bool SetGroupStart(bool start);
    virtual bool Select(bool selected);

    bool IsSelected() const { return m_selected; }
    bool IsGroupStart() const { return m_groupStart; }
    void SetGreyWhenUnselected(bool on) { m_greyWhenUnselected = on; }
    void SetUnselectedTextColor(std::uint32_t argb) { m_unselectedColor = argb; }
    // The tint of a selected box's text (white keeps it as drawn).
    void SetSelectedTextColor(std::uint32_t argb) { m_selectedColor = argb; }

    // Every radio box alive, in construction order.
    static const std::vector<cRadioBox*>& List();

private:
    void Unregister();
    void ShowNormal() { SetImageFrame(m_normalFrame, false); }

    std::uint32_t m_unselectedColor = 0xFFB4B4B4u;
    std::uint32_t m_selectedColor = 0xFFFFFFFFu;
    bool m_groupStart = false;
    bool m_selected = false;
    bool m_greyWhenUnselected = true;
};

} // namespace Lumra
