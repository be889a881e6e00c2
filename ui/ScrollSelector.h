#pragma once

#include "framework/Root.h"
#include "platform/InputEvents.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Lumra {

class cButton;
class cSound;
class cSoundFactory;

// A horizontal carousel of the owner's buttons along the bottom of the
// screen: the item nearest the centre is selected and drawn full size, the
// others shrink with their distance and fade, their labels kept at full
// colour. Drag, fling or click an item to bring it to the centre; at rest
// the nearest item is snapped exactly there. Owners poll the selected and
// settled items and whether the selection changed after each ProcessInput.
class cScrollSelector : public cRoot {
public:
    enum : std::int32_t { kModeCarousel = 3 };

    cScrollSelector();
    ~cScrollSelector() override;
    cScrollSelector(const cScrollSelector&) = delete;
    cScrollSelector& operator=(const cScrollSelector&) = delete;

    // Anything with the application's Width, Height and SoundFactory.
    template <class Application> bool Create(const Application& app, std::int32_t mode)
    {
        return Create(app.Width(), app.Height(), app.SoundFactory(), mode);
    }
    virtual bool Create(std::uint32_t screenWidth, std::uint32_t screenHeight, cSoundFactory* sounds,
                        std::int32_t mode);
    virtual bool ProcessInput(const UIInputEvent* events, int count);
    virtual bool Render();
    virtual bool Release();
    virtual bool OnNotify(std::uint32_t) { return true; }
    virtual bool Reset() { return true; }

    bool InitSound(std::int32_t ignored = 0);
    bool AddItem(cButton* button);
    bool Select(std::int32_t index);
    // Forgets every item (the owner keeps them, their labels dimming again
    // when disabled) and the selection.
    void Clear();

    // Owners read these after ProcessInput: the item at the centre (-1
    // without items), the one a click or fling travels to, the one last at
    // rest, and whether a release left another item selected.
    std::int32_t GetSelected() const { return m_selected; }
    std::int32_t GetTarget() const { return m_target; }
    std::int32_t GetSettled() const { return m_settled; }
    bool IsChanged() const { return m_changed; }
    // The scales items shrink between; all owners narrow the shrink to 0.9
    // after Create.
    void SetMinScale(float scale) { m_minScale = scale; }
    void SetMaxScale(float scale) { m_maxScale = scale; }
    float GetMinScale() const { return m_minScale; }
    float GetMaxScale() const { return m_maxScale; }
    // The room between neighbouring items.
    void SetGap(float gap) { m_gap = gap; }
    float GetGap() const { return m_gap; }

    bool SetEnable(bool enable)
    {
        m_enabled = enable;
        return true;
    }
    bool IsEnable() const { return m_enabled; }
    bool SetVisible(bool show)
    {
        m_visible = show;
        return true;
    }
    bool IsVisible() const { return m_visible; }
    bool IsPressed() const { return m_pressed; }
    bool IsSnapping() const { return m_snapping; }
    const std::vector<cButton*>& Items() const { return m_items; }
    const cSound* GetMoveSound() const { return m_moveSound.get(); }

private:
    void HandleMouse(const UIInputEvent* events, int count);
    void HandleRelease(std::int32_t x, std::int32_t y);
    void Scroll(float dx, bool forced);
    void SnapStep();
    void FinishSnap();
    void Rescale();
    // Places the row around the selected item: its centre kept, its bottom
    // on the screen's bottom edge, the others edge to edge beside it.
    void LayOutAround(float centreX);
    float Centre(std::size_t index) const;
    std::int32_t ItemAt(std::int32_t x, std::int32_t y) const;

    std::int32_t m_selected = -1;
    std::int32_t m_target = 0;
    std::int32_t m_settled = 0;
    bool m_changed = false;
    float m_minScale = 0.25f;
    float m_maxScale = 1.0f;
    float m_gap = 0.0f;
    std::uint32_t m_width = 0, m_height = 0;
    cSoundFactory* m_sounds = nullptr;
    std::int32_t m_mode = 0;
    std::int32_t m_indexAtPress = 0;
    std::int32_t m_dragThreshold = 10;
    std::int32_t m_lastX = 0, m_lastY = 0;
    std::int32_t m_pressX = 0, m_pressY = 0;
    std::uint32_t m_lastFrameTime = 0;
    std::int32_t m_frameDelta = 0;
    std::uint32_t m_pressTime = 0;
    std::int32_t m_flingWindow = 400;
    std::int32_t m_pressedItem = -1;
    std::vector<cButton*> m_items;
    bool m_pressed = false;
    bool m_snapping = false;
    bool m_snapMode = false;
    bool m_travelRight = false;
    bool m_nudging = false;
    bool m_enabled = true;
    bool m_visible = true;
    std::unique_ptr<cSound> m_moveSound;
};

} // namespace Lumra
