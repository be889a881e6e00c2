#pragma once

#include "ui/ImageBox.h"
#include "ui/ResizingBox.h"
#include "ui/StaticText.h"

#include <cstdint>
#include <string>

namespace Lumra {

class cRenderer;

// What the deck view shows beside its slots: the deck's cost plate, its
// attribute icon and the deck information tag. Built hidden.
class cPetDeckPanel {
public:
    bool Build(cRenderer* renderer, const std::string& font);
    // Over the list whose top is `listTop`, on a screen `width` wide from x.
    void Place(std::int32_t x, std::int32_t listTop, std::int32_t width);
    void Release();

    // The plate, the icon and the tag shown or hidden together.
    void Show(bool shown);
    // The icon and the tag; the cost plate comes later in the view's order.
    bool FeedIconAndTag(const UIInputEvent* events, int count)
    {
        return m_attributeIcon.ProcessInput(events, count) && m_deckInfoBox.ProcessInput(events, count);
    }
    bool FeedCost(const UIInputEvent* events, int count) { return m_costText.ProcessInput(events, count); }
    bool Render() { return m_costText.Render() && m_attributeIcon.Render() && m_deckInfoBox.Render(); }
    // The cost plate the view writes the deck's cost on.
    cStaticText& Cost() { return m_costText; }
    const cStaticText& Cost() const { return m_costText; }
    const cResizingBox& InfoTag() const { return m_deckInfoBox; }

private:
    cStaticText m_costText;
    cImageBox m_attributeIcon;
    cResizingBox m_deckInfoBox;
};

} // namespace Lumra
