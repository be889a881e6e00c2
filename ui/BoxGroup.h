#pragma once

#include "framework/Root.h"

namespace Lumra {

// Boxes moved and shown together that are not a box themselves: the group
// keeps only whether it shows and whether it takes input.
class cBoxGroup : public cRoot {
public:
    virtual bool SetVisible(bool show)
    {
        m_visible = show;
        return true;
    }
    virtual bool IsVisible() const { return m_visible; }
    virtual bool SetEnable(bool enable)
    {
        m_enabled = enable;
        return true;
    }
    virtual bool IsEnable() const { return m_enabled; }

protected:
    bool m_visible = true;
    bool m_enabled = true;
};

} // namespace Lumra
