/*
 * Shows the patients as rows with a cure gauge and exchanges admission and discharge requests with
 * the server. Init must succeed before Open, which builds the rows from the player model; Update
 * then advances the gauges by the game clock and turns a click into a request through Send. Send
 * raises m_waiting; OnReply lowers it, writes the outcome into the player model and raises
 * m_answered, and the next Update reports it through ShowResult. The stays themselves live in the
 * player model, so the rows hold only what was last drawn.
 */
#include "client/town/PatientList.h"

#include "client/core/Player.h"
#include "client/core/ReadReply.h"
#include "client/core/RefusalTexts.h"
#include "client/core/ScreenKit.h"
#include "client/core/SendRequest.h"
#include "client/core/TextEllipsis.h"
#include "client/core/UiLook.h"
#include "client/town/MakingModel.h"
#include "client/town/ShopDialogs.h"
#include "framework/GameClock.h"
#include "framework/StdPacket.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/HospitalMessages.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenBox.h"

#include <algorithm>
#include <cmath>

namespace Lumra {
namespace {

constexpr char16_t kWardFrame[] = u"ResourceFiles/Shop/MakingDlg/making_dlg.lsf";
constexpr char16_t kWardItem[] = u"ResourceFiles/Shop/MakingDlg/making_btn.lsf";
constexpr char16_t kWardRowBackground[] = u"ResourceFiles/Shop/MakingDlg/making_btn_bg.lsf";
// The rows wear the workshop's row pictures, and its colours with them.
constexpr char16_t kWardPatientIcon[] = u"ResourceFiles/Icon/medicine_cure.lsf";
constexpr std::uint32_t kWardNameColour = 0xFFFDD65Au;
constexpr std::uint32_t kWardNameOutline = 0xFF6A4420u;
constexpr std::uint32_t kWardCaptionOutline = 0xFF334C0Bu;
constexpr std::int32_t kWardIconX = 24, kWardIconY = 18;
constexpr std::uint32_t kWardEnglish = 2;
constexpr std::uint32_t kWardIconSize = 64;
constexpr std::uint32_t kWardGaugeMiddleWidth = 140;
constexpr std::uint32_t kWardLabelWidth = 159, kWardLabelHeight = 58;
constexpr std::int32_t kWardFaceOffset = 30;

// A refused admission or discharge, in the player's words; a discharge asked
// before the cure is done answers with the cure as the server counts it.
constexpr RefusalText kWardRefusals[] = {{eBRPE_WRONG_STATE, 5}, {eBRPE_OUT_OF_STEP, 8}};

// Elapsed share of a stay on the game clock, 0..1.
float WardCureShare(const CureState& cure, std::uint32_t now)
{
    // A stay without a duration counts as done, which also keeps zero out of the division.
    if (cure.duration == 0) {
        return 1.0f;
    }
    // A start of 1000 and a duration of 4000 give 0.5 at clock 3000; later than 5000 the quotient
    // passes 1 and the clamp holds it there.
    const float share = float(now - cure.start_clock) / float(cure.duration);
    return std::clamp(share, 0.0f, 1.0f);
}

// The player's stay of the patient, advanced to now; false when it has none.
bool AdvanceWardStay(cPlayer& player, cPatientList::eKind kind, std::uint32_t id, CureState& out)
{
    std::vector<CureState> stays;
    // A dragon's stay is found by its id. The assistant's come as a list under key 0, of which the
    // first entry is used.
    if (kind == cPatientList::kDragon) {
        if (!player.GetDragonCureState(id, out)) {
            return false;
        }
    } else {
        player.GetCureStateList(0, stays);
        if (stays.empty()) {
            return false;
        }
        out = stays.front();
    }
    if (out.is_full_recovery != 0) {
        return true;
    }
    out.progress = WardCureShare(out, timeGetTime());
    // Snaps a share within a hundred-thousandth of the end to exactly 1, so 0.999995 is done while
    // 0.9999 is not; rounding in the division cannot hold a patient back.
    if (std::fabs(1.0f - out.progress) < 1e-5f) {
        out.progress = 1.0f;
        out.is_full_recovery = 1;
        // Kept as done: the ward's caption and the discharge read it.
        if (kind == cPatientList::kDragon) {
            player.UpdateDragonCureState(id, out);
        } else {
            stays.front() = out;
            player.SetCureStateList(0, stays);
        }
    }
    return true;
}

} // namespace

cPatientList::cPatientList(std::uint32_t npc) : m_npc(npc) {}

cPatientList::~cPatientList()
{
    Release();
}

cPatientList::eStage cPatientList::StageOf(cPlayer& player, eKind kind, std::uint32_t id)
{
    // Asking for the stage also advances the stay, so this call may store a finished cure in the
    // player model. An id without a stay answers kUnwell, whatever its health.
    CureState stay;
    if (!AdvanceWardStay(player, kind, id, stay)) {
        return kUnwell;
    }
    return stay.is_full_recovery != 0 ? kCured : kStaying;
}

bool cPatientList::Init(cClientHost* app, cRenderer* renderer, const std::string& font)
{
    if (!Attach(app, renderer)) {
        return false;
    }
    m_font = font;
    const LogicalSize screen = LogicalScreenSize();
    const auto W = std::int32_t(screen.width), H = std::int32_t(screen.height);
    cGameStateManager& manager = Manager();
    m_list.Release();
    // The width is rounded and the height cut: 1022 gives 817.6 and so 818, 768 gives 614.4 and so
    // 614.
    if (!m_list.Create(manager.Window(), renderer, std::int32_t(std::floor(W * 0.8 + 0.5)),
                       std::int32_t(std::floor(H * 0.8)), font, 12, font, 12) ||
        !m_list.SetPrevButtonImage(UiLook::kPagePrev) || !m_list.SetNextButtonImage(UiLook::kPageNext) ||
        !m_list.SetFrameImage(kWardFrame) || !m_list.SetItemImage(kWardItem) ||
        !m_list.SetEmptyText(TextOf(kTextNoPatients))) {
        return false;
    }
    m_list.SetPrevButtonSound(kControlPressed, UiLook::kSelect01, manager.Sounds());
    m_list.SetNextButtonSound(kControlPressed, UiLook::kSelect01, manager.Sounds());
    m_list.SetColumnGap(0);
    m_list.SetRowGap(0);
    const cButtonBar* bar = manager.ButtonBar();
    const std::int32_t barHeight = bar != nullptr ? std::int32_t(bar->GetHeight()) : 0;
    // Stands 16 from the right edge and 24 above the button bar: screen height 768, bar 60 and
    // list 500 give y 184. Without a bar its height counts as 0.
    m_list.SetPosition(W - std::int32_t(m_list.GetWidth()) - 16, H - barHeight - std::int32_t(m_list.GetHeight()) - 24);
    m_list.SetRowCount(kRowsPerPage);
    Show(m_list, false);
    m_closed = true;
    return true;
}

bool cPatientList::Open()
{
    // The rows are built before anything is shown, so a failure leaves the list's visibility and
    // the flags as they were.
    if (m_renderer == nullptr || !BuildRows()) {
        return false;
    }
    Show(m_list, true);
    m_open = true;
    m_closed = false;
    // With the wait cleared, OnReply drops a reply that still belongs to an earlier opening, until
    // a new request goes out.
    m_waiting = false;
    m_answered = false;
    m_result = 0;
    Manager().SwitchBarGroup(kBarGroup);
    return true;
}

void cPatientList::Close()
{
    Show(m_list, false);
    m_open = false;
    m_closed = true;
}

bool cPatientList::BuildRows()
{
    // The list was given plain pointers to the rows that m_patients owns, so it must let go of
    // them before the clear destroys them.
    m_list.RemoveAllItems();
    m_patients.clear();
    m_list.PageBox().SetCurrentPage(0);
    cPlayer& player = Manager().Player();
    std::vector<CureState> assistantStays;
    player.GetCureStateList(0, assistantStays);
    const AssistantInfo& assistant = player.GetAssistantInfo();
    // A stay keeps the assistant listed even when the health value is 0; otherwise a cured one
    // could not be taken home.
    if (assistant.health != 0 || !assistantStays.empty()) {
        const char16_t* name = Game().GetCharacterName(assistant.char_id);
        if (!AddRow(kAssistant, assistant.id, name != nullptr ? name : u"", assistant.health)) {
            return false;
        }
    }
    for (std::size_t i = 0; i < player.GetDragonCount(); ++i) {
        std::uint32_t id = 0, health = 0;
        std::uint8_t hatching = 0;
        DragonInfo dragon;
        if (!player.GetDragonID(int(i), id) || !player.GetDragonHealth(id, health) ||
            !player.GetDragonInfo(id, dragon)) {
            continue;
        }
        // An egg is never unwell; a dragon is listed while unwell or staying.
        if ((player.IsDragonHatching(id, hatching) && hatching == 0) ||
            (health == 0 && !player.IsDragonInHospital(id))) {
            continue;
        }
        if (!AddRow(kDragon, id, dragon.name, health)) {
            return false;
        }
    }
    return true;
}

bool cPatientList::AddRow(eKind kind, std::uint32_t id, const std::u16string& name, std::uint32_t health)
{
    Patient patient;
    patient.kind = kind;
    patient.id = id;
    // Held on the heap so that its address survives the move into m_patients and any growth of
    // that vector; the list is handed this pointer in AddItem.
    patient.row = std::make_unique<cInstallButton>();
    cInstallButton& row = *patient.row;
    if (!m_list.SetupItem(&row)) {
        return false;
    }
    row.SetFontSize(14);
    row.SetTextStyle(kTextOutline);
    row.SetOutlineColor(kWardCaptionOutline);
    cStaticText& label = row.Label();
    row.Frame().SetPlate(true);
    if (!row.Frame().AddImageFile(kWardRowBackground) || !label.LoadFont(Game().GetFontFile(2, 0), 13) ||
        !label.SetSize(kWardLabelWidth, kWardLabelHeight)) {
        return false;
    }
    Show(row.Frame(), true);
    // The well keeps its place whether or not the picture loads.
    const bool icon = row.Icon().AddImageFile(kWardPatientIcon);
    row.Icon().SetSize(kWardIconSize, kWardIconSize);
    row.Icon().SetVisible(icon);
    row.SetIconOffset(kWardIconX, kWardIconY);
    row.SetFaceOffset(kWardFaceOffset, 0);
    row.SetSound(kControlPressed, UiLook::kSelect04, Manager().Sounds());
    cProgressBox& gauge = row.ProgressBar();
    ShopDialog::DressMakingGauge(gauge, kWardGaugeMiddleWidth);
    gauge.MainLeft().SetVisible(true);
    for (cImageBox* piece : {&gauge.BgLeft(), &gauge.BgMiddle(), &gauge.BgRight()}) {
        piece->SetColor(UiLook::kWhite);
    }
    gauge.Label().LoadFont(m_font, 12);
    gauge.Label().SetTextStyle(kTextOutline);
    gauge.Label().SetOutlineColor(UiLook::kBlack);
    Show(gauge.Label(), true);
    gauge.UpdateLayout();
    row.UpdateLayout();

    patient.name = name;
    std::u16string conditions;
    if (health != 0 && Game().GetHealthNames(health, conditions)) {
        patient.conditions = conditions;
    }
    if (m_list.AddItem(&row) == 0) {
        return false;
    }
    m_patients.push_back(std::move(patient));
    // Forced, because a new patient already reads kUnwell with a share of 0: the unchanged test
    // could otherwise skip the first drawing of its caption and name.
    RefreshRow(m_patients.back(), true);
    return true;
}

void cPatientList::RefreshRow(Patient& patient, bool force)
{
    cPlayer& player = Manager().Player();
    CureState stay;
    const bool staying = AdvanceWardStay(player, patient.kind, patient.id, stay);
    const eStage stage = !staying ? kUnwell : stay.is_full_recovery != 0 ? kCured : kStaying;
    const float share = staying ? stay.progress : 0.0f;
    cInstallButton& row = *patient.row;
    cProgressBox& gauge = row.ProgressBar();
    // Runs for each row on each pass, so the texts are drawn again only when the stage or the
    // gauge's step changes; a smaller advance of the share is passed over.
    if (!force && stage == patient.stage && ProgressStep(gauge.GetValue()) == ProgressStep(share)) {
        return;
    }
    patient.stage = stage;
    const std::uint32_t caption = stage == kUnwell ? kTextAdmit : stage == kCured ? kTextDischarge : kTextTreating;
    patient.caption = TextOf(caption);
    const std::int32_t width = row.MeasureText(patient.caption);
    row.DrawTextW(std::int32_t(row.GetFaceWidth()) / 2 - width / 2,
                  std::int32_t(row.GetFaceHeight()) / 2 - row.GetLineHeight() / 2, patient.caption, UiLook::kWhite,
                  true, true);
    patient.percent = FormatCountText(u"%t%%", ProgressPercent(share));
    gauge.SetText(patient.percent, UiLook::kWhite);
    gauge.SetValue(share, false);
    // Under treatment there is nothing to click.
    row.SetEnable(stage != kStaying);

    cStaticText& label = row.Label();
    std::u16string name = patient.name;
    // Set again each time, since drawing the conditions below leaves the label at 12.
    label.SetFontSize(13);
    // The 5 is the left inset the name is drawn at: in a label 159 wide, a name measuring more
    // than 154 is shortened.
    if (label.MeasureText(name) + 5 > std::int32_t(label.GetWidth())) {
        EllipsizeText(name, Game().m_languageId == kWardEnglish ? 10 : 8);
    }
    label.SetTextStyle(kTextOutline);
    label.SetOutlineColor(kWardNameOutline);
    label.DrawTextW(5, 4, name, kWardNameColour, true, true);
    if (!patient.conditions.empty()) {
        const std::int32_t lineHeight = label.GetLineHeight();
        label.SetFontSize(12);
        label.SetOutlineColor(UiLook::kBlack);
        label.DrawTextW(5, lineHeight + 2, patient.conditions, UiLook::kWhite, false, true);
    }
}

bool cPatientList::Update(const UIInputEvent* /*events*/, int /*count*/)
{
    if (!m_open) {
        return true;
    }
    // No input and no refresh while a request is out, so a second one cannot start and
    // m_targetKind, m_targetId and m_admitting still describe the first when OnReply reads them.
    if (m_waiting) {
        return false;
    }
    if (m_answered) {
        m_answered = false;
        ShowResult();
    }
    if (!m_list.ProcessInput()) {
        return false;
    }
    // Only marks the list as closed; it stays open and drawn until its Close is called.
    if (Manager().IsBarButtonClicked(kBarGroup, kBackKey)) {
        m_closed = true;
        return true;
    }
    // Refreshed before the clicks are read, so a cure that ends now already counts as kCured for
    // Send.
    for (Patient& patient : m_patients) {
        RefreshRow(patient, false);
    }
    for (const Patient& patient : m_patients) {
        // The first clicked row wins. The stage test backs up the disabled button, as Send would
        // take kStaying for a discharge.
        if (patient.row->GetState() == kControlClicked && patient.stage != kStaying) {
            Send(patient);
            break;
        }
    }
    return true;
}

void cPatientList::Send(const Patient& patient)
{
    m_targetKind = patient.kind;
    m_targetId = patient.id;
    m_admitting = patient.stage == kUnwell;
    // The server names a dragon by id; the assistant is the character's one.
    const std::uint8_t target = patient.kind == kDragon ? 1 : 0;
    const std::uint32_t id = patient.kind == kDragon ? patient.id : 0;
    const bool sent = m_admitting ? SendRequest(Msg::SetHospitalizationReq{target, id})
                                  : SendRequest(Msg::LeaveHospitalReq{target, id});
    // A request that could not go out is treated as one answered with an error: m_waiting stays
    // down and the next Update reports it.
    if (!sent) {
        m_result = eBRPE_PROCESS_ERROR;
        m_answered = true;
        return;
    }
    m_waiting = true;
}

void cPatientList::OnReply(cStdPacket& packet)
{
    if (!m_waiting) {
        return;
    }
    cPlayer& player = Manager().Player();
    const bool dragon = m_targetKind == kDragon;
    // The packet must match the direction of the request; one that does not leaves the wait
    // standing.
    if (packet.GetId() == Msg::SetHospitalizationAns::kId && m_admitting) {
        Msg::SetHospitalizationAns answer;
        m_result = std::int32_t(ReadReply(packet, answer));
        if (m_result == 0) {
            if (dragon) {
                player.SetDragonHospitalization(m_targetId);
                player.SetDragonWaitState(m_targetId, 0);
            } else {
                player.SetAssistantHospitalization();
                // Read after the call above, so that writing the whole record back does not undo
                // what that call changed in it.
                AssistantInfo record = player.GetAssistantInfo();
                record.is_wait_state = 0;
                player.SetAssistantRecord(record);
            }
        }
    } else if (packet.GetId() == Msg::LeaveHospitalDragonAns::kId && !m_admitting) {
        // The code comes first because it decides the body: a refusal may carry the cure, a
        // success the new status. Both kinds of patient share this packet id, so m_targetKind
        // picks the layout to read.
        if (const std::uint32_t code = ReadReplyCode(packet); code != 0) {
            m_result = std::int32_t(code);
            Msg::LeaveHospitalNotCured late;
            // The start is set back from now by the part already done: a duration of 60000 at
            // progress 0.25 starts 15000 ago, and WardCureShare then answers 0.25.
            if (code == eBRPE_OUT_OF_STEP && late.Read(packet)) {
                // The server's clock rules: the row follows its count of the cure.
                late.cure.start_clock =
                    timeGetTime() - std::uint32_t(std::lround(late.cure.duration * late.cure.progress));
                if (dragon) {
                    player.UpdateDragonCureState(m_targetId, late.cure);
                } else {
                    player.SetCureStateList(0, {late.cure});
                }
            }
        } else if (dragon) {
            Msg::LeaveHospitalDragonAns answer;
            // A success whose body cannot be read counts as an error, and the patient stays in the
            // ward.
            m_result = answer.Read(packet) ? 0 : std::int32_t(eBRPE_PROCESS_ERROR);
            if (m_result == 0) {
                player.SetDragonLeaveTheHospital(m_targetId);
                player.SetDragonWaitState(m_targetId, 1);
                player.SetDragonStatus(m_targetId, answer.status);
                player.SetDragonNurturingElements(m_targetId, answer.nurturing);
                player.StartNurturing();
            }
        } else {
            Msg::LeaveHospitalAssistantAns answer;
            m_result = answer.Read(packet) ? 0 : std::int32_t(eBRPE_PROCESS_ERROR);
            if (m_result == 0) {
                player.SetAssistantLeaveTheHospital();
                AssistantInfo record = player.GetAssistantInfo();
                record.is_wait_state = 1;
                player.SetAssistantRecord(record);
                player.SetAssistantStatus(answer.status);
            }
        }
    } else {
        return;
    }
    m_waiting = false;
    m_answered = true;
}

void cPatientList::ShowResult()
{
    if (m_result == 0) {
        if (!m_admitting) {
            Manager().Player().SetCharacterLine(m_npc, TextOf(kTextDischarged));
        }
        // A discharged patient leaves the ward; an admitted one starts its gauge.
        BuildRows();
        return;
    }
    if (const std::uint32_t text = RefusalTextOf(m_result, kWardRefusals)) {
        Manager().ShowText(int(text));
    }
    // The rows stay after a refusal but are drawn anew, since an early discharge may have replaced
    // a stay in the player model.
    for (Patient& patient : m_patients) {
        RefreshRow(patient, true);
    }
}

bool cPatientList::Render()
{
    return !m_open || m_list.Render();
}

bool cPatientList::Release()
{
    // The list lets go first, then the rows release what they hold, and only then does the clear
    // destroy them.
    m_list.RemoveAllItems();
    for (Patient& patient : m_patients) {
        patient.row->Release();
    }
    m_patients.clear();
    m_open = false;
    m_closed = true;
    return m_list.Release();
}

} // namespace Lumra
