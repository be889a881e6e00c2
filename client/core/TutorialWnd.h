#pragma once

#include "client/core/DialogState.h"
#include "client/core/HostBinding.h"
#include "framework/Root.h"
#include "gamedata/OnDemandRecords.h"
#include "ui/StaticText.h"
#include "ui/UIShader.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Lumra {

class cClientHost;
class cButtonBar;
class cImageBox;
class cRenderer;
class cResizingBox;

// A tutorial: picture pages with captions over a dimmed screen, paged with
// three buttons (previous, close, next) in a group of the main button bar.
// The player model owns it; screens open one and wait until it is closed.
class cTutorialWnd : public cRoot, public cDialogState, public cHostBinding {
public:
    enum : std::int32_t { kKeyPrevious = 0, kKeyClose = 2, kKeyNext = 4 };
    static constexpr std::int32_t kBarGroup = 20;
    static constexpr std::uint32_t kOverlayColour = 0xA0000000u;

    cTutorialWnd();
    ~cTutorialWnd() override;
    cTutorialWnd(const cTutorialWnd&) = delete;
    cTutorialWnd& operator=(const cTutorialWnd&) = delete;

    // Closed, hidden and idle until a tutorial is started.
    virtual bool Init(cClientHost* app, cRenderer* renderer, std::int32_t barGroup);
    // Opens tutorial `tutorialId` shown and taking input; false leaves it closed.
    bool Start(std::int32_t tutorialId);
    // The tutorial last started, from its first page.
    bool Open() override;
    using cDialog::Update;
    // The bar's buttons page it; the events go to its own boxes.
    bool Update(const UIInputEvent* events, int count) override;
    bool Render() override;
    // Closes the open tutorial as its close button does: the pictures go
    // and the bar's group is the one before.
    void Close() override;
    bool Release() override;

    std::int32_t State() const { return m_state; }
    std::int32_t BarGroup() const { return m_barGroup; }
    std::int32_t SavedBarGroup() const { return m_savedGroup; }
    std::int32_t PageIndex() const { return m_pageIndex; }
    const std::vector<TutorialPage>& Pages() const { return m_pages; }
    const cImageBox* PageImage() const { return m_image.get(); }
    const cResizingBox* Frame() const { return m_frame.get(); }
    const cUIBoxWithShader& Overlay() const { return m_overlay; }
    const cStaticText& Caption() const { return m_caption; }
    cStaticText& Caption() { return m_caption; }

private:
    bool AddBarButtons(cButtonBar& bar);
    bool Begin();
    bool ShowPage(std::int32_t index);
    bool ShowCaption();
    bool UpdateButtons();
    void ApplyEnables(bool immediate);

    std::int32_t m_state = 0;
    std::int32_t m_barGroup = kBarGroup;
    std::int32_t m_savedGroup = 0;
    std::int32_t m_pageIndex = 0;
    std::unique_ptr<cImageBox> m_image;
    std::unique_ptr<cResizingBox> m_frame;
    cUIBoxWithShader m_overlay;
    cStaticText m_caption;
    std::vector<TutorialPage> m_pages;
    std::int32_t m_tutorialId = 0;
};

} // namespace Lumra
