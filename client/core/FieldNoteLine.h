#pragma once

#include "client/core/FieldNote.h"

#include "ui/StaticText.h"
#include "ui/UIShader.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace Lumra {

class cRenderer;

// A window's note on a line of its own, for a window with no title line to
// write it over: the field's note in light ink on a dark plate of its own,
// shown while the note stands.
class cFieldNoteLine {
public:
    explicit cFieldNoteLine(bool names) : m_note(names) {}

    bool Create(cRenderer* renderer, const std::string& font, std::int32_t size, std::uint32_t width);
    // The plate's top left corner, on the logical screen.
    void SetPosition(std::int32_t x, std::int32_t y);
    void SetDepth(std::int32_t depth);
    // After the window's fields took the frame's input.
    bool Update(std::initializer_list<const cEditControl*> fields);
    // The window opens anew: no note stands.
    void Hide();
    bool Render();
    bool Release();

    const cFieldNote& Note() const { return m_note; }
    const cStaticText& Label() const { return m_label; }
    std::uint32_t GetHeight() const { return m_plate.GetHeight(); }

private:
    cFieldNote m_note;
    cUIBoxWithShader m_plate;
    cStaticText m_label;
};

} // namespace Lumra
