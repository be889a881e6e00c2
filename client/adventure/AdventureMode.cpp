/*
 * Drives the adventure screen frame by frame as a state machine on m_mode. Init builds the fixed
 * widgets, Enter either asks for the regions or puts a running stage back on its strip, and
 * LeaveExploration hides it all again until the next Enter. A request goes out through Send, which
 * raises m_waiting; Update then stops short of UpdateMode until OnPacket hands the reply to its
 * reader. A failure is left in m_error for the waiting mode to show. Update and Render work on the
 * same widgets, Update gated by m_shown and Render by m_active.
 */
#include "client/adventure/AdventureMode.h"

#include "client/core/ScreenKit.h"
#include "client/core/UiLook.h"
#include "client/adventure/AdventureShared.h"
#include "client/adventure/BattleFonts.h"
#include "ui/PuppetQuadLayer.h"
#include "client/core/ReadReply.h"
#include "client/core/QuickDialog.h"
#include "client/pets/PetButton.h"
#include "client/pets/PetSelectView.h"
#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "graphics/SkelAnimSkin.h"
#include "gamedata/PacketIds.h"
#include "sound/Sound.h"
#include "sound/SoundCore.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenBox.h"
#include "ui/UIManager.h"

namespace Lumra {

using namespace Adventure;

namespace {

// One row of the table AddBarButtons walks. Group and key together name a button on the bar, text
// is an id that TextOf resolves when the button is made, and image and sound are passed on as they
// stand.
struct BarButton {
    std::int32_t group;
    std::int32_t key;
    std::uint32_t text;
    const char16_t* image;
    const char16_t* sound;
};

// The leave key appears in three groups with its own caption and picture in each, so a key without
// its group does not tell which button is meant.
const BarButton kBarButtons[] = {
    {cAdventureMode::kGroupRegions, cAdventureMode::kKeyLeave, kTextLeave, u"ResourceFiles/Buttons/0_2.lsf",
     kSoundPrev},
    {cAdventureMode::kGroupStages, cAdventureMode::kKeyLeave, kTextCancel, u"ResourceFiles/Buttons/0_6.lsf",
     kSoundPrev},
    {cAdventureMode::kGroupDeck, cAdventureMode::kKeyStart, kTextSetOut, u"ResourceFiles/Buttons/0_5.lsf",
     kSoundSelect},
    {cAdventureMode::kGroupDeck, cAdventureMode::kKeyLeave, kTextBack, u"ResourceFiles/Buttons/0_3.lsf", kSoundPrev},
};

constexpr char16_t kTitleBar[] = u"ResourceFiles/Adventure/titlebar.lsf";
constexpr char16_t kMapLine[] = u"ResourceFiles/Adventure/seek_map_line.lsf";
constexpr char16_t kProgressFill[] = u"ResourceFiles/Adventure/seek_progress_bar_1.lsf";
constexpr char16_t kProgressBack[] = u"ResourceFiles/Adventure/seek_progress_bar_2.lsf";
constexpr char16_t kProgressPlate[] = u"ResourceFiles/Adventure/seek_progress_bar_plate.lsf";
// Paper either side of the bar's widest figures on their plate.
constexpr std::int32_t kProgressPlatePad = 8;
constexpr char16_t kCompass[] = u"ResourceFiles/Adventure/seek_progress_compass.lsf";
constexpr char16_t kStepPanel[] = u"ResourceFiles/Adventure/seek_progress_button_back.lsf";
constexpr char16_t kGiveUpImage[] = u"ResourceFiles/Adventure/seek_progress_button1_3.lsf";
constexpr char16_t kNextImage[] = u"ResourceFiles/Adventure/seek_progress_button1_1.lsf";
constexpr char16_t kNextPressed[] = u"ResourceFiles/Adventure/seek_progress_button1_1_1.lsf";
// The colour bits are not zero, so MakeStepButton gives this caption an outline; the give-up
// button's 0xFF000000 has none set and stays plain.
constexpr std::uint32_t kNextCaption = 0xFFFFF8E6u;

} // namespace

cAdventureMode::cAdventureMode() = default;

// Release is public and runs again here, so each call in it has to stand being made a second time.
cAdventureMode::~cAdventureMode()
{
    Release();
}

// The types are read before the widgets are built, because BuildWidgets adds one title picture per
// type. A false return can leave the setup half done: m_context, m_renderer and perhaps some
// widgets are already set by then.
bool cAdventureMode::Init(cClientHost* context, cRenderer* renderer)
{
    if (context == nullptr || renderer == nullptr) {
        return false;
    }
    m_context = context;
    m_renderer = renderer;
    m_types.clear();
    if (!Game().GetAdventureTypes(m_types)) {
        return false;
    }
    if (!BuildWidgets() || !AddBarButtons()) {
        return false;
    }
    if (!m_battle.Init(context, renderer)) {
        return false;
    }
    m_newPets.Init(context, renderer);
    m_newPets.Close();
    m_typeIndex = 0;
    // Used here to bring the fresh widgets to their hidden state. It also raises m_left and turns
    // the button bar on, so the lines that undo both have to follow it.
    LeaveExploration(false);
    m_left = false;
    m_mode = kModeHalted;
    m_previousMode = kModeStageList;
    Manager().SetButtonBarInput(false);
    Manager().SetButtonBarVisible(false);
    return true;
}

// Creates the button at 1 by 1 and reads its size back once the image is added, so the caption is
// centred on the picture. A font that does not load leaves the button without a caption but still
// counts as success; only a failed Create returns false.
bool cAdventureMode::MakeStepButton(cButton& button, const char16_t* image, std::uint32_t text, std::int32_t fontSize,
                                    std::uint32_t colour, const char16_t* sound)
{
    if (!button.Create(m_renderer, 1, 1)) {
        return false;
    }
    button.AddImageFile(image);
    button.SetSound(kControlClicked, sound, Manager().Sounds());
    const std::u16string caption = TextOf(text);
    if (button.LoadFont(UiFontFile(), fontSize)) {
        // A light caption needs a dark edge all round to read on the arrow's green.
        if ((colour & 0x00FFFFFFu) != 0) {
            button.SetTextStyle(kTextOutline);
            button.SetOutlineColor(UiLook::kInk);
        }
        const std::int32_t width = button.MeasureText(caption);
        // Half of the room left over goes on either side: a caption 80 wide on a button 200 wide
        // starts at 60. A caption wider than the button gets a negative start and sticks out on
        // both sides.
        button.DrawTextW((std::int32_t(button.GetWidth()) - width) / 2,
                         (std::int32_t(button.GetHeight()) - button.GetLineHeight()) / 2, caption, colour, true, true);
    }
    return true;
}

// Does its work once: m_widgetsBuilt is set on the last step and cleared by Release. A build that
// fails part way leaves it false, so the next Init goes through every step again from the first
// Create.
bool cAdventureMode::BuildWidgets()
{
    if (m_widgetsBuilt) {
        return true;
    }
    const LogicalSize& screen = LogicalScreenSize();
    const auto W = std::int32_t(screen.width);
    const auto H = std::int32_t(screen.height);
    const std::string font = UiFontFile();
    const auto quickBar = std::int32_t(Manager().GetQuickBarHeight());

    // The region title carries one picture layer per adventure type.
    // The region's ribbon is the ground of its name.
    m_regionTitle.SetPlate(true);
    if (!m_regionTitle.Create(m_renderer, 1, 1)) {
        return false;
    }
    // Pictures go in the order of m_types, so a picture's place among them follows the type's
    // index in that vector.
    for (const AdventureTypeInfo& type : m_types) {
        m_regionTitle.AddImageFile(type.titlebar_name);
    }
    m_regionTitle.LoadFont(font, 22);
    // An ink outline reads on every type's title plate, the green one included.
    m_regionTitle.SetTextStyle(kTextOutline);
    m_regionTitle.SetOutlineColor(UiLook::kInk);
    m_regionTitle.SetPosition(W - std::int32_t(m_regionTitle.GetWidth()), quickBar + 26);

    if (!m_titleBar.Create(m_renderer, 1, 1)) {
        return false;
    }
    m_titleBar.SetPlate(true);
    m_titleBar.AddImageFile(kTitleBar);
    // The bar is stretched to the screen's width after its picture is in, since the height kept
    // here is the one read back from the picture.
    m_titleBar.SetSize(std::uint32_t(W), m_titleBar.GetHeight());
    m_titleBar.LoadFont(font, 22);
    m_titleBar.SetTextStyle(kTextOutline);
    m_titleBar.SetOutlineColor(UiLook::kInk);
    // Centres the bar on y 106 whatever its picture's height: 40 high puts its top at 86.
    m_titleBar.SetPosition(0, 106 - std::int32_t(m_titleBar.GetHeight()) / 2);

    // The step panel along the bottom edge, its buttons on it.
    if (!m_stepPanel.Create(m_renderer, 1, 1)) {
        return false;
    }
    m_stepPanel.AddImageFile(kStepPanel);
    m_stepPanel.SetSize(std::uint32_t(W), m_stepPanel.GetHeight());
    const auto panelH = std::int32_t(m_stepPanel.GetHeight());
    // The panel's top edge, which the compass and the progress bar below are placed from. It needs
    // the panel's height, so the panel has to have its picture by now.
    const std::int32_t panelY = H - panelH;
    m_stepPanel.SetPosition(0, panelY);

    for (std::size_t i = 0; i < 2; ++i) {
        cStaticText& line = m_mapLines[i];
        if (!line.Create(m_renderer, 1, 1)) {
            return false;
        }
        line.AddImageFile(kMapLine);
        line.SetSize(std::uint32_t(W), line.GetHeight());
    }
    // Both lines use the same picture; turning the second over makes the lower edge mirror the
    // upper one.
    m_mapLines[1].FlipVertical();
    // The lines frame the strip, which runs through the middle of the screen.
    m_mapLines[0].SetPosition(0, H / 2 - 120);
    // The line's own height is taken off so that its foot, not its top, lies 120 below the middle.
    // On a screen 768 high the frame runs from 264 to 504.
    m_mapLines[1].SetPosition(0, H / 2 + 120 - std::int32_t(m_mapLines[1].GetHeight()));

    if (!m_compass.Create(m_renderer, 1, 1)) {
        return false;
    }
    m_compass.AddImageFile(kCompass);
    m_compass.SetPosition(4, panelY + 3);

    // 44 is the bar's left edge, set below, and 40 is the gap kept before the middle of the
    // screen. A width of 1024 gives 512 - 84 = 428, so the bar ends at 472. The floor of 64 takes
    // over on screens narrower than 296.
    const std::int32_t barWidth = std::max(64, W / 2 - 44 - 40);
    if (!m_progress.Create(m_renderer, std::uint32_t(barWidth), 24, font.c_str(), 17)) {
        return false;
    }
    m_progress.SetMainMiddleImage(kProgressFill, std::uint32_t(barWidth));
    m_progress.SetBgMiddleImage(kProgressBack, std::uint32_t(barWidth));
    m_progress.SetBarWidth(std::uint32_t(barWidth));
    // The groove is queued first, the fill over it: the other way round the
    // groove hid the fill and the bar stayed empty at every step.
    m_progress.SetBackgroundFirst(true);
    // No one ink reads on both the light gold fill and the dark groove (nor
    // does an outline lift white off the gold): the figures stand in ink on
    // a paper plate of their own, as wide as the widest, "100%".
    const std::int32_t widest = m_progress.Label().MeasureText(u"100%");
    // The pad counts twice, once for each side: figures 40 wide get a plate of 56.
    m_progress.SetLabelPlate(kProgressPlate, std::uint32_t(widest + 2 * kProgressPlatePad));
    m_progress.SetPosition(44, panelY + 9);

    const std::int32_t nextSize = Game().m_languageId == 2 ? 32 : 40;
    if (!MakeStepButton(m_giveUp, kGiveUpImage, kTextGiveUp, 16, 0xFF000000u, kSoundPrev) ||
        !MakeStepButton(m_next, kNextImage, kTextNext, nextSize, kNextCaption, kSoundNext)) {
        return false;
    }
    std::int32_t pressed = -1;
    // The call reports the index of the added picture, which goes into the second frame slot
    // alone; the other three stay on picture 0. If the picture cannot be added the button keeps
    // the frames it has and the build goes on.
    if (m_next.AddImageFile(kNextPressed, &pressed)) {
        m_next.SetFrames(0, pressed, 0, 0);
    }
    m_giveUp.SetPosition(18, H - std::int32_t(m_giveUp.GetHeight()));
    m_next.SetPosition(W - 16 - std::int32_t(m_next.GetWidth()), H - 8 - std::int32_t(m_next.GetHeight()));

    if (!m_stepText.Create(m_renderer)) {
        return false;
    }
    // Render queues the step cards through this layer without testing the pointer, so a build
    // without it has to fail here.
    m_textLayer = cPuppetQuadLayer::Make(m_renderer, kStepTextDepth);
    if (m_textLayer == nullptr) {
        return false;
    }

    if (!BuildPointAnimation()) {
        return false;
    }
    // AdvanceSlide plays this when a list has come to rest. Update keeps it serviced each frame,
    // even while a reply is awaited.
    m_slideSound = std::make_unique<cSound>();
    m_slideSound->Load(Manager().Sounds(), kSoundSlide, kSoundEffect);
    m_widgetsBuilt = true;
    return true;
}

// Puts the rows of kBarButtons on the main bar, which belongs to the state manager and not to this
// screen. The first step that fails ends the loop, and the buttons added before it stay on the
// bar.
bool cAdventureMode::AddBarButtons()
{
    cGameStateManager& manager = Manager();
    cButtonBar* bar = manager.ButtonBar();
    if (bar == nullptr) {
        return true; // a screen without the bar (tests of the lists alone)
    }
    const std::string font = UiFontFile();
    const auto size = std::int32_t(manager.GetUiFontSize());
    for (const BarButton& spec : kBarButtons) {
        // Clears a button left from an earlier Init, so running Init again replaces the buttons
        // instead of adding them twice.
        bar->RemoveButton(spec.group, spec.key);
        if (!bar->AddButton(spec.group, spec.key, spec.image, font, size, 64, 64) ||
            !bar->SetButtonTextOutline(spec.group, spec.key, 0xFF000000u) ||
            !bar->SetButtonText(spec.group, spec.key, TextOf(spec.text), 0.5f, 0.794f, 0xFFFFFFFFu)) {
            return false;
        }
        bar->SetButtonSound(spec.group, spec.key, spec.sound, manager.Sounds());
    }
    return true;
}

// Drops what was built and the lists read from the server, and clears m_widgetsBuilt so that a
// later Init builds anew. Mode, error, waiting flag and the loaded types keep their values; Init
// reloads the types and sets the mode itself.
bool cAdventureMode::Release()
{
    m_regionButtons.clear();
    m_regionEmpty.reset();
    m_stageButtons.clear();
    m_stageBadges.clear();
    m_tiles.clear();
    m_markers.clear();
    m_motions.clear();
    m_partyView.reset();
    m_deckView.reset();
    m_regionTitle.Release();
    m_titleBar.Release();
    m_mapLines[0].Release();
    m_mapLines[1].Release();
    m_progress.Release();
    m_compass.Release();
    m_stepPanel.Release();
    m_giveUp.Release();
    m_next.Release();
    m_stepText.Release();
    Adventure::ReleaseOwned(m_textLayer);
    m_battle.Release();
    m_newPets.Release();
    m_slideSound.reset();
    m_hintNext.reset();
    m_hintPush.reset();
    m_point.reset();
    m_pointImages.reset();
    m_stages.clear();
    m_bosses.clear();
    m_regionTimes.clear();
    m_widgetsBuilt = false;
    return true;
}

// The flag goes up only when the socket takes the packet; after a refused send no reply would come
// to lower it, and Update would stay blocked. While it is up, Update returns before the modes and
// their input, which keeps a second request from being started there.
void cAdventureMode::Send(cStdPacket& packet)
{
    if (GetClientSocket()->Send(packet)) {
        m_waiting = true;
    }
}

// m_replies was built with OnPacket and this object, which is where the self pointer in OnPacket
// comes from.
void cAdventureMode::InstallReceiver()
{
    m_replies.Take();
}

// Has the same signature as OnPacket, so it can stand in its place as a receiver that drops what
// it is given.
void cAdventureMode::IgnorePacket(cStdPacket&, void*) {}

// The void pointer is cast straight back, so it must have been handed over as a cAdventureMode
// pointer. Dispatch goes by packet id alone, without a look at m_mode or m_waiting, and an id not
// listed is left unread.
void cAdventureMode::OnPacket(cStdPacket& packet, void* self)
{
    auto* screen = static_cast<cAdventureMode*>(self);
    if (screen == nullptr) {
        return;
    }
    switch (packet.GetId()) {
    case kPacketGetBattleCmdAns:
        screen->ReadBattle(packet);
        break;
    case kPacketReadAdventureStageListAns:
        screen->ReadStages(packet);
        break;
    case kPacketSelectAdventureStageAns:
        screen->ReadStageStart(packet);
        break;
    case kPacketStartAdventureStageStepAns:
        screen->ReadStep(packet);
        break;
    case kPacketGiveUpAdventureStageAns:
        screen->ReadGiveUp(packet);
        break;
    case kPacketRestartAdventureStageAns:
        screen->ReadRestart(packet);
        break;
    case kPacketLoadLocalListAns:
        screen->ReadRegions(packet);
        break;
    default:
        break;
    }
}

// Clears the run's flags, step and party view and returns the stage list to its first button. The
// region, the selected stage and m_mode are left alone, so Enter can call this before it knows
// whether a run is to be resumed. UpdateProgress comes after m_step is back at 0.
void cAdventureMode::ResetRun()
{
    m_stageList.first = 0;
    ClearStepResult();
    m_defeat = m_leaveToTown = m_left = m_lostRun = false;
    m_step = 0;
    m_partyView.reset();
    UpdateProgress();
}

void cAdventureMode::Enter()
{
    // Comes before the first request below, so the reply finds its receiver in place.
    InstallReceiver();
    if (cQuickDialog* quick = Manager().QuickDialog()) {
        m_savedQuickMode = quick->GetLock();
    }
    ResetRun();
    m_stepPanel.SetVisible(false);

    cPlayer& player = ClientPlayer();
    if (!player.IsAdventureInProgress()) {
        RequestRegions();
        return;
    }
    // A stage left in progress: back onto its strip at once.
    const AdventureState& state = player.GetAdventureState();
    m_region = state.region_id;
    // The saved stages are gathered in a local and moved into m_stages after SelectRegion, so
    // whatever that call does to the member cannot lose them.
    std::vector<StageListEntry> stages;
    for (const AdventureStageState& s : state.stages) {
        StageListEntry e = StageEntryOf(s);
        e.name = s.name;
        e.stamina = std::uint16_t(s.stamina_cost);
        e.deadline = s.clock;
        stages.push_back(e);
    }
    std::int32_t type = 0;
    if (!FindAdventureType(type)) {
        return;
    }
    m_typeIndex = type;
    const std::uint16_t stageId = state.stage_id;
    SelectRegion(m_region, true);
    m_stages = std::move(stages);
    // One empty boss list per stage keeps m_bosses the same length as m_stages, so both can be
    // read with the same index.
    m_bosses.assign(m_stages.size(), {});
    BuildStageList();
    for (std::size_t i = 0; i < m_stages.size(); ++i) {
        if (m_stages[i].stage_id == stageId) {
            m_selected = std::int32_t(i);
        }
    }
    // Set before StartStage, so a mode chosen there is not overwritten. If the stage cannot be
    // started the screen stays halted, where UpdateMode does nothing.
    m_mode = m_previousMode = kModeHalted;
    if (m_selected >= 0 && m_selected < std::int32_t(m_stages.size()) && StartStage(m_selected)) {
        return;
    }
}

// Fixed widgets from BuildWidgets are only hidden and stay ready for the next Enter, while the
// buttons, tiles, markers and views made for a region or a run are destroyed. References to those
// must not be held across this call.
void cAdventureMode::LeaveExploration(bool musicFade)
{
    for (auto& button : m_stageButtons) {
        button->SetVisible(false);
    }
    ShowPointAnimation(false);
    m_titleBar.SetVisible(false);
    m_progress.SetVisible(false);
    m_compass.SetVisible(false);
    m_mapLines[0].SetVisible(false);
    m_mapLines[1].SetVisible(false);
    m_stepPanel.SetVisible(false);
    m_giveUp.SetVisible(false);
    m_next.SetVisible(false);
    m_battle.SetVisible(false);
    m_battle.SetActive(false);
    m_stageButtons.clear();
    m_tiles.clear();
    m_markers.clear();
    m_motions.clear();
    m_stepText.ClearAnimations();
    m_friendParty.clear();
    m_regionButtons.clear();
    m_regionTimes.clear();
    m_deckView.reset();
    m_partyView.reset();
    Manager().SetButtonBarInput(true);
    Manager().SetButtonBarVisible(true);
    if (cQuickDialog* quick = Manager().QuickDialog()) {
        quick->SetMode(m_savedQuickMode);
    }
    // The music is left alone when Init has not yet stored a context.
    if (m_context != nullptr) {
        Manager().PlayBgm(0, musicFade);
    }
    // Read from outside through IsLeft; ResetRun lowers it at the next Enter.
    m_left = true;
}

// Does the work that opens a mode, then switches to it. With apply false nothing happens and the
// answer is true. A view or list that cannot be built returns false with both mode fields
// untouched.
bool cAdventureMode::SetMode(std::int32_t mode, bool apply)
{
    if (!apply) {
        return true;
    }
    switch (mode) {
    case kModeStageList:
        RequestStages();
        break;
    case kModeStageStart:
        SendStageStart();
        break;
    case kModeDeckChoice:
        if (!BuildDeckView()) {
            return false;
        }
        break;
    case kModeStepRequest:
        RequestStep();
        break;
    case kModeRegionRequest:
        RequestRegions();
        break;
    case kModeRegionList:
        if (!BuildRegionList()) {
            return false;
        }
        break;
    default:
        break;
    }
    // The old mode is still in m_mode while the work above runs, and a value written to m_mode
    // there is replaced here.
    m_previousMode = m_mode;
    m_mode = mode;
    return true;
}

// Deals with codes 11 and 13 only; 13 is also what ReadAnswer stores for a body that does not
// read. The mode is written directly rather than through SetMode, so no request is sent and
// m_previousMode keeps its value. Other codes stay in m_error for the caller.
bool cAdventureMode::HandleError(std::int32_t mode)
{
    // The texts of the failures every request mode shares; true when one was shown.
    if (m_error == 11 || m_error == 13) {
        Manager().ShowText(std::int32_t(m_error == 11 ? std::int32_t(kTextCannot) : kTextFailed));
        m_error = 0;
        m_mode = mode;
        return true;
    }
    return false;
}

bool cAdventureMode::ReplySucceeded(cStdPacket& packet)
{
    // Every reply opens with its success byte; a failure carries its code,
    // which the mode waiting for the reply shows on its next frame.
    const std::uint32_t code = ReadReplyCode(packet);
    if (code == 0) {
        return true;
    }
    m_error = std::int32_t(code);
    // A failure ends the wait here, so Update reaches the waiting mode again and it can show the
    // code. On success the flag is left up for the handler that reads the rest of the reply.
    m_waiting = false;
    return false;
}

// HandleError has to be asked first, as it sets m_error back to 0: code 11 is shown and gives true
// from the left side, code 7 is not shown and gives true from the right, and 0 gives false.
bool cAdventureMode::ReplyFailed(std::int32_t mode)
{
    // A shared failure is shown and leads to `mode`; any other code keeps the
    // screen where it is.
    return HandleError(mode) || m_error != 0;
}

// Runs one frame from the top layer down, and a widget that answers false ends it before what lies
// below sees the input. A false return therefore means the frame was cut short, not that something
// broke. With duringEvent set, the party view and the two step buttons are passed over.
bool cAdventureMode::Update(bool duringEvent)
{
    cGameStateManager& manager = Manager();
    const UIInputEvent* events = manager.FrameEvents();
    const int count = manager.FrameEventCount();
    // Stands ahead of the waiting and shown tests, so a strip already moving goes on while a reply
    // is under way.
    AdvanceStripScroll();
    const bool battleOn = !m_battle.IsFinished();
    if (m_point != nullptr && m_shown && !battleOn && !m_point->ProcessInput(0)) {
        return false;
    }
    if (m_slideSound != nullptr) {
        m_slideSound->Update();
    }
    if (m_waiting) {
        return false;
    }
    if (!m_shown) {
        return true;
    }
    // An open popup keeps the frame to itself. Once it reports closed the frame goes on to the
    // widgets below.
    if (m_newPets.IsShown()) {
        if (!m_newPets.Update()) {
            return false;
        }
        if (!m_newPets.Closed()) {
            return true;
        }
    }
    if (m_mode == kModeNewDragons && !m_newDragonsPresented) {
        // The stage is over: nothing of it takes input while its dragons
        // wait to be presented.
        return UpdateNewDragons();
    }
    if (!duringEvent && m_partyView != nullptr && !battleOn) {
        m_partyView->Update();
        // A second click on the dragon whose detail shows closes it: the
        // party has nowhere else to click it away.
        if (m_partyView->GetPetModel() != nullptr) {
            for (cPetButton* button : m_partyView->PetButtons()) {
                if (button->GetState() == kControlClicked) {
                    m_partyView->HideDetail();
                    m_partyView->ResetButtons();
                    break;
                }
            }
        }
        // An open detail panel holds back the deck, the step buttons and the mode below it until
        // it is closed.
        if (m_partyView->IsDetailShown()) {
            return true;
        }
    }
    if (m_deckView != nullptr && !battleOn && !m_deckView->Update()) {
        return false;
    }
    // With a battle on and no scroll, neither branch is taken: the strip's widgets are skipped but
    // the region title, the hints and UpdateMode still run, which is how the battle modes get
    // their turn.
    if (!battleOn && !m_scrolling) {
        for (auto& button : m_stageButtons) {
            if (!button->ProcessInput(events, count)) {
                return false;
            }
        }
        if (!m_stepPanel.ProcessInput(events, count)) {
            return false;
        }
        if (!duringEvent && (!m_giveUp.ProcessInput(events, count) || !m_next.ProcessInput(events, count))) {
            return false;
        }
        if (!m_stepText.ProcessInput(events, count)) {
            return false;
        }
        for (auto& motion : m_motions) {
            if (!motion->ProcessInput(events, count)) {
                return false;
            }
        }
    } else if (m_scrolling) {
        // Reached on any scrolling frame, with or without a battle. UpdateMode is not run, so the
        // next step waits until the strip has come to rest.
        return true;
    }
    if (!m_regionTitle.ProcessInput(events, count)) {
        return false;
    }
    for (auto& button : m_regionButtons) {
        if (!button->ProcessInput(events, count)) {
            return false;
        }
    }
    for (cImageBox* hint : {m_hintNext.get(), m_hintPush.get()}) {
        if (hint != nullptr && !hint->ProcessInput(events, count)) {
            return false;
        }
    }
    return UpdateMode();
}

// Called by Update once nothing above has claimed the frame and no reply is awaited, so a request
// mode found here can judge its outcome by m_error.
bool cAdventureMode::UpdateMode()
{
    switch (m_mode) {
    case kModeStageList:
        return UpdateStageList();
    case kModeStageStart:
        return UpdateStageStart();
    case kModeDeckChoice:
        return UpdateDeckChoice();
    case kModeStepRequest:
        return UpdateStepRequest();
    // The outcomes of a step that need no playback share one handler, which the finished battle
    // below uses as well.
    case kModePlainStep:
    case kModeItemBox:
    case kModeHealing:
    case kModeStamina:
    case kModeGold:
    case kModeExperience:
        return UpdateStepChoice();
    case kModeBattleRequest:
    case kModeBattle:
        // The map shows only the speaker while a talk lasts: the battle waits
        // to be played where the player sees it.
        if (IsTalkCovering()) {
            return true;
        }
        return m_mode == kModeBattle ? UpdateBattle() : UpdateBattleRequest();
    case kModeAfterBattle:
        // The battle's result still takes input first, and the step's own buttons follow only when
        // it lets the frame through.
        if (!m_battle.Update(Manager().FrameEvents(), Manager().FrameEventCount())) {
            return false;
        }
        return UpdateStepChoice();
    case kModeGiveUp:
        return UpdateGiveUp();
    case kModeReward:
        // Asks for the following step at once, without waiting for a click. The mode is set by
        // hand, so m_previousMode does not change as it would through SetMode.
        RequestStep();
        m_mode = kModeStepRequest;
        return true;
    case kModeRestart:
        return UpdateRestart();
    case kModeLostBattle:
        return AskRestart();
    // Codes 11 and 13 are shown and halt the screen, no error opens the region list, and another
    // code leaves the screen in this mode with the code still stored.
    case kModeRegionRequest:
        if (HandleError(kModeHalted)) {
            return true;
        }
        if (m_error == 0) {
            return SetMode(kModeRegionList, true);
        }
        return true;
    case kModeRegionList:
        return UpdateRegionList();
    case kModeNewDragons:
        return UpdateNewDragons();
    default:
        return true;
    }
}

// Draws from the back to the front, so the order of the blocks decides what covers what. The first
// part that cannot be drawn ends the frame with false.
bool cAdventureMode::Render()
{
    if (!m_active) {
        return true;
    }
    {
        if (m_regionTitle.IsVisible() && !m_regionTitle.Render()) {
            return false;
        }
        for (auto& button : m_regionButtons) {
            if (!button->Render()) {
                return false;
            }
        }
        // The notice may outlive the list it was made for, so the mode and the title's visibility
        // are tested as well as the pointer.
        if (m_regionEmpty != nullptr && m_mode == kModeRegionList && m_regionTitle.IsVisible() &&
            !m_regionEmpty->Render()) {
            return false;
        }
    }
    if (m_battle.IsVisible() && !m_battle.Render()) {
        return false;
    }
    // While a battle plays, or after a defeat, the strip and its panels are left out; the battle
    // itself has been drawn just above.
    if (!m_battle.IsFinished() || m_defeat) {
        return true;
    }
    if (!m_titleBar.Render() || !m_mapLines[0].Render() || !m_mapLines[1].Render()) {
        return false;
    }
    for (std::size_t i = 0; i < m_stageButtons.size(); ++i) {
        cButton& button = *m_stageButtons[i];
        if (!button.Render()) {
            return false;
        }
        // The loop follows the buttons, so a missing or empty badge is skipped and badges beyond
        // the last button are not drawn.
        cImageBox* badge = i < m_stageBadges.size() ? m_stageBadges[i].get() : nullptr;
        if (badge != nullptr && button.IsVisible()) {
            // Placed anew each frame because sliding and wheel scrolling move the button; taking
            // over its depth keeps the badge level with its own button.
            badge->SetPosition(button.GetX() + 4, button.GetY() + 4);
            badge->SetDepth(button.GetDepth());
            if (!badge->Render()) {
                return false;
            }
        }
    }
    for (auto& tile : m_tiles) {
        if (!tile->Render()) {
            return false;
        }
    }
    for (auto& marker : m_markers) {
        if (!marker->Render()) {
            return false;
        }
    }
    if (!m_stepPanel.Render() || !m_giveUp.Render() || !m_next.Render() || !m_progress.Render() ||
        !m_compass.Render()) {
        return false;
    }
    // The arrow, the marker motions and the step text share one layer and are added in that order.
    // The first that fails stops the rest.
    const bool textQueued = m_textLayer->Queue([this](std::vector<PuppetQuad>& quads) {
        if (m_point != nullptr && !m_point->Render(quads)) {
            return false;
        }
        for (auto& motion : m_motions) {
            if (!motion->Render(quads)) {
                return false;
            }
        }
        return m_stepText.Render(quads);
    });
    if (!textQueued) {
        return false;
    }
    // A dragon view opened over the stage hides its step cards, whatever
    // their depth; a battle's result, still shown, stays over both.
    const bool deckShown = m_deckView != nullptr && m_deckView->IsVisible();
    const bool partyShown = m_partyView != nullptr && m_partyView->IsVisible();
    if ((deckShown || partyShown) && !m_battle.IsVisible()) {
        UiManager().BeginLayer();
    }
    if (deckShown && !m_deckView->Render()) {
        return false;
    }
    if (partyShown && !m_partyView->Render()) {
        return false;
    }
    if (m_newPets.IsShown() && !m_newPets.Render()) {
        return false;
    }
    // The hints come last, over the views and the popup. Both pointers are empty after Release,
    // hence the test.
    for (cImageBox* hint : {m_hintNext.get(), m_hintPush.get()}) {
        if (hint != nullptr && !hint->Render()) {
            return false;
        }
    }
    return true;
}

} // namespace Lumra
