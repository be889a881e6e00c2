#pragma once

#include "ui/Button.h"
#include "ui/ScrollList.h"
#include "ui/UIShader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {

// What a combo box did in the last ProcessInput.
enum eComboResult : std::int32_t {
    kComboNothing = 0,
    kComboOpened = 1,
    kComboChanged = 2, // another item was chosen
    kComboClosed = 3,  // closed without change
};

// A button whose face shows the selected item's text. Clicking it opens a
// list of item buttons in the middle of the screen over a dimmed screen;
// clicking an item selects it and closes the list, a release anywhere
// outside the list closes it unchanged. Owners read GetResult after each
// ProcessInput.
class cComboBox : public cButton {
public:
    cComboBox();
    ~cComboBox() override;

    // The face is 64 x 32 until its image sizes it; the list is listWidth x
    // listHeight until SetItems fits it to the widest item.
    bool Create(cRenderer* renderer, std::uint32_t listWidth, std::uint32_t listHeight) override;
    bool ProcessInput(const UIInputEvent* events, int count) override;
    bool Render() override;
    bool Release() override;
    bool SetPosition(std::int32_t x, std::int32_t y) override;
    bool SetVisible(bool visible) override;
    bool SetEnable(bool enabled) override;

    // Replaces the items (one button of itemImage each, their texts in
    // itemFont at size 19 with a shadow) and leaves the box closed with no
    // selection. False without item image or item font.
    bool SetItems(std::u16string_view faceImage, const std::string& faceFont, std::int32_t faceFontSize,
                  std::uint32_t faceTextColor, std::int32_t faceTextStyle, std::uint32_t faceEffectColor,
                  const std::vector<std::u16string>& items, std::uint32_t listHeight, const char16_t* itemImage,
                  const char* itemFont, std::uint32_t itemTextColor, std::uint32_t itemEffectColor);
    // -1 (or less) selects nothing and clears the face; more than the last
    // item selects the last.
    bool SetSelection(std::int32_t index);
    // Every item button clicks with the common button sound, whatever the
    // state and file given.
    bool SetItemSound(std::int32_t state, std::u16string_view file, cSoundFactory* factory);

    std::int32_t GetSelection() const { return m_selection; }
    std::int32_t GetResult() const { return m_result; }
    bool IsOpen() const { return m_dimming.IsVisible(); }
    // Closes an open list unchanged, as a release beside it does (Escape).
    void CloseList();
    const std::vector<std::u16string>& Items() const { return m_texts; }
    cScrollList& List() { return m_list; }
    cButton* ItemButton(std::size_t index) const
    {
        return index < m_itemButtons.size() ? m_itemButtons[index].get() : nullptr;
    }
    const cUIBoxWithShader& Dimming() const { return m_dimming; }

private:
    void Open();
    void Close();
    void PlaceList();

    std::vector<std::unique_ptr<cButton>> m_itemButtons;
    cScrollList m_list;
    std::vector<std::u16string> m_texts;
    std::int32_t m_selection = -1;
    std::uint32_t m_faceTextColor = 0xFF000000u;
    std::int32_t m_result = kComboNothing;
    cUIBoxWithShader m_dimming;
};

} // namespace Lumra
