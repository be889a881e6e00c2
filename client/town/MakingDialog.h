#pragma once

#include "client/core/ReceiverScope.h"
#include "client/town/ShopDialogs.h"
#include "framework/Root.h"
#include "gamedata/CharacterRecords.h"
#include "ui/Button.h"
#include "ui/IconTextBox.h"
#include "ui/InstallButton.h"
#include "ui/PageList.h"
#include "ui/SpinControl.h"
#include "ui/StaticText.h"
#include "ui/UIShader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cClientHost;
class cRenderer;
class cScrollDS;
class cStdPacket;

// The workshop counter of a shop: the recipes the player knows for one
// making kind, what a recipe needs, how many to make, the running orders
// with their progress, and the finished items handed over. The shop that
// owns it opens it, runs Update and Render while it is shown, and returns
// to its menu once it is closed.
class cMakingDialog : public cRoot, public ShopDialog::cEmbedded {
public:
    enum ePage : std::int32_t {
        kPageMain = 0,
        kPageRecipes = 1,
        kPageConfirm = 2,
        kPageMakingResult = 3,
        kPageProgress = 6,
        kPageReceiveResult = 7,
    };
    // Its groups on the main button bar.
    enum eGroup : std::int32_t {
        kGroupMain = 3,
        kGroupRecipes = 4,
        kGroupReserved = 5,
        kGroupProgress = 6,
        kGroupConfirm = 7,
    };
    enum eBarKey : std::int32_t { kKeyRecipes = 0, kKeyProgress = 1, kKeyConfirm = 3, kKeyCancel = 4, kKeyClose = 4 };

    cMakingDialog();
    ~cMakingDialog() override;
    cMakingDialog(const cMakingDialog&) = delete;
    cMakingDialog& operator=(const cMakingDialog&) = delete;

    bool Init(cClientHost* app, cRenderer* root, std::uint32_t kind, const std::string& fontFile);
    // Shown and taking input even when the main page could not be built.
    bool Open(std::uint32_t kind);
    // Opens on the kind given to Init; always opens.
    bool Open() override;
    bool Render() override;
    bool Release() override;
    static void OnPacket(cStdPacket& packet, void* user);

    // Choosing a recipe has the keeper `npc` say a line about it.
    void SetKeeper(std::int32_t npc)
    {
        npcIndex = npc;
        caption = true;
    }

    std::int32_t GetPage() const { return m_page; }
    std::uint32_t GetKind() const { return m_kind; }
    std::int32_t GetSelectedRecipe() const { return m_selectedRecipe; }
    std::uint32_t GetResultCode() const { return m_result; }
    // The shop keeper's last line about a chosen recipe.
    const std::u16string& LastCaption() const { return m_caption; }
    // The count on the orders button of the main page; empty with none finished.
    const std::u16string& AlarmText() const { return m_alarm; }
    cScrollDS& RecipeList() { return *m_recipes; }
    cScrollDS& IngredientList() { return *m_ingredients; }
    cButton& MakeButton() { return m_make; }
    cButton& BackButton() { return m_back; }
    cUIBoxWithShader& DimOverlay() { return m_dim; }
    cStaticText& ConfirmWindow() { return m_confirm; }
    cSpinTextBox& QuantityBox() { return m_quantity; }
    cIconTextBox& ItemLabel() { return m_itemLabel; }
    cPageList& ProgressList() { return m_progress; }
    std::size_t GetProgressEntryCount() const { return m_entries.size(); }
    cInstallButton& ProgressEntry(std::size_t i) { return *m_entries[i]; }
    // The index into the player's order list that entry i shows.
    std::uint32_t ProgressEntryOrder(std::size_t i) const { return m_entryIndices[i]; }
    // The texts entry i shows: its own, the gauge's, the name and the count lines.
    struct EntryTexts {
        std::u16string state, gauge, name, count;
    };
    const EntryTexts& ProgressEntryTexts(std::size_t i) const { return m_entryTexts[i]; }

private:
    bool caption = false;
    std::int32_t npcIndex = 0;
    bool UpdateInput(const UIInputEvent* events, int count) override;
    bool CreateButtons(const std::string& fontFile);
    bool CreateLists();
    bool CreateBarButtons();
    bool CreateConfirm(const std::string& fontFile);
    bool CreateProgressList(const std::string& fontFile);

    bool StepPage();
    bool RefreshMainPage();
    void UpdateMainPage();
    void EnterRecipePage();
    void UpdateRecipePage();
    void SelectRecipe();
    bool OpenConfirm();
    void UpdateConfirm();
    void CloseConfirm();
    void RequestMaking();
    void ShowMakingResult();
    void BuildProgressPage();
    void ClearProgressEntries();
    bool AddProgressEntry(const ItemMakingState& order);
    void RefreshProgressEntry(std::size_t i, bool force);
    void UpdateProgressPage();
    void RequestReceive();
    void ShowReceiveResult();
    void OnMakingReply(cStdPacket& packet);
    void OnReceiveReply(cStdPacket& packet);

    void ShowButtons(bool make, bool makeEnabled, bool back);
    void SetBarShown(bool on);
    void SetListsInput(bool on);
    bool GetRecipes(std::vector<MakingItemInfo>& out) const;
    void SayCaption(std::uint32_t itemId);

    cClientHost* m_app = nullptr;
    cRenderer* m_root = nullptr;
    std::unique_ptr<cScrollDS> m_recipes;
    std::unique_ptr<cScrollDS> m_ingredients;
    cButton m_make;
    cButton m_back;
    std::uint32_t m_kind = 0;
    std::int32_t m_selectedRecipe = -1;
    std::uint32_t m_result = 0;
    std::int32_t m_page = kPageMain;
    cUIBoxWithShader m_dim;
    cStaticText m_confirm;
    cSpinTextBox m_quantity;
    cIconTextBox m_itemLabel;
    std::vector<std::unique_ptr<cInstallButton>> m_entries;
    std::vector<std::uint32_t> m_entryIndices;
    std::vector<EntryTexts> m_entryTexts;
    cPageList m_progress;
    std::int32_t m_selectedOrder = -1;
    std::string m_fontFile;
    std::u16string m_caption;
    std::u16string m_alarm;
    // What the last request asked for, applied when its reply arrives.
    MakingItemInfo m_ordered;
    std::int32_t m_orderedCount = 0;
    std::uint32_t m_receivingId = 0;
    // The replies go to the dialog from Open on, on the manager Open found
    // running; `m_repliesTaken` until Release gives them up.
    cReceiverScope m_replies{&cMakingDialog::OnPacket, this};
    bool m_repliesTaken = false;
};

} // namespace Lumra
