/*
 * Shows one character's record as a window with a dressed portrait, level and experience, dragon
 * count, introduction and leading dragon, and lets the player rewrite the introduction when the
 * record is their own. Init makes the controls; Open then takes the reply handler, rebuilds the
 * content from m_record and places it, and Close gives the handler back. Update feeds input to the
 * controls and then steps the mode through viewing, editing and saving. Saving sends one request
 * and sets m_waiting, which holds Update back until OnReply clears it and leaves the outcome in
 * m_result for the next step.
 */
#include "client/social/FriendProfile.h"
#include "client/social/SocialLook.h"

#include "client/core/ScreenKit.h"
#include "client/core/SendRequest.h"
#include "client/core/ControlGroups.h"
#include "client/core/ScreenInput.h"
#include "client/core/DialogFrame.h"
#include "client/core/ReadReply.h"
#include "client/core/FieldKeys.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/QuickDialog.h"
#include "client/core/RefusalTexts.h"
#include "client/pets/Pet.h"
#include "client/social/Character.h"
#include "client/core/ClientHost.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/Utf16.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/CharacterLimits.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/FriendMessages.h"
#include "graphics/SkelAnimBone.h"
#include "graphics/SkelAnimSkin.h"
#include "platform/Window.h"
#include "ui/ScreenBox.h"

#include <algorithm>

namespace Lumra {

namespace {

constexpr char16_t kProfileWindowImage[] = u"ResourceFiles/FriendDialog/friend_profile_wnd.lsf";
constexpr char16_t kEditBackImage[] = u"ResourceFiles/FriendDialog/friend_intro_back.lsf";

constexpr std::uint32_t kTextOwnTitle = 1919;
constexpr std::uint32_t kTextOtherTitle = 1920;
// Fill puts two values into this text, the number of friends and then kMaxFriends; the dragon text
// below takes one.
constexpr std::uint32_t kTextFriendCount = 1921;
constexpr std::uint32_t kTextDragonCount = 1922;
constexpr std::uint32_t kTextEdit = 1923;
constexpr std::uint32_t kTextOk = 1924;
constexpr std::uint32_t kProfileTextCancel = 1925;
constexpr std::uint32_t kTextLimitHint = 1926;

// The palette's paper: light on the title's dark wood.
constexpr std::uint32_t kProfileTitleColour = 0xFFF7EBD3u;
constexpr std::int32_t kProfileLabelWidth = 240;
// Indexed like m_labels: 0 the tall area at the left, 1 level, name and experience, 2 friends, 3
// dragons, 4 the introduction. Layout stacks labels 1 to 3 by their heights, so a change here
// moves the ones below.
constexpr std::int32_t kLabelHeights[cFriendProfile::kLabels] = {560, 80, 36, 36, 40};
constexpr std::int32_t kIntroWidth = 500;
// The portrait's backdrop in the window.
constexpr std::int32_t kBackdropX = 20;
constexpr std::int32_t kBackdropY = 70;
constexpr std::int32_t kBackdropWidth = 270;
// BuildPortrait scales the body by this and Layout centres it by the same factor, so both must use
// the one constant.
constexpr float kPortraitScale = 0.8f;

// "%d" and "%s" in a table text, in order.
std::u16string Fill(std::u16string text, std::initializer_list<std::u16string> values)
{
    // The search resumes behind each inserted value, so a percent sign inside a value is not taken
    // for a placeholder. With "%d / %d" and the values 3 and 50, the first pass gives "3 / %d"
    // with from at 1, the second finds the sign at 4 and gives "3 / 50".
    std::size_t from = 0;
    for (const std::u16string& value : values) {
        const std::size_t at = text.find(u'%', from);
        // With no sign left, or one as the very last character, the remaining values are dropped.
        // The character after the sign is not checked: whatever it is, it is replaced together
        // with the sign.
        if (at == std::u16string::npos || at + 1 >= text.size()) {
            break;
        }
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

std::u16string Number(std::uint64_t value)
{
    // Decimal digits are plain ASCII, so each char widens to one UTF-16 unit with the same value.
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string ProfileField(const char16_t* field, std::size_t size)
{
    // A field filled to its last unit has no terminator; find then returns the end and the whole
    // array is taken, so nothing past size is read.
    return std::u16string(field, std::find(field, field + size, u'\0'));
}

} // namespace

cFriendProfile::cFriendProfile() = default;

cFriendProfile::~cFriendProfile()
{
    // The qualified name calls this class's own Release. Running it a second time does no harm:
    // Close returns early and the pointers are already empty.
    cFriendProfile::Release();
}

bool cFriendProfile::Release()
{
    Close();
    m_pet.reset();
    m_portrait.reset();
    return true;
}

bool cFriendProfile::Init(cClientHost* app, cRenderer* renderer)
{
    if (renderer == nullptr) {
        return false;
    }
    m_app = app;
    m_renderer = renderer;
    const std::string font = UiFontFile();
    if (!MakeDialogPart(m_window, renderer, kProfileWindowImage, font, 24)) {
        return false;
    }
    // Without a sound device the buttons stay silent.
    cSoundFactory* sounds = HostSounds(app);
    const std::pair<cButton*, DialogButtonSpec> buttons[] = {
        {&m_closeButton, {SocialLook::kCloseButton, 0, 16, SocialLook::kButtonSound}},
        {&m_hiddenButton, {SocialLook::kGoButton, 0, 16, SocialLook::kButtonSound}},
        {&m_editButton, {SocialLook::kGoButton, kTextEdit, 20, SocialLook::kButtonSound}},
        {&m_okButton, {SocialLook::kGoButton, kTextOk, 18, SocialLook::kButtonSound}},
        {&m_cancelButton, {SocialLook::kStopButton, kProfileTextCancel, 18, SocialLook::kButtonSound}},
    };
    // Captions in the bold face, as the friend window's: its strokes hold
    // their outline.
    const std::string bold = Game().GetFontFile(1, 1);
    for (const auto& [button, spec] : buttons) {
        if (!MakeDialogButton(*button, renderer, bold.empty() ? font : bold, spec, sounds)) {
            return false;
        }
    }
    for (std::size_t i = 0; i < kLabels; ++i) {
        // The introduction gets 500, the left area 260 and the three text lines at the right 240
        // each.
        const std::int32_t width = i == 4 ? kIntroWidth : i == 0 ? 260 : kProfileLabelWidth;
        if (!m_labels[i].Create(renderer, std::uint32_t(width), std::uint32_t(kLabelHeights[i])) ||
            !m_labels[i].LoadFont(UiFontFile(), 16)) {
            return false;
        }
        m_labels[i].SetTextOnly(true);
        m_labels[i].SetTextStyle(kTextShadow);
        m_labels[i].SetOutlineColor(kBlack);
    }
    m_editBack.SetPlate(true);
    // Created at 1 x 1 because the image decides the size: the image has to be loaded before
    // SizeToImage, and Layout later places the whole edit group from the resulting width and
    // height.
    if (!m_editBack.Create(renderer, 1, 1) || !m_editBack.AddImageFile(kEditBackImage) || !m_editBack.SizeToImage() ||
        !m_editFrame.Create(renderer, 320, 24) || !m_editFrame.LoadFont(UiFontFile(), 14)) {
        return false;
    }
    m_editFrame.SetTextOnly(true);
    // The hint lies on the edit board's light wood.
    m_editFrame.SetTextStyle(kTextOutline);
    m_editFrame.SetOutlineColor(UiLook::kInk);
    DrawHint(TextOf(kTextLimitHint));
    if (!MakeDialogField(m_edit, renderer, SocialLook::kFindField, font)) {
        return false;
    }
    // The whole introduction the hint promises, not what the field's width shows.
    m_edit.SetMaxLength(std::int32_t(kIntroductionLimit));
    Lumra::Show(m_hiddenButton, false);
    ShowEditGroup(false);
    SetDepth(1002);
    // Centring needs the final window size, so it comes after all controls are made. A window 600
    // wide on a screen 1280 wide starts at x = 340.
    const LogicalSize screen = LogicalScreenSize();
    return Layout((std::int32_t(screen.width) - std::int32_t(m_window.GetWidth())) / 2,
                  (std::int32_t(screen.height) - std::int32_t(m_window.GetHeight())) / 2);
}

// All depths are offsets from the window's. With the 1002 that Init passes, the labels and the
// portrait lie at 1003, the three view buttons at 1061, the edit board at 1062 and its contents at
// 1063. The dragon is not moved here: BuildPet shifts its parts from the window's depth at the
// time it is built.
void cFriendProfile::SetDepth(std::int32_t depth)
{
    m_window.SetDepth(depth);
    for (cStaticText& label : m_labels) {
        label.SetDepth(depth + 1);
    }
    // The buttons stand over the dragon, whose tail and wings reach the Edit
    // button; the edit board lies over both.
    for (cButton* button : {&m_closeButton, &m_hiddenButton, &m_editButton}) {
        button->SetDepth(depth + 59);
    }
    m_editBack.SetDepth(depth + 60);
    m_editFrame.SetDepth(depth + 61);
    m_edit.SetDepth(depth + 61);
    m_okButton.SetDepth(depth + 61);
    m_cancelButton.SetDepth(depth + 61);
    if (m_portrait != nullptr) {
        m_portrait->SetDepth(depth + 1);
    }
}

void cFriendProfile::ShowEditGroup(bool show)
{
    for (cUIBoxWithFP* box :
         std::initializer_list<cUIBoxWithFP*>{&m_editBack, &m_editFrame, &m_edit, &m_okButton, &m_cancelButton}) {
        Lumra::Show(*box, show);
    }
    // The board takes the place of the introduction and its Edit button,
    // which would otherwise peek out from under its edge.
    Lumra::Show(m_labels[4], !show);
    // The Edit button needs both: the board put away and a record that is the player's own.
    Lumra::Show(m_editButton, !show && m_own);
}

const cFieldNote& cFriendProfile::EditNote() const
{
    return m_editNote;
}

const cStaticText& cFriendProfile::EditHint() const
{
    return m_editFrame;
}

bool cFriendProfile::DrawHint(std::u16string_view text)
{
    return m_editFrame.DrawTextW(0, 0, text, kWhite, true, true);
}

// Both the request and the stored answer go through this cut, so the record ends up with the same
// text that was sent.
std::u16string cFriendProfile::CutIntroduction(std::u16string_view text)
{
    return std::u16string(text.substr(0, WholeCharacterCut(text, kIntroductionLimit)));
}

// Builds a record of the player in the same form as a friend's, so that Open can show either kind.
FriendInfo cFriendProfile::OwnRecord()
{
    cPlayer& player = ClientPlayer();
    FriendInfo record;
    record.user_id = player.GetUserInfo().id;
    record.pc_server_num = player.GetServerNum();
    record.pc_char_slot_num = player.GetSlotNum();
    // The friend side repeats the player's own ids. Open compares exactly these three fields with
    // the player to decide m_own, so without them the player's own profile would open without its
    // Edit button.
    record.friend_user_id = record.user_id;
    record.friend_pc_server_num = record.pc_server_num;
    record.friend_pc_char_slot_num = record.pc_char_slot_num;
    const PlayerInfo& info = player.GetPlayerInfo();
    std::copy_n(info.char_name, FriendInfo::kNameSize, record.char_name);
    std::copy_n(info.self_introduction, FriendInfo::kIntroductionSize, record.self_introduction);
    // The copies above take the full array size, so the last unit is overwritten to make sure both
    // texts end.
    record.char_name[FriendInfo::kNameSize - 1] = u'\0';
    record.self_introduction[FriendInfo::kIntroductionSize - 1] = u'\0';
    record.state = 1;
    record.dragon_count = std::uint32_t(player.GetDragonCount());
    const AssistantInfo& assistant = player.GetAssistantInfo();
    record.assistant_status = assistant.status;
    record.assistant_char_id = assistant.char_id;
    record.assistant_hair_color = assistant.hair_color;
    record.assistant_hair_id = assistant.hair_id;
    const std::vector<CostumeSlot>& costumes = player.GetAssistantCostumes();
    // Costumes beyond the record's fixed slots are left out.
    for (std::size_t i = 0; i < costumes.size() && i < FriendInfo::kCostumes; ++i) {
        record.costumes[i] = costumes[i];
    }
    // The leader is the first dragon of the chosen deck.
    std::vector<DeckSlot> deck;
    player.GetSortedBattlePetsInDeck(std::int16_t(info.sel_deck_id), deck);
    std::vector<std::uint32_t> candidates;
    for (const DeckSlot& slot : deck) {
        candidates.push_back(slot.pet_id);
    }
    // Before the decks are read, the first dragon the keeper owns.
    std::uint32_t first = 0;
    if (player.GetDragonID(0, first)) {
        candidates.push_back(first);
    }
    // The first candidate with a read record wins. With deck dragons 7 and 9 and first owned
    // dragon 3, the order is 7, 9, 3; if 7 has type 0, dragon 9 becomes the leader. If none
    // qualifies, the leader fields stay as they were constructed.
    for (const std::uint32_t petId : candidates) {
        DragonInfo dragon;
        // A dragon whose record has not been read yet has no species.
        if (!player.GetDragonInfo(petId, dragon) || dragon.type == 0) {
            continue;
        }
        record.has_leader = 1;
        record.leader_dragon_id = dragon.id;
        record.leader_genome = dragon.genome;
        record.leader_type = dragon.type;
        record.leader_status = dragon.status;
        // The leader is shown with full health and mana whatever its present state. This has to
        // follow the copy of the whole status, which would otherwise overwrite it.
        record.leader_status.current_hp = dragon.status.max_hp;
        record.leader_status.current_mp = dragon.status.max_mp;
        break;
    }
    return record;
}

bool cFriendProfile::Open(const FriendInfo& record)
{
    m_record = record;
    return Open();
}

// Shows m_record as it stands. The window counts as open even when the return value is false,
// which only tells that the portrait or the dragon could not be built.
bool cFriendProfile::Open()
{
    // Shown again while open: the pair saved on opening stays the one to come back.
    if (m_closed) {
        m_replies.Take();
    } else {
        m_replies.Retake();
    }
    m_closed = false;
    // This still sees m_own from the previous record; BuildContent sets the Edit button again once
    // m_own is known.
    ShowEditGroup(false);
    const FriendInfo& record = m_record;
    cPlayer& player = ClientPlayer();
    // User, server and slot must all match: another character of the same user is not the player's
    // own record here and cannot be edited.
    m_own = record.friend_user_id == player.GetUserInfo().id && record.friend_pc_server_num == player.GetServerNum() &&
            record.friend_pc_char_slot_num == player.GetSlotNum();
    m_waiting = false;
    m_result = 0;
    const bool built = BuildContent();
    m_mode = kViewing;
    // The portrait and the dragon were just built anew and have no place yet, so the window is
    // laid out again at its present position.
    Layout(m_window.GetX(), m_window.GetY());
    return built;
}

void cFriendProfile::Close()
{
    // Restore must run once for each opening. Release and the destructor also come through here,
    // often after the window has already been closed.
    if (m_closed) {
        return;
    }
    m_replies.Restore();
    m_closed = true;
}

bool cFriendProfile::DrawLabel(std::size_t index, std::u16string_view text, bool centred)
{
    cStaticText& label = m_labels[index];
    const std::int32_t width = std::int32_t(label.GetWidth());
    // Centred text gets half of the free width on each side: 200 wide in the 500 wide introduction
    // label starts at 150. Other text starts 18 from the left edge.
    const std::int32_t x = centred ? (width - label.MeasureText(text)) / 2 : 18;
    const std::int32_t y = (std::int32_t(label.GetHeight()) - label.GetLineHeight()) / 2;
    m_labelTexts[index] = std::u16string(text);
    return label.DrawTextW(x, y, text, kWhite, true, true);
}

bool cFriendProfile::BuildContent()
{
    // Dropped first, so that a portrait that cannot be built leaves none instead of the previous
    // character's.
    m_portrait.reset();
    // Title.
    m_titleText = TextOf(m_own ? kTextOwnTitle : kTextOtherTitle);
    m_window.EraseText();
    m_window.SetFontSize(24);
    m_window.DrawTextW((std::int32_t(m_window.GetWidth()) - m_window.MeasureText(m_titleText)) / 2,
                       34 - m_window.GetLineHeight() / 2, m_titleText, kProfileTitleColour, true, true);

    // Level, name and experience.
    const std::uint32_t level = m_record.assistant_status.level;
    const std::int32_t rows = std::int32_t(Game().AssistantLevels().size());
    // Level 0 is not looked up and counts as needing 0; a negative result is also shown as 0
    // below, since the conversion to unsigned would turn it into a huge number.
    const std::int32_t need = level == 0 ? 0 : cQuickDialog::ExpNeeded(std::int32_t(level), rows);
    const std::u16string name = ProfileField(m_record.char_name, FriendInfo::kNameSize);
    cStaticText& top = m_labels[1];
    top.SetFontSize(16);
    const std::u16string levelLine = u"Lv." + Number(level) + u"   " + name;
    top.DrawTextW(18, 18, levelLine, kWhite, true, true);
    top.SetFontSize(11);
    const std::u16string expLine =
        u"EXP : " + Number(m_record.assistant_status.current_exp) + u"/" + Number(std::uint32_t(std::max(need, 0)));
    top.DrawTextW(18, 56, expLine, kWhite, false, true);
    top.SetFontSize(16);
    // These two lines are drawn directly at their own font sizes, not through DrawLabel, so their
    // text is recorded here by hand.
    m_labelTexts[1] = levelLine + u"\n" + expLine;

    // Friends (only known for the own character) and dragons.
    if (m_own) {
        std::size_t friends = 0;
        for (const FriendInfo& f : ClientPlayer().GetFriendList()) {
            // The player's list can hold entries in other states; only those in state 1 count as
            // friends. Five entries with three in state 1 give 3.
            friends += f.state == 1 ? 1 : 0;
        }
        DrawLabel(2, Fill(TextOf(kTextFriendCount), {Number(friends), Number(kMaxFriends)}), false);
    } else {
        // Label and text may still hold the player's own count from an earlier opening.
        m_labels[2].EraseText();
        m_labelTexts[2].clear();
    }
    m_labels[2].SetVisible(m_own);
    DrawLabel(3, Fill(TextOf(kTextDragonCount), {Number(m_record.dragon_count)}), false);
    DrawLabel(4, ProfileField(m_record.self_introduction, FriendInfo::kIntroductionSize), true);

    Lumra::Show(m_hiddenButton, false);
    Lumra::Show(m_editButton, m_own);

    // Both are built before the results are joined, so a missing portrait does not keep the dragon
    // from appearing.
    const bool portrait = BuildPortrait();
    const bool pet = BuildPet();
    return portrait && pet;
}

bool cFriendProfile::BuildPortrait()
{
    const char16_t* folder = nullptr;
    for (const CharacterInfo& row : Game().Characters()) {
        if (row.id == m_record.assistant_char_id) {
            folder = row.file_name.c_str();
            break;
        }
    }
    // An assistant id without a row in the character table means no portrait; the rest of the
    // window still works, as the users of m_portrait check it for null.
    if (folder == nullptr) {
        return false;
    }
    auto portrait = std::make_unique<cCharacter>();
    const std::u16string path = u"ResourceFiles/Character/" + std::u16string(folder);
    if (!portrait->Init(m_app, m_renderer, path.c_str(), m_record.assistant_char_id)) {
        return false;
    }
    cCharacterBody& body = portrait->Body();
    // Only our own dyes are known: the record carries none of another keeper's.
    // Ours are in the screen's player model, as for her figure in the cottage.
    body.SetForeignWardrobe(!m_own);
    if (m_own) {
        body.SetDataSources(&Game(), &ClientPlayer());
    }
    // A costume that no longer loads leaves its layer bare; the rest still shows.
    body.SetEquipment(std::vector<CostumeSlot>(m_record.costumes.begin(), m_record.costumes.end()));
    body.SetHairStyle(m_record.assistant_hair_id);
    body.SetHairColor(m_record.assistant_hair_color);
    portrait->SetDepth(m_window.GetDepth() + 1);
    // Our bodies are drawn at 240 x 520: scaled to stand whole on the backdrop.
    portrait->SetScale(kPortraitScale, kPortraitScale);
    portrait->SetEnable(true);
    portrait->SetVisible(true);
    // Handed over only when complete; any earlier return leaves m_portrait empty.
    m_portrait = std::move(portrait);
    return true;
}

bool cFriendProfile::BuildPet()
{
    m_pet.reset();
    // A record without a leader is a normal case and no failure, so the result is true with m_pet
    // left null.
    if (m_record.has_leader == 0) {
        return true;
    }
    auto pet = std::make_unique<cPet>();
    if (!pet->Init(m_renderer, m_record.leader_dragon_id, false, &m_record.leader_genome, m_record.leader_type) ||
        !pet->CreateModel(0)) {
        return false;
    }
    // The stage is narrower than a grown dragon's tail.
    pet->Skin().SetRootScale(0.8f, 0.8f);
    pet->Skin().ShiftPartsDepth(m_window.GetDepth() + 2);
    m_pet = std::move(pet);
    return true;
}

bool cFriendProfile::Layout(std::int32_t x, std::int32_t y)
{
    m_window.SetPosition(x, y);
    const std::int32_t w = std::int32_t(m_window.GetWidth());
    const std::int32_t h = std::int32_t(m_window.GetHeight());
    m_closeButton.SetPosition(x + w - std::int32_t(m_closeButton.GetWidth()) - 24, y + 10);
    m_hiddenButton.SetPosition(x + 334, y + 311);
    m_editButton.SetPosition(x + 389, y + 443);
    m_labels[0].SetPosition(x + 23, y + 74);
    // With the heights made in Init the tops lie at 79, 79 + 80 + 8 = 167 and 167 + 36 + 8 = 211
    // below the window's top.
    std::int32_t labelY = y + 79;
    for (std::size_t i = 1; i <= 3; ++i) {
        m_labels[i].SetPosition(x + 304, labelY);
        labelY += std::int32_t(m_labels[i].GetHeight()) + 8;
    }
    m_labels[4].SetPosition(x + (w - std::int32_t(m_labels[4].GetWidth())) / 2, y + 502);
    if (m_portrait != nullptr) {
        // The width is scaled here before centring. A body 240 wide takes 192 on the screen, so it
        // starts (270 - 192) / 2 = 39 into the backdrop, at x + 59.
        const std::int32_t width = std::int32_t(float(m_portrait->GetWidth()) * kPortraitScale);
        m_portrait->SetPosition(x + kBackdropX + (kBackdropWidth - width) / 2, y + kBackdropY + 2);
    }
    // The edit group lies over the lower half of the window.
    const std::int32_t backX = x + (w - std::int32_t(m_editBack.GetWidth())) / 2;
    const std::int32_t backY = y + h - std::int32_t(m_editBack.GetHeight()) - 16;
    m_editBack.SetPosition(backX, backY);
    m_editFrame.SetPosition(backX + 20, backY + 14);
    m_edit.SetPosition(backX + (std::int32_t(m_editBack.GetWidth()) - std::int32_t(m_edit.GetWidth())) / 2, backY + 44);
    const std::int32_t buttonsY = backY + 44 + std::int32_t(m_edit.GetHeight()) + 12;
    // OK ends 8 left of the board's middle and Cancel starts 8 right of it, so the gap stays
    // centred even if the two differ in width.
    const std::int32_t mid = backX + std::int32_t(m_editBack.GetWidth()) / 2;
    m_okButton.SetPosition(mid - 8 - std::int32_t(m_okButton.GetWidth()), buttonsY);
    m_cancelButton.SetPosition(mid + 8, buttonsY);
    PlacePet();
    return true;
}

void cFriendProfile::PlacePet()
{
    if (m_pet == nullptr) {
        return;
    }
    const LogicalSize screen = LogicalScreenSize();
    const std::int32_t x = m_window.GetX();
    const std::int32_t y = m_window.GetY();
    const std::int32_t w = std::int32_t(m_window.GetWidth());
    cSkelAnimSkin& skin = m_pet->Skin();
    // The root bone is placed relative to the middle of the screen, so half the screen size is
    // taken off. A 600 wide window at x = 340, y = 10 on a 1280 x 720 screen gives 340 + 300 - 640
    // + 140 = 140 across and 10 - 360 + 490 = 140 down.
    skin.SetBonePosition(float(x + w / 2 - std::int32_t(screen.width) / 2 + 140),
                         float(y - std::int32_t(screen.height) / 2 + 490), u"root");
    skin.UpdatePose(true);
    if (cSkelAnimBone* main = skin.MainSkeleton()) {
        // Evaluating the animation here would put the root back on its keys.
        main->UpdateWorldTransforms();
    }
}

bool cFriendProfile::Update(const UIInputEvent* events, int count)
{
    // Nothing is fed while an answer is due. OnReply relies on this: it reads the introduction
    // from m_edit again, which therefore still holds what was sent.
    if (m_waiting) {
        return false;
    }
    if (m_closed) {
        return true;
    }
    const FrameInput input{events, count};
    if (!FeedInput(input, m_closeButton, m_hiddenButton, m_editButton, m_window) || !FeedEach(input, m_labels)) {
        return false;
    }
    if (m_portrait != nullptr && !m_portrait->Update(events, count)) {
        return false;
    }
    if (m_pet != nullptr && m_pet->IsEnable()) {
        // One tick of its idle animation.
        m_pet->Update();
    }
    // The note and the limit hint share the line in m_editFrame: the first callback draws the note
    // there, the second draws the hint again.
    if (!FeedInput(input, m_editBack, m_edit, m_okButton, m_cancelButton, m_editFrame) ||
        !m_editNote.Update(
            {&m_edit}, [this](std::u16string_view note) { return DrawHint(note); },
            [this] { return DrawHint(TextOf(kTextLimitHint)); })) {
        return false;
    }
    // Comes last because it reads the clicked states that this frame's events have just produced.
    return StepMode();
}

bool cFriendProfile::StepMode()
{
    cGameStateManager* manager = &Manager();
    switch (m_mode) {
    case kViewing:
        if (m_closeButton.GetState() == kControlClicked) {
            Close();
        } else if (m_own && m_editButton.GetState() == kControlClicked) {
            ShowEditGroup(true);
            // The field may still hold an edit that was cancelled or could not be sent, so each
            // edit starts from the introduction in the record.
            m_edit.ClearText();
            m_edit.InsertText(ProfileField(m_record.self_introduction, FriendInfo::kIntroductionSize));
            m_edit.Select(true);
            m_mode = kEditing;
        }
        break;
    case kEditing:
        // The introduction is one line: Enter saves it as OK does.
        if (m_okButton.GetState() == kControlClicked || EnterIn(m_edit)) {
            ShowEditGroup(false);
            // A request that cannot be sent leads straight back to viewing with the record
            // unchanged.
            if (SendIntroduction()) {
                m_mode = kSaving;
            } else {
                m_mode = kViewing;
            }
        } else if (m_cancelButton.GetState() == kControlClicked) {
            ShowEditGroup(false);
            m_mode = kViewing;
        }
        break;
    case kSaving:
        // Reached only after OnReply has cleared m_waiting, so m_result is the answer to this
        // request. On 0 the record already holds the new text and only the label has to be drawn
        // again.
        if (m_result == 0) {
            DrawLabel(4, ProfileField(m_record.self_introduction, FriendInfo::kIntroductionSize), true);
            m_mode = kViewing;
        } else if (m_result == eBRPE_INVALID_VALUE || m_result == eBRPE_PROCESS_ERROR) {
            // Kept aside because m_result is cleared before the message is chosen from it.
            const std::int32_t result = m_result;
            m_result = 0;
            m_mode = kViewing;
            manager->ShowText(result == eBRPE_INVALID_VALUE ? kTextRefused : kTextFailed);
            Close();
        }
        break;
    default:
        break;
    }
    return true;
}

bool cFriendProfile::SendIntroduction()
{
    const std::u16string text = CutIntroduction(m_edit.GetText());
    // The field takes over the cut text, so what stands in it equals what is sent.
    if (text != m_edit.GetText()) {
        m_edit.ClearText();
        m_edit.InsertText(text);
    }
    if (!SendRequest(Msg::WriteSelfIntroductionReq{text})) {
        return false;
    }
    // Set only once the request is out; set before a failed send, it would stop Update with no
    // answer coming to release it.
    m_waiting = true;
    return true;
}

void cFriendProfile::OnReply(cStdPacket& packet)
{
    // Other packets that arrive while this window holds the handler are ignored and leave
    // m_waiting as it is.
    if (packet.GetId() != Msg::WriteSelfIntroductionAns::kId) {
        return;
    }
    const std::uint32_t code = ReadReplyCode(packet);
    if (code == 0) {
        const std::u16string text = CutIntroduction(m_edit.GetText());
        // The array is cleared first because the copy writes no terminator: "Hi" over "Hello"
        // would otherwise read "Hillo". The copy itself relies on kIntroductionLimit not exceeding
        // the array's size.
        std::fill(std::begin(m_record.self_introduction), std::end(m_record.self_introduction), u'\0');
        std::copy(text.begin(), text.end(), m_record.self_introduction);
        ClientPlayer().SetSelfIntroduction(m_record.self_introduction);
        m_result = 0;
    } else {
        m_result = std::int32_t(code);
    }
    // Cleared for success and failure alike, so that Update runs again and StepMode can act on
    // m_result.
    m_waiting = false;
}

bool cFriendProfile::Render()
{
    // A closed window draws nothing and still reports success; false is left for a control that
    // failed to render.
    if (m_closed) {
        return true;
    }
    if (!m_window.Render() || !RenderEach(m_labels)) {
        return false;
    }
    if (m_pet != nullptr && m_pet->IsVisible() && !m_pet->Render()) {
        return false;
    }
    if (!m_closeButton.Render() || !m_hiddenButton.Render() || !m_editButton.Render()) {
        return false;
    }
    if (m_portrait != nullptr && !m_portrait->Render()) {
        return false;
    }
    return m_editFrame.Render() && m_editBack.Render() && m_edit.Render() && m_okButton.Render() &&
           m_cancelButton.Render();
}

} // namespace Lumra
