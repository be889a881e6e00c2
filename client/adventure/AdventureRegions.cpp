// The first level of the adventure screen: the regions of the current
// adventure type, switching the type, leaving the map, and a region's tiles.
#include "client/adventure/AdventureMode.h"

#include "client/core/ScreenKit.h"
#include "client/adventure/AdventureShared.h"
#include "ui/PuppetQuadLayer.h"
#include "client/core/QuickDialog.h"
#include "client/pets/PetSelectView.h"
#include "framework/FileUtil.h"
#include "framework/GameClock.h"
#include "framework/LoadFailure.h"
#include "framework/StdPacket.h"
#include "framework/Text.h"
#include "gamedata/PacketIds.h"
#include "gamedata/WorldRecords.h"
#include "gamedata/messages/WorldMessages.h"
#include "sound/Sound.h"
#include "ui/ButtonBar.h"
#include "ui/EmptyNotice.h"
#include "ui/ScreenBox.h"
#include "ui/TextFit.h"
#include "ui/UIManager.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <iterator>

namespace Lumra {

using namespace Adventure;

namespace {

constexpr std::uint32_t kRegionTimeColour = 0xFFFECA2Eu;
// Kept free at both ends of a region's name: a button 240 wide leaves 240 - 2 * 20 = 200 for the
// letters.
constexpr std::int32_t kRegionNameMargin = 20;
// The dark wood of the bar's plates; solid, as the box lends its alpha to the letters.
constexpr std::uint32_t kRegionNoticePlate = 0xFF5A3D2Bu;

} // namespace

void cAdventureMode::RequestRegions()
{
    cStdPacket packet(kPacketLoadLocalListReq);
    Send(packet);
    m_mode = kModeRegionRequest;
}

// The stage buttons go and the bar comes back before the reply is judged, so a refused reply
// leaves the player with a usable bar. An answer that cannot be read keeps the earlier times and
// their clock and only sets m_error.
void cAdventureMode::ReadRegions(cStdPacket& packet)
{
    m_stageButtons.clear();
    Manager().SetButtonBarInput(true);
    Manager().SetButtonBarVisible(true);
    if (!ReplySucceeded(packet)) {
        return;
    }
    Msg::LoadLocalListAns answer;
    if (answer.Read(packet)) {
        m_regionTimes.clear();
        for (const RegionTimeInfo& r : answer.regions) {
            m_regionTimes.push_back({r.region_id, std::int32_t(r.remaining_ms)});
        }
        // The remaining times count from this moment; RegionSecondsLeft subtracts what has passed
        // since, so times and clock must be replaced together.
        m_regionClock = timeGetTime();
        m_error = 0;
    } else {
        m_error = 13;
    }
    m_waiting = false;
}

// The index counts in m_regionTimes, not in m_regionButtons. Zero comes back for a bad index, for
// a region without a time and for one that has run out, so a caller that must tell these apart
// looks at ms itself. With 90500 ms received and 30000 ms passed, the result is 60.
std::uint32_t cAdventureMode::RegionSecondsLeft(std::size_t index) const
{
    if (index >= m_regionTimes.size() || m_regionTimes[index].ms == 0) {
        return 0;
    }
    const std::uint32_t ms = std::uint32_t(m_regionTimes[index].ms);
    // Unsigned subtraction stays right when the 32-bit clock wraps: from 0xFFFFFF00 to 0x00000100
    // gives 512.
    const std::uint32_t elapsed = timeGetTime() - m_regionClock;
    // Without the comparison, a time already past would wrap round to a huge remainder.
    return elapsed <= ms ? (ms - elapsed) / 1000 : 0;
}

std::u16string cAdventureMode::RegionTimeText(std::uint32_t secondsLeft)
{
    if (secondsLeft == 0) {
        return TextOf(kTextTimeOver);
    }
    // A started minute counts whole, and carries: 11 h 59 min 30 s is 12 h 0 min.
    const std::uint32_t started = secondsLeft / 60 + (secondsLeft % 60 != 0 ? 1 : 0);
    // 1440 minutes make a day. 90061 seconds are 1502 started minutes: 1 day, then 62 minutes
    // left, so 1 hour and 2 minutes. 60 divides 1440, so the minutes can be taken straight from
    // the total.
    const std::uint32_t days = started / 1440, hours = (started % 1440) / 60, minutes = started % 60;
    std::u16string line;
    FormatText(line, TextOf(kTextTimeLeft), std::int32_t(days), std::int32_t(hours), std::int32_t(minutes));
    return line;
}

// Makes one button for each received region whose id lies in the current type's range. It needs
// m_types, m_typeIndex and the times from ReadRegions. A bad type index or a button that cannot be
// created ends it with false, before the bar and the slide are set up.
bool cAdventureMode::BuildRegionList()
{
    m_regionButtons.clear();
    m_regionRecords.clear();
    m_regionTitle.SetVisible(true);
    m_regionTitle.SetEnable(true);
    const std::uint32_t language = Game().m_languageId;
    const std::int32_t fontSize = language == 1 || language == 3 ? 22 : 18;
    const std::string font = UiFontFile();
    if (m_typeIndex < 0 || m_typeIndex >= std::int32_t(m_types.size())) {
        return false;
    }
    const AdventureTypeInfo& type = m_types[std::size_t(m_typeIndex)];
    m_regionList.top = m_regionTitle.GetY() + std::int32_t(m_regionTitle.GetHeight()) + 18;
    m_regionList.first = 0;
    for (std::size_t i = 0; i < m_regionTimes.size(); ++i) {
        const std::uint16_t id = m_regionTimes[i].region_id;
        // Both boundaries belong to the type: with 10 to 19, regions 10 and 19 are listed and 20
        // is not.
        if (id < type.lower_boundary || id > type.upper_boundary) {
            continue;
        }
        auto button = std::make_unique<cButton>();
        if (!button->Create(m_renderer, 1, 1)) {
            return false;
        }
        std::u16string picture, name;
        Game().GetRegionButtonName(id, picture);
        Game().GetRegionAdvName(id, name);
        button->AddImageFile(picture);
        button->SetSound(kControlClicked, kSoundSelect, Manager().Sounds());
        // Without the font the button merely lacks its name; it is still listed and can be
        // clicked.
        if (button->LoadFont(font, fontSize)) {
            button->SetTextStyle(kTextShadow);
            button->SetOutlineColor(0x80FFFFFFu);
            // A long name steps down to keep clear of the button's border.
            FitTextToPlate(*button, name, fontSize, std::int32_t(button->GetWidth()) - 2 * kRegionNameMargin,
                           std::int32_t(button->GetHeight()), kMinLabelFontSize, 1);
            // Measured after the fitting, because the centring needs the width at the final size:
            // a name 120 wide on a button 200 wide starts at 40.
            const std::int32_t width = button->MeasureText(name);
            button->DrawTextW((std::int32_t(button->GetWidth()) - width) / 2,
                              (std::int32_t(button->GetHeight()) - button->GetLineHeight()) / 2, name, 0xFF000000u,
                              true, true);
        }
        // A zero here means no time line at all, whereas a time that has run out shows the
        // time-over text. The line is drawn once, with the time left at building; UpdateRegionList
        // does not redraw it.
        if (m_regionTimes[i].ms != 0) {
            const std::u16string line = RegionTimeText(RegionSecondsLeft(i));
            button->SetFontSize(10);
            // Centred in the dark band of the button's foot, clear of its frame.
            const std::int32_t band = std::int32_t(button->GetHeight()) - kRegionFootBottom - kRegionFootBand;
            button->DrawTextW(24, band + (kRegionFootBand - button->GetLineHeight()) / 2, line, kRegionTimeColour,
                              false, true);
        }
        // Regions of other types are skipped, so a button's place differs from its place in
        // m_regionTimes. If only the second received region fits, button 0 stores 1. Both lists
        // must grow together.
        m_regionRecords.push_back(i);
        m_regionButtons.push_back(std::move(button));
    }
    // A type with no region open (a festival out of season) says so.
    m_regionEmpty.reset();
    if (m_regionButtons.empty()) {
        m_regionEmpty =
            MakeEmptyNotice(m_renderer, font, std::int32_t(m_regionTitle.GetWidth()), TextOf(kTextNoRegions));
        if (m_regionEmpty != nullptr) {
            m_regionEmpty->SetPosition(m_regionTitle.GetX(), m_regionList.top);
            // Light text would fade into the light sky: it stands on a dark plate.
            m_regionEmpty->SetTextOnly(false);
            m_regionEmpty->SetColor(kRegionNoticePlate);
        }
    }
    cPlayer& player = ClientPlayer();
    if (player.ShowAssistant(true)) {
        // A portrait first made here has no place yet.
        player.PlaceAssistantAtHome(std::int32_t(Manager().GetQuickBarHeight()));
        player.SetAssistantLine(TextOf(kTextRegionLine));
    }
    // Fills the title and the type buttons before the bar switches to their group. Its result is
    // not checked, so a bar button that fails does not stop the list.
    SetAdventureType(m_typeIndex, kGroupRegions);
    Manager().SwitchBarGroup(kGroupRegions);
    // Comes after the list is complete; UpdateRegionList then advances the slide frame by frame.
    PrepareSlide(&m_regionButtons);
    return true;
}

// Makes a type current, redraws the banner and gives the bar buttons of `group` to the other types
// in table order. With four types and index 1, keys 0, 1 and 2 lead to types 0, 2 and 3. A bad
// index changes nothing; without a bar only the banner is updated.
bool cAdventureMode::SetAdventureType(std::int32_t index, std::int32_t group)
{
    if (index < 0 || index >= std::int32_t(m_types.size())) {
        return false;
    }
    m_typeIndex = index;
    const AdventureTypeInfo& type = m_types[std::size_t(index)];
    // The banner's frames follow the order of m_types, so the two must be kept in step.
    m_regionTitle.SetImageFrame(index, true);
    // The table's text ids arrive already replaced by their texts.
    const std::u16string& title = type.title_name;
    // The same banner serves all types; without erasing, the new title would be drawn over the old
    // one.
    m_regionTitle.EraseText();
    // A long title shrinks to fit the banner rather than being cut.
    const std::int32_t room = std::int32_t(m_regionTitle.GetWidth()) - 32;
    // A title too wide even at 14 keeps that size and is still centred.
    for (std::int32_t size = 22; size >= 14; --size) {
        m_regionTitle.SetFontSize(size);
        if (m_regionTitle.MeasureText(title) <= room) {
            break;
        }
    }
    const std::int32_t width = m_regionTitle.MeasureText(title);
    m_regionTitle.DrawTextW((std::int32_t(m_regionTitle.GetWidth()) - width) / 2,
                            (std::int32_t(m_regionTitle.GetHeight()) - m_regionTitle.GetLineHeight()) / 2, title,
                            0xFFFFFFFFu, true, true);
    cButtonBar* bar = Manager().ButtonBar();
    if (bar == nullptr) {
        return true;
    }
    // The old buttons go first, so that with fewer types no stale button remains on keys 0 to 2.
    for (std::int32_t key = 0; key < 3; ++key) {
        bar->RemoveButton(group, key);
    }
    m_typeButtons.clear();
    const std::string font = UiFontFile();
    const auto size = std::int32_t(Manager().GetUiFontSize());
    for (std::size_t t = 0; t < m_types.size() && m_typeButtons.size() < 3; ++t) {
        if (std::int32_t(t) == index) {
            continue;
        }
        // The key is the entry's future place in m_typeButtons, which is how CheckTypeButtons gets
        // from a clicked key to its type. The entry is added only once the button is complete.
        const auto key = std::int32_t(m_typeButtons.size());
        const std::u16string& text = m_types[t].btn_name;
        if (!bar->AddButton(group, key, m_types[t].buttonbar_name, font, size, 64, 64) ||
            !bar->SetButtonTextOutline(group, key, 0xFF000000u) ||
            !bar->SetButtonText(group, key, text, 0.5f, 0.794f, 0xFFFFFFFFu)) {
            return false;
        }
        bar->SetButtonSound(group, key, kSoundSelect, Manager().Sounds());
        m_typeButtons.push_back(std::int32_t(t));
    }
    return true;
}

// Finds the type whose range holds m_region, both ends included. The first match wins, and `index`
// stays untouched when there is none.
bool cAdventureMode::FindAdventureType(std::int32_t& index) const
{
    for (std::size_t t = 0; t < m_types.size(); ++t) {
        if (m_region >= m_types[t].lower_boundary && m_region <= m_types[t].upper_boundary) {
            index = std::int32_t(t);
            return true;
        }
    }
    return false;
}

bool cAdventureMode::CheckTypeButtons()
{
    cGameStateManager& manager = Manager();
    cButtonBar* bar = manager.ButtonBar();
    if (bar == nullptr) {
        return true;
    }
    const std::int32_t group = bar->GetCurrentGroup();
    for (std::size_t key = 0; key < m_typeButtons.size() && key < 3; ++key) {
        if (manager.IsBarButtonClicked(group, std::int32_t(key))) {
            // This call refills m_typeButtons, the list being walked, so the loop must end after
            // it. The new type is set before Enter opens the screen again.
            SetAdventureType(m_typeButtons[key], group);
            LeaveExploration(false);
            Enter();
            return true;
        }
    }
    return true;
}

// One frame of the region list. Leaving goes before a region's click, and a region's click before
// the type buttons; the first one found ends the frame.
bool cAdventureMode::UpdateRegionList()
{
    cGameStateManager& manager = Manager();
    AdvanceSlide();
    ScrollListByWheel(m_regionButtons, m_regionList);
    if (manager.IsBarButtonClicked(kGroupRegions, kKeyLeave)) {
        manager.GoBackOr(kStateTown);
        // Set ahead of LeaveExploration, so the flag already stands while that call runs.
        m_leaveToTown = true;
        LeaveExploration(false);
        return true;
    }
    for (std::size_t i = 0; i < m_regionButtons.size(); ++i) {
        if (m_regionButtons[i]->GetState() == kControlClicked && i < m_regionRecords.size()) {
            // Goes through m_regionRecords, as the button's own place is not the region's place in
            // m_regionTimes.
            m_region = m_regionTimes[m_regionRecords[i]].region_id;
            return SelectRegion(m_region, false);
        }
    }
    return CheckTypeButtons();
}

// Starts afresh in a region. With `keep` the stage list is not requested, but the run is reset and
// the tiles are loaded all the same. A failed tile load does not stop the request.
bool cAdventureMode::SelectRegion(std::uint32_t regionId, bool keep)
{
    ResetRun();
    // Set after ResetRun, so the chosen region stands whatever the reset clears.
    m_region = regionId;
    LoadRegionTiles(regionId);
    m_stepPanel.SetVisible(false);
    ClientPlayer().SetAdventureState({});
    if (!keep) {
        RequestStages();
    }
    return true;
}

// Reads the region's XML file and collects the normal and focus picture of each tile in file
// order. The old tiles are dropped first, so a failure leaves the list empty and not filled with
// another region's pictures.
bool cAdventureMode::LoadRegionTiles(std::uint32_t regionId)
{
    m_tileImages.clear();
    RegionInfo region;
    if (!Game().GetRegionInfo(std::uint16_t(regionId), region)) {
        return false;
    }
    std::unique_ptr<char[]> bytes;
    std::size_t length = 0;
    if (!LoadFileToMemory(region.adv_info_filename, bytes, &length, kMaxTextFileBytes)) {
        ReportLoadFailure(u"cAdventureMode::LoadRegionTiles", region.adv_info_filename,
                          u"the file is missing or cannot be read");
        return false;
    }
    pugi::xml_document document;
    // Whatever the parser could read is used.
    document.load_buffer(bytes.get(), length);
    std::u16string folder;
    const std::u16string& file = region.adv_info_filename;
    // The pictures are named relative to the XML file. From "maps\one.xml" the folder becomes
    // "maps\", separator included; a bare file name leaves it empty.
    std::size_t cut = file.rfind(u'\\');
    if (cut == std::u16string::npos) {
        cut = file.rfind(u'/');
    }
    if (cut != std::u16string::npos) {
        folder = file.substr(0, cut + 1);
    }
    // A document without a Region element gives no rounds here, and the method still returns true
    // with an empty list.
    for (pugi::xml_node info : document.child("Region").children("Information")) {
        RegionTileImages tile;
        // A missing attribute reads as an empty string, so the path is then the folder alone; the
        // tile is still added and the later ones keep their places.
        tile.normal = folder + FromUtf8(info.attribute("normal_img").as_string());
        tile.focus = folder + FromUtf8(info.attribute("focus_img").as_string());
        m_tileImages.push_back(std::move(tile));
    }
    return true;
}

} // namespace Lumra
