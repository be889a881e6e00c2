#pragma once

#include "client/core/GameState.h"
#include "client/core/FieldNote.h"
#include "client/core/ReceiverScope.h"
#include "client/pets/PetDirectingDlg.h"
#include "client/pets/PetPairPopup.h"
#include "client/pets/PetSelectView.h"
#include "framework/StdPacket.h"
#include "gamedata/CharacterRecords.h"
#include "gamedata/InjectionEntry.h"
#include "ui/EditControl.h"
#include "ui/ImageBox.h"
#include "ui/StaticText.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Lumra {

class cPet;
class cPetButton;
class cStdPacket;

// The pet menu (state 22): the dragons of the habitats in a pet list with its
// detail panel, and what the player does with the selected one: farewell,
// breeding with a partner, DNA injection from a donor and hatching an egg
// under a new name; a new dragon is presented in the new-pet dialog.
class cPetMenu final : public cGameState {
public:
    enum eMode : std::int32_t {
        kModeBrowse = 0,
        kModeNameEntry = 1,
        kModeHatchReply = 2,
        kModeFarewellReply = 3,
        kModeBreedPopup = 4,
        kModePartnerChoice = 5,
        kModeBreedReply = 6,
        kModeInjectPopup = 7,
        kModeDonorChoice = 8,
        kModeInjectReply = 9,
        kModeNewPet = 10,
        kModeBreedResult = 11,
    };
    // Bar groups and keys.
    static constexpr std::int32_t kGroupMain = 1, kGroupName = 2, kGroupPartner = 5, kGroupBreedPopup = 6,
                                  kGroupInjectPopup = 7, kGroupDonor = 8;
    static constexpr std::int32_t kKeyFarewell = 0, kKeyBreed = 1, kKeyInject = 2, kKeyHatch = 3, kKeyBack = 4,
                                  kKeyConfirm = 3, kKeyCancel = 4;
    enum eBreedButton : std::int32_t { kSpecialMating = 0, kNormalMating = 1, kBreedCancel = 2 };
    enum eInjectButton : std::int32_t { kInjectButton = 0, kInjectCancel = 1 };
    enum eSlot : std::int32_t {
        kSlotFirst = cPetPairPopup::kSlotFirst,
        kSlotPartner = cPetPairPopup::kSlotSecond,
        kSlotResult = cPetPairPopup::kSlotResult,
    };

    cPetMenu();
    ~cPetMenu() override;

    bool Init(cClientHost* app, cRenderer* renderer) override;
    bool Update() override;
    bool Render() override;
    bool Release() override;
    // The scripted tutorial's steps on this screen (kinds 2 to 10 and 16).
    bool StartEvent(std::int32_t kind) override;
    bool HandleEventInput(const UIInputEvent* events, int count) override;

    static void OnPacket(cStdPacket& packet, void* user);
    void OnReply(cStdPacket& packet);

    // The tutorial's pointers, in order: menu button, detail tab, menu,
    // menu button, menu icon, push.
    enum eMark : std::size_t {
        kMarkMenuButton = 0,
        kMarkInfoTab = 1,
        kMarkMenu = 2,
        kMarkQuickButton = 3,
        kMarkQuickIcon = 4,
        kMarkPush = 5,
    };
    cImageBox& TutorialMark(std::size_t n) { return tutorialMarks[n]; }

    std::int32_t GetMode() const { return mode; }
    // The scripted step the screen plays (or played last).
    std::int32_t EventKind() const { return m_eventKind; }
    cPetSelectView& PetList() { return petList; }
    cPetDirectingDlg& NewPetDialog() { return newPetDialog; }
    cButton& BreedButton(std::int32_t i) { return breeding.Button(std::size_t(i)); }
    cButton& InjectButton(std::int32_t i) { return injection.Button(std::size_t(i)); }
    cPetButton* BreedPetButton(std::int32_t i) const { return breeding.Slot(std::size_t(i)); }
    cPetButton* InjectPetButton(std::int32_t i) const { return injection.Slot(std::size_t(i)); }
    cStaticText& NameWindow() { return nameWindow; }
    cEditControl& NameEdit() { return nameEdit; }
    const cFieldNote& NameNote() const { return nameNote; }
    cStaticText& BreedPopup() { return breeding.Frame(); }
    const cStaticText& BreedTitle() const { return breeding.TitlePlate(); }
    const cStaticText& InjectTitle() const { return injection.TitlePlate(); }
    cStaticText& InjectPopup() { return injection.Frame(); }
    std::uint32_t SelectedDragon() const { return dragonA; }
    std::uint32_t PartnerDragon() const { return dragonB; }
    std::int32_t ReplyResult() const { return replyResult; }

private:
    bool InitBar();
    bool InitNameWindow();
    bool ResetPetList();
    void ShowMainBarGroup();
    bool UpdateBarForSelection(bool switchGroup);
    bool FeedControls(const UIInputEvent* events, int count);
    // The name window's own input: its frame, its edit and the note over it.
    bool FeedNameWindow(const UIInputEvent* events, int count);
    bool UpdateMode(const UIInputEvent* events, int count);

    // Browse and farewell.
    bool UpdateBrowse();
    bool UpdateMainButtons();
    // A click on a greyed action while no dragon is picked says to pick one.
    void ExplainGreyedActions();
    bool RequestFarewell();
    bool FinishFarewell();
    void OnFarewell(cStdPacket& packet);

    // What the breeding and injection popups share: opening over the list
    // with the first dragon (and the second, once chosen), closing, the
    // cancel button, and the choice of the second dragon from the list.
    static const PetPairPolicy kBreedingPair;
    static const PetPairPolicy kInjectionPair;
    // Opens the popup; on success the menu waits in its popup mode.
    bool OpenPopup(cPetPairPopup& popup);
    // A new pair from the bar: no second dragon yet, the popup opened.
    bool StartPair(cPetPairPopup& popup);
    bool ShowPairPopup(cPetPairPopup& popup);
    void ClosePairPopup(cPetPairPopup& popup);
    bool UpdatePairPopup(cPetPairPopup& popup);
    bool UpdateSecondChoice(cPetPairPopup& popup);
    bool ChooseSecondDragon(std::int32_t group);
    bool BackToBrowse(std::uint32_t select);

    // Breeding.
    bool OpenBreedPopup();
    bool UpdateBreedPopup();
    bool RequestCreatePet();
    bool FinishBreeding();
    bool UpdateBreedResult();
    bool FinishNewPet();
    void OnCreatePet(cStdPacket& packet);

    // DNA injection.
    bool OpenInjectPopup();
    bool UpdateInjectPopup();
    bool RequestDnaInjection();
    bool FinishInjection();
    void OnDnaInjection(cStdPacket& packet);
    std::u16string InjectQuestion();
    bool InjectionPrice(std::uint32_t target, std::uint32_t donor, std::int64_t& price, bool& matched,
                        std::vector<InjectionEntry>* entries);

    // Hatching.
    bool OpenNameWindow();
    void CloseNameWindow();
    bool UpdateNameEntry();
    bool RequestHatching();
    bool FinishHatching();
    void OnHatching(cStdPacket& packet);

    // Tutorial steps.
    bool InitTutorialMarks();
    bool StartTutorialStep(std::int32_t kind);
    bool TutorialCanBreed();
    bool TutorialNewestIsEgg() const;
    void PlaceMarkAbove(std::size_t mark, const cUIBoxWithFP& target, std::int32_t depth);
    void PlaceMarkAbove(std::size_t mark, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t depth);
    void BlinkMark(std::size_t mark);
    void HideMark(std::size_t mark);
    void LockListControls();
    bool FeedBreedButtons(const UIInputEvent* events, int count);

    // The detail panel's dragon moves on its own while it is shown: its idle
    // motion follows the panel's model and leaves before the model does.
    void SyncIdleMotion();
    void StopIdleMotion();

    bool Send(cStdPacket& packet);
    // The request written into its own packet and sent.
    template <typename Message> bool Send(const Message& request)
    {
        cStdPacket packet(Message::kId);
        return request.Write(packet) && Send(packet);
    }
    // The gold a reply says the keeper holds now.
    void KeepGold(std::int32_t gold);
    void ShowText(std::uint32_t id);

    cImageBox background;
    std::int32_t mode = kModeBrowse;
    cPetSelectView petList;
    std::int32_t savedPage = 0;
    std::array<cImageBox, 6> tutorialMarks;
    std::int32_t tutorialTabDepth = 0;
    cStaticText nameWindow;
    cEditControl nameEdit;
    cFieldNote nameNote;
    cUIBoxWithShader dimBox;
    cPetDirectingDlg newPetDialog;
    DragonInfo parentInfoA;
    DragonInfo parentInfoB;
    std::int32_t savedAssistantDepth = 0;
    std::uint32_t firstParentId = 0;
    std::uint32_t dragonA = 0;
    std::uint32_t dragonB = 0;
    std::uint8_t partnerChosen = 0;
    std::uint8_t matingType = 0;
    std::uint8_t canBreed = 0;
    // The greyed action the button went down on; -1 for none.
    std::int32_t greyedPress = -1;
    cPetPairPopup breeding{kBreedingPair};
    cPetPairPopup injection{kInjectionPair};
    std::int32_t replyResult = 0;
    const cPet* idleModel = nullptr;
    std::uint32_t idleKey = 0;
    bool m_released = true;
    cReceiverScope m_replies{&cPetMenu::OnPacket, this};
};

} // namespace Lumra
