#pragma once

#include "client/core/ReceiverScope.h"
#include "client/pets/PetDeckPanel.h"
#include "client/pets/PetDetailPanel.h"
#include "client/pets/PetGenePopup.h"
#include "client/pets/PetItemStrip.h"
#include "client/pets/PetNameEntry.h"
#include "client/pets/PetSortSelector.h"
#include "framework/Root.h"
#include "framework/StdPacket.h"
#include "gamedata/CharacterRecords.h"
#include "gamedata/ItemInfo.h"
#include "ui/AnimatedImageBox.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/EditControl.h"
#include "ui/GageBox.h"
#include "ui/ImageBox.h"
#include "ui/PageList.h"
#include "ui/ProgressBox.h"
#include "ui/ResizingBox.h"
#include "ui/StaticText.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Lumra {

class cClientHost;
class cPet;
class cPetButton;
struct PetInfo;
class cSound;
class cSoundFactory;
class cStdPacket;

// What a view shows; fixed when it is made.
enum ePetViewKind : std::int32_t {
    kPetViewHabitat = 0,
    kPetViewDeck = 1,
    kPetViewParty = 2,
    kPetViewBook = 3,
};

enum ePetViewMode : std::int32_t {
    kPetViewModeNone = 0,
    kPetViewModeBrowse = 1,
    kPetViewModeRename = 2,
    kPetViewModeRenameOut = 3,
    kPetViewModeUseItemOut = 4,
    kPetViewModeExpandOut = 5,
    kPetViewModeFriendItemOut = 6,
    kPetViewModeGeneInfo = 7,
};

// The detail panel's tabs.
enum ePetDetailTab : std::int32_t { kDetailTabInfo = 0, kDetailTabGenes = 1, kDetailTabItems = 2 };

// What a guided moment leaves open in the view (SetEventStep).
enum ePetViewStep : std::int32_t {
    kPetViewStepFree = 0,
    kPetViewStepFirstPet = 1,  // the first dragon's button alone
    kPetViewStepLastPet = 2,   // the last dragon's button alone
    kPetViewStepMiddleTab = 3, // the detail's middle tab alone
    kPetViewStepDeck = 4,      // no dragon's button, no paging
    kPetViewStepOccupied = 5,  // the empty places alone, no paging
    kPetViewStepControls = 6,  // the controls around the buttons shut
};

// Reads the reply to an item use into the player model; errorCode gets 0 or
// the refusal's code.
void ReadUseItemReply(cStdPacket& packet, std::int32_t& errorCode);

// How its owner uses a view; set after Init.
struct PetViewOptions {
    // The open detail locks and dims the quick menu; a click beside it closes it.
    bool modalDetail = false;
    // The selected card's dragon becomes the view's selection, its detail shown.
    bool trackSelection = true;
    // The player's own dragons fill the list; otherwise only the records set.
    bool fillFromPlayer = true;
    // The cards show their HP and MP bars.
    bool statusBars = true;
    // Decks are chosen whole, not filled: one without dragons cannot be picked.
    bool readOnlyDeck = false;
    // Habitat cards mark the dragons that stand in a deck.
    bool showDeckMarks = false;
    // A full habitat says on the bar under the list how to make room.
    bool fullHabitatNote = false;
};

// The paged grid of pet buttons every pet screen shows dragons through, with
// the detail panel of the selected dragon, the sort selector, the name entry,
// the gene popup, the item strip and the deck slots. Its owner calls Init
// with a kind, enters the browse mode, feeds it frames and asks it what the
// player chose.
// The panels own their controls; the view's owners reach them through the panels.
class cPetSelectView : public cRoot {
public:
    cPetSelectView();
    ~cPetSelectView() override;
    cPetSelectView(const cPetSelectView&) = delete;
    cPetSelectView& operator=(const cPetSelectView&) = delete;

    virtual bool Init(cClientHost* app, cRenderer* renderer, std::int32_t kind);
    virtual bool Update();
    virtual bool Render();
    virtual bool Release();
    virtual bool SetMode(std::int32_t mode, bool enter);
    virtual bool UpdateMode(const UIInputEvent* events, int count);
    virtual bool EnterBrowse();
    virtual bool UpdateBrowse(const UIInputEvent* events, int count);
    virtual bool EnterRename();
    virtual bool UpdateRename(const UIInputEvent* events, int count);
    virtual bool RequestRename();
    virtual bool FinishRename();
    virtual bool RequestUseItem();
    virtual bool FinishUseItem();
    virtual bool RequestHabitatExpansion();
    virtual bool FinishHabitatExpansion();
    virtual bool RequestUseItemForFriend();
    // The item strip of the detail panel's third tab.
    bool BuildItemButtons();
    bool UpdateItemButtons();
    bool ClearItemButtons();
    void PlaceItemButtons();
    // Checks the entry's item against the selected dragon and sends its use.
    bool PickItem(const UsableItemEntry& entry);
    void OnUseItemForFriend(cStdPacket& packet);
    void OnUseItem();
    virtual bool OpenGeneInfo();
    virtual bool UpdateGeneInfo(const UIInputEvent* events, int count);
    virtual bool SetPosition(std::int32_t x, std::int32_t y);

    // Selection and detail.
    bool ShowSelectedDetail();
    bool HideDetail();
    bool ResetButtons();
    bool SelectPet(std::uint32_t petId);
    // The same, searching only the positions of `deck` (deck slots).
    bool SelectPetInDeck(std::int32_t deck, std::uint32_t petId);
    bool RemovePetFromList(std::uint32_t petId);
    bool SetButtonPetId(std::int32_t index, std::uint32_t petId);
    bool ShowPetDetail(std::int32_t tab);

    // Filters and counters of the habitat screens.
    bool FilterByType(std::uint16_t petType);
    bool FilterHatched(bool includeEggs);
    bool FilterInjectionDonors(std::uint16_t petType);
    bool CountSameTypeHatched(std::uint32_t petId, std::int32_t& count);
    bool CountInjectionDonors(std::uint32_t petId, std::int32_t& count);
    bool SortPets();

    // The buttons of each kind and what they show.
    bool BuildHabitatButtons();
    bool BuildPartyButtons();
    bool BuildBookButtons();
    bool SetPetOnButton(std::int32_t index, std::uint32_t petId, const DnaRecord* genome, std::uint16_t petType,
                        std::int32_t thumbnailValue, const char16_t* name, const DragonStatus* status,
                        const std::vector<DragonSkill>* skills);
    // The captions SetPetOnButton writes on the card of its kind, before its
    // picture is made; `type` becomes the species the card shows.
    bool SetPetCaptions(cPetButton& button, std::uint32_t petId, const DnaRecord* genome, std::uint16_t& type,
                        const char16_t* name, const DragonStatus* status, const std::vector<DragonSkill>* skills);
    bool SetPetOnButtonById(std::uint32_t petId, const DnaRecord* genome, std::uint16_t petType,
                            std::int32_t thumbnailValue, bool includeEmpty, const char16_t* name,
                            const DragonStatus* status, const std::vector<DragonSkill>* skills);
    bool SetCostLabel(cPetButton& button, std::int32_t cost, bool clear);
    bool SetBookNumberLabel(cPetButton& button, std::uint32_t number);
    bool SetGeneLines(cPetButton& button, std::uint16_t petType, const DnaRecord& genome);
    bool SetDeckMarkLabel(cPetButton& button, std::uint32_t petId, bool clear);
    // A dragon's name along a card's or slot's bottom, centred: smaller, then
    // on two lines, before it is cut.
    static bool SetNameLabel(cPetButton& button, const std::u16string& text, std::uint32_t colour, bool clear);
    // A habitat card's captions for one of the player's dragons: its deck
    // mark and gene lines, or its cost; then its name.
    // The card's captions; `hint`, when given, stands at the foot in the
    // name's place.
    void SetHabitatLabels(cPetButton& button, const DragonInfo& dragon, const std::u16string* hint = nullptr);
    // The habitat card of `petId` says `hint` (what the next click on it
    // does) over its name; the card that said it before is drawn as it was.
    // An empty hint, or no dragon, leaves every card plain.
    bool SetCardHint(std::uint32_t petId, const std::u16string& hint);
    std::uint32_t HintedPetId() const { return hintedPetId; }
    const std::u16string& CardHint() const { return cardHint; }
    bool SetButtonImages(cPetButton& button);

    // Upkeep of the list.
    bool ClearPetButtons();
    bool ClearGeneMarks();
    bool ClearGeneInfoMarks();
    bool AddPetButton(std::uint32_t dragonId);
    bool RemovePetButton(std::uint32_t dragonId);
    bool SetPetRecords(const std::vector<DragonInfo>& records, std::uint32_t region, std::uint16_t stage);
    bool SetAttributeIcon(cPetButton& button);
    void SetGaugeAnimation(bool on);
    bool UpdateHpMpBars();
    bool UpdateHpMpBar(std::int32_t index);
    std::int32_t GetButtonsSpan() const;
    std::int32_t GetPetButtonX(std::int32_t index) const;
    std::int32_t GetPetButtonY(std::int32_t index) const;
    std::int32_t GetPetButtonWidth(std::int32_t index) const;
    bool SetEventStep(std::int32_t step);
    void LockPaging(bool lock);
    bool UpdateHabitatSpaceText();
    // The bar under the list says how to make room while the habitat is full.
    bool UpdateFullHabitatNote(bool full);
    bool IsFullHabitatNoteShown() const { return fullNoteShown; }
    const cStaticText& TitleBar() const { return titleText; }
    bool UpdateDeckPageTitle();
    // Shows the current page's buttons, hides the others and tells them.
    bool ShowCurrentPage();

    // ---- Detail panel, gene marks, gene previews and the gene popup.
    // One trait row of the breeding reveal.
    struct RevealStep {
        std::uint8_t child[2] = {0, 0};
        std::uint8_t parentA[2] = {0, 0};
        std::uint8_t parentB[2] = {0, 0};
        cStaticText* childMark = nullptr;
        cStaticText* markA = nullptr;
        cStaticText* markB = nullptr;
    };
    bool GetSelectedPetInfo(DragonInfo& out, std::uint8_t& hatched) const;
    // The information card; the new-pet presentation draws its own with it.
    static bool DrawPetInfoCard(const DragonInfo& dragon, cStaticText& box, const PetInfo& info, bool own);
    bool PlaceDetailPanel(std::int32_t x, std::int32_t y);
    bool ShowInjectionPreview(bool show, std::int32_t bottomHeight, const DragonInfo* target, const DragonInfo* donor);
    bool ShowBreedingPreview(bool show, std::int32_t bottomHeight, const DragonInfo* parentA,
                             const DragonInfo* parentB);
    bool StartBreedingReveal(const DragonInfo& child);
    bool UpdateBreedingReveal(const UIInputEvent* events, int count);
    bool StopBreedingReveal();
    bool HideGenePopup();
    bool PlaceGenePopup(std::int32_t width, std::int32_t height, std::int32_t bottomHeight);
    std::int32_t GetKind() const { return kind; }
    std::int32_t GetMode() const { return mode; }
    cPet* GetPetModel() const { return petModel.get(); }
    // The record of a foreign or book dragon; null when none has that id.
    const DragonInfo* FindRecord(std::uint32_t petId) const;

    // The panels and controls its owner locks, reads or points at.
    cPetDetailPanel& Detail() { return detail; }
    cPetSortSelector& Sorting() { return sorting; }
    cPetNameEntry& NameEntry() { return nameEntry; }
    cPetGenePopup& GeneInfo() { return geneInfo; }
    const cPetItemStrip& ItemStrip() const { return itemStrip; }
    cPetDeckPanel& DeckPanel() { return deckPanel; }
    cPageList& PageList() { return pageList; }
    const cPageList& PageList() const { return pageList; }
    cButton& SpaceButton() { return spaceButton; }
    const std::vector<cPetButton*>& PetButtons() const { return petButtons; }

    const PetViewOptions& Options() const { return options; }
    void SetOptions(const PetViewOptions& set) { options = set; }
    // Drawn, and taking input.
    bool IsVisible() const { return visible != 0; }
    void SetVisible(bool shown) { visible = shown ? 1 : 0; }
    bool IsActive() const { return active != 0; }
    void SetActive(bool on) { active = on ? 1 : 0; }

    // The selection: its dragon, its card, and whether the dragon is the player's.
    std::uint32_t SelectedPetId() const { return selectedPetId; }
    std::int32_t SelectedIndex() const { return selectedIndex; }
    bool IsOwnSelected() const { return ownSelected != 0; }
    // The deck slot the next placement fills.
    void SetSelectedIndex(std::int32_t index) { selectedIndex = index; }
    bool IsDetailShown() const { return detailShown != 0; }
    std::int32_t DetailTab() const { return detailTab; }
    bool AreTabsLocked() const { return tabsLocked != 0; }
    bool IsRevealRunning() const { return revealRunning != 0; }
    // A request is on its way; the code the last one ended with (0: it took).
    bool IsWaitingReply() const { return waitingReply != 0; }
    std::int32_t ReplyError() const { return replyError; }
    std::int32_t GetX() const { return position[0]; }
    std::int32_t GetY() const { return position[1]; }
    // The tutorial step the view was last locked for.
    std::int32_t EventStep() const { return lockStep; }
    // A tutorial step that takes the name, space and sort controls away and
    // leaves the paging as it is.
    void LockControlsForStep(std::int32_t step);

    // The foreign or book dragons' records the view lists.
    const std::vector<DragonInfo>& PetRecords() const { return petRecords; }
    // The records dropped; the selection is no longer one of the player's.
    void ForgetRecords();
    // A record's HP and MP as a battle has them; its bar follows a change.
    void SetRecordCondition(std::size_t index, std::int32_t hp, std::int32_t mp);
    // The dragon types the player has in the book.
    const std::vector<std::uint16_t>& BookTypes() const { return bookTypes; }
    void SetBookTypes(std::vector<std::uint16_t> types) { bookTypes = std::move(types); }

    // ---- Deck slots (kind 1): decks are pages, positions their buttons.
    std::int32_t GetDeckCount() const;
    std::int32_t GetSlotsPerDeck() const;
    bool BuildDeckButtons();
    bool EmptySlot(std::int32_t index);
    bool SetLeader(std::int32_t deck, std::int32_t slot);
    bool EnsureLeaders();
    bool UpdateDeckEnables();
    bool IsDeckEmpty(std::int32_t deck);
    bool CountPetsInDeck(std::int32_t deck, std::int32_t& count);
    bool GetDeckOfButton(std::int32_t index, std::int32_t& deck) const;
    bool SetDeckPage(std::int32_t page);
    bool UpdateDeckCostText();

    // ---- Renaming, habitat expansion and the request frame they share.
    void HideFindWindow();
    void LockForPopup(bool lock);
    bool ConfirmHabitatExpansion();
    void OnRename(cStdPacket& packet);
    void OnHabitatExpansion(cStdPacket& packet);
    // The packet handler every request of the view installs.
    static void OnPacket(cStdPacket& packet, void* view);
    void DispatchReply(cStdPacket& packet);
    // Installs the view's handler, sends, and waits for the reply.
    bool SendRequest(cStdPacket& packet);
    // The request written into its own packet and sent so.
    template <typename Message> bool SendRequest(const Message& request)
    {
        cStdPacket packet(Message::kId);
        return request.Write(packet) && SendRequest(packet);
    }
    void RestoreHandler();
    // The request is over with `code` (0: it took).
    void EndReply(std::int32_t code)
    {
        replyError = code;
        waitingReply = 0;
    }
    // False when the reply carries a failure: the request is then over with
    // its code.
    bool ReplySucceeded(cStdPacket& packet);
    // False while the reply is on its way; once it is here the handler the
    // request replaced takes the replies again.
    bool ReplyArrived()
    {
        if (waitingReply != 0) {
            return false;
        }
        RestoreHandler();
        return true;
    }
    // A modal detail disables the quick menu and dims it while `open`.
    void LockMenuForDetail(bool open);

private:
    // Tests read and stage what no owner needs.
    friend struct PetViewProbe;

    bool BuildControls();
    bool BuildDetailControls(const std::string& font, cSoundFactory* soundFactory);
    bool BuildDimBoxesAndSounds(cSoundFactory* soundFactory);
    bool BuildPageList();
    cPetButton* NewListButton(std::int32_t labelSize);
    bool FinishLayout(bool habitatLike);
    void LayoutPageGrid();
    bool Relist(const std::vector<cPetButton*>& buttons);
    void SelectButton(std::size_t index);
    bool IsHatchedButton(const cPetButton& button, std::uint16_t* type) const;
    std::string Font(std::int32_t style) const;
    bool ShowDetailControls(bool show);
    bool FeedControls(const UIInputEvent* events, int count);
    std::int32_t kind = kPetViewHabitat;

    std::vector<DragonInfo> breedingParents;
    std::vector<cStaticText*> revealMarks;
    std::vector<RevealStep> revealSteps;
    std::uint32_t revealIndex = 0;
    std::uint32_t revealPhase = 0;
    std::uint32_t revealNextTime = 0;
    std::uint32_t revealSlideStart = 0;
    std::int32_t revealSlideFromX = 0;
    std::uint8_t revealRunning = 0;

    // The panels.
    cPetDetailPanel detail;
    cPetSortSelector sorting;
    cPetNameEntry nameEntry;
    cPetGenePopup geneInfo;
    cPetItemStrip itemStrip;
    cPetDeckPanel deckPanel;

    cClientHost* application = nullptr;
    cRenderer* renderer = nullptr;
    std::vector<cPetButton*> petButtons;
    cPageList pageList;
    cButton spaceButton;
    cStaticText titleText;
    bool fullNoteShown = false;
    std::int32_t lockStep = 0;
    std::int32_t thumbInsetX = 64, thumbInsetY = 64;
    std::int32_t selectedIndex = 0;
    std::int32_t detailTab = 0;
    std::unique_ptr<cPet> petModel;
    cAnimatedImageBox modelAnimation;
    std::uint32_t selectedPetId = 0;
    // The card that says a hint, and the hint (see SetCardHint).
    std::uint32_t hintedPetId = 0xFFFFFFFFu;
    std::u16string cardHint;
    std::uint8_t ownSelected = 0;
    PetViewOptions options;
    std::uint32_t itemId = 0, itemSlot = 0, itemSlotIndex = 0;
    std::vector<DragonInfo> petRecords;
    std::uint32_t regionId = 0;
    std::uint16_t stageId = 0;
    std::vector<std::uint16_t> bookTypes;
    cUIBoxWithShader dimBox;
    std::vector<std::unique_ptr<cSound>> sounds;
    cUIBoxWithShader menuDimBox;
    std::int32_t mode = kPetViewModeNone;
    std::uint8_t detailShown = 0;
    std::uint8_t tabsLocked = 0;
    std::uint8_t visible = 1;
    std::uint8_t active = 1;
    std::uint8_t waitingReply = 0;
    std::int32_t replyError = 0;
    std::int32_t position[2] = {0, 0};

    cReceiverScope replies{&cPetSelectView::OnPacket, this};
    std::uint8_t holdsHandler = 0;
};

} // namespace Lumra
