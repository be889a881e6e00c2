// The region and stage lists: they slide in from the right edge, and when
// they hold more buttons than fit between their top and the main bar they
// show a window of them that the mouse wheel moves a button at a time.

#include "client/adventure/AdventureMode.h"

#include "client/adventure/AdventureShared.h"
#include "framework/GameClock.h"
#include "platform/InputEvents.h"
#include "sound/Sound.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenBox.h"

#include <algorithm>
#include <cmath>

namespace Lumra {

using namespace Adventure;

namespace {

constexpr std::int32_t kAdventureListGap = 6;
constexpr std::uint32_t kAdventureSlideMs = 300;
constexpr std::int32_t kRegionListWidth = 290;
constexpr std::int32_t kStageListWidth = 270;

std::int32_t AdventureListBottom()
{
    const auto H = std::int32_t(LogicalScreenSize().height);
    const cButtonBar* bar = Manager().ButtonBar();
    return H - (bar != nullptr ? std::int32_t(bar->GetHeight()) : 0);
}

// How many buttons from `first` stand wholly between top and bottom; at
// least one, so a list taller than its room still shows its first button.
std::size_t AdventureListFits(const std::vector<std::unique_ptr<cButton>>& buttons, std::size_t first, std::int32_t top,
                              std::int32_t bottom)
{
    std::size_t shown = 0;
    std::int32_t y = top;
    for (std::size_t i = first; i < buttons.size(); ++i) {
        const auto h = std::int32_t(buttons[i]->GetHeight());
        if (shown != 0 && y + h > bottom) {
            break;
        }
        ++shown;
        y += h + kAdventureListGap;
    }
    return shown;
}

} // namespace

void cAdventureMode::LayoutList(std::vector<std::unique_ptr<cButton>>& buttons, ListView& view, std::int32_t offset)
{
    const auto W = std::int32_t(LogicalScreenSize().width);
    view.width = &buttons == &m_stageButtons ? kStageListWidth : kRegionListWidth;
    view.bottom = AdventureListBottom();
    // The window never starts past the point where the last button reaches the foot.
    std::size_t last = buttons.empty() ? 0 : buttons.size() - 1;
    while (last > 0 && AdventureListFits(buttons, last - 1, view.top, view.bottom) == buttons.size() - (last - 1)) {
        --last;
    }
    const std::size_t first = std::min(view.first, last);
    view.first = first;
    const std::size_t shown = AdventureListFits(buttons, first, view.top, view.bottom);
    std::int32_t y = view.top;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        cButton& button = *buttons[i];
        const bool inside = i >= first && i < first + shown;
        if (!inside) {
            // Off the screen's edge, where no click reaches it.
            button.SetPosition(W, button.GetY());
            continue;
        }
        button.SetPosition(W - std::int32_t(button.GetWidth()) + offset, y);
        y += std::int32_t(button.GetHeight()) + kAdventureListGap;
    }
}

bool cAdventureMode::ScrollListByWheel(std::vector<std::unique_ptr<cButton>>& buttons, ListView& view)
{
    cGameStateManager& manager = Manager();
    const UIInputEvent* events = manager.FrameEvents();
    const int count = manager.FrameEventCount();
    if (events == nullptr || buttons.empty()) {
        return false;
    }
    const auto W = std::int32_t(LogicalScreenSize().width);
    std::int32_t notches = 0;
    for (int i = 0; i < count; ++i) {
        const UIInputEvent& event = events[i];
        if (event.wheel != 0 && event.x >= W - view.width && event.y >= view.top && event.y < view.bottom) {
            notches += event.wheel;
        }
    }
    if (notches == 0) {
        return false;
    }
    // A notch away from the player brings the start of the list back.
    const std::size_t before = view.first;
    const std::int64_t wanted = std::int64_t(view.first) - notches;
    view.first = std::size_t(std::clamp<std::int64_t>(wanted, 0, std::int64_t(buttons.size()) - 1));
    LayoutList(buttons, view, 0);
    if (&buttons == m_slideList) {
        // A turn during the slide lands the list where the slide would.
        m_sliding = false;
    }
    return view.first != before;
}

void cAdventureMode::PrepareSlide(std::vector<std::unique_ptr<cButton>>* list)
{
    m_slideList = list;
    m_sliding = true;
    m_slideStart = 0;
    if (list == nullptr) {
        return;
    }
    ListView& view = list == &m_stageButtons ? m_stageList : m_regionList;
    LayoutList(*list, view, 0);
    for (auto& button : *list) {
        if (button->GetX() < std::int32_t(LogicalScreenSize().width)) {
            const auto width = float(button->GetWidth());
            button->SetPosition(button->GetX() + std::int32_t(std::floor(1.5f * width + 0.5f)), button->GetY());
        }
    }
}

void cAdventureMode::AdvanceSlide()
{
    if (!m_sliding || m_slideList == nullptr) {
        return;
    }
    // 300 ms from the first frame the list is updated in, not from its build.
    const std::uint32_t now = timeGetTime();
    if (m_slideStart == 0) {
        m_slideStart = now;
    }
    const float t = std::min(1.0f, float(now - m_slideStart) / float(kAdventureSlideMs));
    ListView& view = m_slideList == &m_stageButtons ? m_stageList : m_regionList;
    const auto W = std::int32_t(LogicalScreenSize().width);
    LayoutList(*m_slideList, view, 0);
    for (auto& button : *m_slideList) {
        if (button->GetX() >= W) {
            continue;
        }
        const auto width = float(button->GetWidth());
        const auto offset = std::int32_t(std::floor(1.5f * width - 1.5f * width * t + 0.5f));
        button->SetPosition(button->GetX() + offset, button->GetY());
    }
    if (1.0f - t < 0.00001f) {
        m_sliding = false;
        if (m_slideSound != nullptr) {
            m_slideSound->Play();
        }
    }
}

} // namespace Lumra
