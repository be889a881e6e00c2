#pragma once

#include "client/core/Dialog.h"
#include "client/core/PacketReceiver.h"
#include "client/core/ReceiverScope.h"
#include "framework/Root.h"
#include "gamedata/CultivationRecords.h"
#include "gamedata/ItemRecords.h"
#include "gamedata/OnDemandRecords.h"
#include "ui/AnimatedImageBox.h"
#include "ui/StaticText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cClientHost;
class cButton;
class cPuppetQuadLayer;
class cRenderer;
class cStdPacket;
template <typename T> class cLoadingBox;

// Finished when the server says so or when the growth time has run out
// (compared with a small tolerance); the town's balloon counts the same way.
bool IsCultivationFinished(const CultivationState& record, const CultivationInfo& row, std::uint32_t now);

// The floating text keys: pops up small, swells, settles, holds, then drifts
// up and fades.
const std::vector<AnimatedTextKey>& PopTextKeys();

// The time left as the progress label shows it: minutes (the hours dropped)
// and seconds.
std::u16string CultivationTimeText(std::uint32_t remainingMs);

// One herb cultivation panel: the herb growing through its stages with the
// time left on its bar, harvested or finished early by a click (request 164),
// and an upgrade button raising the yield (request 166).
class cCultivationDlg : public cRoot, public cDialog {
public:
    enum : std::int32_t { kModeIdle = 0, kModeUpgrade = 1, kModeHarvest = 2 };

    cCultivationDlg();
    ~cCultivationDlg() override;
    cCultivationDlg(const cCultivationDlg&) = delete;
    cCultivationDlg& operator=(const cCultivationDlg&) = delete;

    // `unused` is kept for the callers' shape.
    bool Init(cClientHost* app, cRenderer* renderer, std::uint32_t userCultivationId,
              const std::vector<CultivationResource>& stages, const char16_t* unused, const std::u16string& barImage,
              const std::string& fontFile);
    // Shown and taking clicks (as it is once built).
    bool Open() override;
    using cDialog::Update;
    bool Update(const UIInputEvent* events, int count) override;
    bool Render() override;
    bool Closed() const override { return !m_shown; }
    // Hidden and idle.
    void Close() override;
    virtual bool SetPosition(std::int32_t x, std::int32_t y);
    virtual std::int32_t GetX() const { return m_x; }
    virtual std::int32_t GetY() const { return m_y; }
    virtual std::uint32_t GetWidth() const;
    virtual std::uint32_t GetHeight() const;
    bool SetMode(std::int32_t mode);
    // Restores the receiver pair when a request is still out.
    bool Release() override;

    static void Receive(cStdPacket& packet, void* user);

    std::int32_t GetMode() const { return m_mode; }
    bool IsWaiting() const { return m_waiting; }
    std::uint32_t GetErrorCode() const { return m_errorCode; }
    bool IsFinishedShown() const { return m_finishedShown; }
    const CultivationState& Record() const { return m_record; }
    const CultivationInfo& Row() const { return m_row; }
    std::int32_t ShownStage() const { return m_shownStage; }
    cLoadingBox<cButton>& HerbButton() { return *m_herb; }
    cButton& UpgradeButton() { return *m_upgrade; }
    cAnimatedImageBox& PopText() { return m_popText; }
    const cAnimatedImageBox& PopText() const { return m_popText; }
    const std::u16string& TimeLabel() const { return m_timeLabel; }
    void SetSounds(const char16_t* herbSound, const char16_t* upgradeSound);

private:
    void RefreshProgress();
    bool HandleIdle();
    bool HandleReply();
    void Harvest();
    void OnHarvestReply(cStdPacket& packet);
    // The herb grows again from `clock`, shown afresh.
    void RestartGrowth(std::uint32_t clock);
    void OnUpgradeReply(cStdPacket& packet);
    void RestoreReceiver();
    void ShowUpgradeButton();
    std::uint32_t Yield() const;

    cClientHost* m_app = nullptr;
    cRenderer* m_renderer = nullptr;
    std::int32_t m_mode = kModeIdle;
    // Anchors the floating text just above the herb's picture, moved in so
    // that all of it, at its widest, stays on the screen.
    void PlacePopText(std::u16string_view text);
    // Sets a floating text off, on one line where one holds it, its font
    // stepped down until all of it, at its widest, stays clear of the next
    // plot.
    void StartPopText(std::u16string_view text, std::uint32_t colour, std::uint32_t startDelay);

    bool m_waiting = false;
    bool m_replied = false;
    std::uint32_t m_errorCode = 0;
    std::uint32_t m_harvested = 0; // what the last harvest put in the bag
    CultivationInfo m_row;
    CultivationState m_record;
    bool m_finishedShown = false;
    cAnimatedImageBox m_popText;
    // Measures a floating text in its font, to keep it on the screen.
    cStaticText m_popMeasure;
    std::u16string m_popShown;
    std::unique_ptr<cPuppetQuadLayer> m_popLayer;
    std::int32_t m_x = 0, m_y = 0;
    std::vector<CultivationResource> m_stages;
    std::unique_ptr<cLoadingBox<cButton>> m_herb;
    std::unique_ptr<cButton> m_upgrade;
    std::int32_t m_baseFrame = 0;
    std::int32_t m_shownStage = -1;
    std::uint32_t m_userCultivationId = 0;
    std::u16string m_timeLabel;
    cReceiverScope m_replies{&cCultivationDlg::Receive, this};
    bool m_holdsReceiver = false;
    bool m_shown = true;
};

} // namespace Lumra
