#pragma once

#include "framework/Root.h"
#include "ui/ImageBox.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {

class cAlarmButton;
class cSoundFactory;

// Edges a button bar docks to.
enum eDockEdge : std::int32_t {
    kDockLeft = 0,
    kDockTop = 1,
    kDockRight = 2,
    kDockBottom = 3,
};

// A bar docked to one edge of the screen holding alarm buttons in numbered
// groups; a (group, key) pair names one button, the key being its place
// along the bar. One group shows at a time: switching groups slides the
// old group out and the new one in, with every button of both disabled
// until the slide ends (inside ProcessInput).
class cButtonBar : public cRoot {
public:
    struct Entry {
        cAlarmButton* button = nullptr; // owned
        std::int32_t group = 0;
        std::int32_t key = 0;
        bool defaultEnable = true;
        bool rememberedEnable = false;
        std::int32_t labelSize = 0; // the size a label starts from before it is fitted to its plate
    };

    cButtonBar();
    ~cButtonBar() override;
    cButtonBar(const cButtonBar&) = delete;
    cButtonBar& operator=(const cButtonBar&) = delete;

    virtual bool Create(cRenderer* renderer, std::int32_t dockEdge);
    virtual bool ProcessInput(const UIInputEvent* events, int count);
    virtual bool Render();
    virtual bool Release();
    // The background only.
    virtual bool Draw();
    virtual bool SetPosition(std::int32_t x, std::int32_t y);
    virtual std::int32_t GetX() const { return m_x; }
    virtual std::int32_t GetY() const { return m_y; }
    virtual std::uint32_t GetWidth() const { return m_background.GetWidth(); }
    virtual std::uint32_t GetHeight() const { return m_background.GetHeight(); }

    // fontName empty: the button gets no label font. Char scales in 1/64.
    bool AddButton(std::int32_t group, std::int32_t key, std::u16string_view imageFile, const std::string& fontName,
                   std::int32_t fontSize, std::int32_t charWidthScale, std::int32_t charHeightScale);
    void RemoveButton(std::int32_t group, std::int32_t key);
    void RemoveAllButtons();
    // The text block centred on (width x relX, height x relY) of the button,
    // drawn over what its label shows.
    bool SetButtonText(std::int32_t group, std::int32_t key, std::u16string_view text, float relX, float relY,
                       std::uint32_t argb);
    // The sound of pressing the button.
    bool SetButtonSound(std::int32_t group, std::int32_t key, std::u16string_view soundFile, cSoundFactory* factory);
    // The labels drawn from now on are edged all round in `argb`.
    bool SetButtonTextOutline(std::int32_t group, std::int32_t key, std::uint32_t argb);
    // Takes effect when a slide to the group ends.
    bool SetButtonDefaultEnable(std::int32_t group, std::int32_t key, bool enable);
    bool SetButtonEnable(std::int32_t group, std::int32_t key, bool enable);
    bool SetButtonAlarmText(std::int32_t group, std::int32_t key, const char16_t* text, std::uint32_t argb);
    // Disabling remembers every button's enable; enabling puts back what the
    // last call remembered.
    void EnableGroup(std::int32_t group, bool enable);
    bool IsButton3Enabled(std::int32_t group) const;
    std::int32_t GetButtonCount(std::int32_t group) const;
    // The button's press state; 5 when there is no such button.
    std::int32_t GetButtonState(std::int32_t group, std::int32_t key) const;
    // Spacing between the text lines of buttons added afterwards.
    void SetLineSpacing(std::int32_t pixels) { m_lineSpacing = pixels; }
    std::int32_t GetLineSpacing() const { return m_lineSpacing; }
    // Buttons added afterwards get balloons from the alarm bar layout.
    void SetAlarmStyle(const char* fontName, std::int32_t offsetX, std::int32_t offsetY, std::uint32_t effectArgb);

    void SwitchGroup(std::int32_t group);
    void UpdateLayout();
    void ArrangeButtons();

    cAlarmButton* GetButton(std::int32_t group, std::int32_t key) const;
    const std::vector<Entry>& Entries() const { return m_entries; }
    std::int32_t GetDockEdge() const { return m_dock; }
    std::int32_t GetCurrentGroup() const { return m_currentGroup; }
    std::int32_t GetPreviousGroup() const { return m_previousGroup; }
    bool IsSliding() const { return m_sliding; }
    std::int32_t GetSlideTime() const { return m_slideTime; }

    // The owner loads the background's image and then calls UpdateLayout;
    // the bar keeps the image's thickness.
    cImageBox& Background() { return m_background; }
    const cImageBox& Background() const { return m_background; }
    // The places along the bar the buttons are spread over.
    void SetSlotCount(std::int32_t count) { m_slotCount = count; }
    std::int32_t GetSlotCount() const { return m_slotCount; }
    // Handed to each button's font when it gets one.
    void SetWrapButtonTexts(bool wrap) { m_wrapButtonTexts = wrap; }
    bool IsWrappingButtonTexts() const { return m_wrapButtonTexts; }
    // A disabled bar takes no input; a hidden one draws nothing.
    void SetEnable(bool enable) { m_enabled = enable; }
    bool IsEnable() const { return m_enabled; }
    void SetVisible(bool visible) { m_visible = visible; }
    bool IsVisible() const { return m_visible; }
    // How the bar stands to the dim of the screen's dialog: beneath it with
    // the screen, while the dialog locks the bar (it leaves it no answers);
    // or above it, holding the dialog's answers. Neither, it is drawn over
    // the dim as a part of its own.
    void SetUnderDims(bool on) { m_underDims = on; }
    void SetAnswersOverDims(bool on) { m_answersOverDims = on; }

private:
    Entry* Find(std::int32_t group, std::int32_t key);
    const Entry* Find(std::int32_t group, std::int32_t key) const;
    bool IsHorizontal() const { return m_dock == kDockTop || m_dock == kDockBottom; }
    void SlideStep();
    void ApplyGroupState(bool withDefaults);

    cRenderer* m_renderer = nullptr;
    std::int32_t m_x = 0, m_y = 0;
    std::int32_t m_dock = kDockBottom;
    std::int32_t m_currentGroup = 0, m_previousGroup = 0;
    std::vector<Entry> m_entries;
    std::u16string m_alarmLayout;
    std::int32_t m_alarmWidth = 0, m_alarmHeight = 0;
    std::string m_alarmFont;
    std::int32_t m_alarmFontSize = 12;
    std::int32_t m_alarmOffsetX = 0, m_alarmOffsetY = 0;
    std::int32_t m_alarmTextStyle = 0;
    std::uint32_t m_alarmEffectColor = 0xFF000000u;
    std::int32_t m_lineSpacing = 0;
    std::uint32_t m_slideStart = 0;
    std::int32_t m_slideTime = 300;
    bool m_sliding = false;
    cImageBox m_background;
    std::int32_t m_slotCount = 5;
    bool m_wrapButtonTexts = false;
    bool m_enabled = true;
    bool m_visible = true;
    bool m_underDims = false;
    bool m_answersOverDims = false;
};

} // namespace Lumra
