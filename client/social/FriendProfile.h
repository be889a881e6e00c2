#pragma once

#include "client/core/Dialog.h"
#include "client/core/FieldNote.h"
#include "client/core/ReplyForward.h"
#include "client/core/PacketReceiver.h"
#include "client/core/ReceiverScope.h"
#include "framework/Root.h"
#include "gamedata/CharacterRecords.h"
#include "ui/Button.h"
#include "ui/EditControl.h"
#include "ui/StaticText.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Lumra {

class cClientHost;
class cCharacter;
class cPet;
class cRenderer;
class cStdPacket;

// One character's profile from a friend record: the assistant dressed as a
// portrait, her level and experience, the dragon count, the leading dragon
// as a live model and the self-introduction, which the player may rewrite
// on the own profile.
class cFriendProfile : public cRoot, public cDialog {
public:
    enum : std::int32_t { kViewing = 1, kEditing = 2, kSaving = 3 };
    static constexpr std::size_t kLabels = 5;
    static constexpr std::size_t kIntroductionLimit = FriendInfo::kIntroductionSize - 1;

    cFriendProfile();
    ~cFriendProfile() override;
    cFriendProfile(const cFriendProfile&) = delete;
    cFriendProfile& operator=(const cFriendProfile&) = delete;

    // The window, buttons, labels and edit group; once.
    bool Init(cClientHost* app, cRenderer* renderer);
    // Shows `record`; false when its portrait or dragon could not be built
    // (the rest of the profile shows).
    bool Open(const FriendInfo& record);
    // Shows the last record again.
    bool Open() override;
    using cDialog::Update;
    bool Update(const UIInputEvent* events, int count) override;
    bool Render() override;
    bool Closed() const override { return m_closed; }
    // Hidden; the packet handler taken on opening is handed back.
    void Close() override;
    bool Release() override;
    bool Layout(std::int32_t x, std::int32_t y);
    void SetDepth(std::int32_t depth);

    bool IsWaiting() const { return m_waiting; }
    bool IsOwn() const { return m_own; }
    std::int32_t GetMode() const { return m_mode; }
    std::int32_t GetResult() const { return m_result; }
    const FriendInfo& Record() const { return m_record; }
    bool HitWindow(std::int32_t x, std::int32_t y) const { return m_window.HitTest(x, y); }

    // What the labels show, for the screens and the tests.
    const std::u16string& TitleText() const { return m_titleText; }
    const std::array<std::u16string, kLabels>& LabelTexts() const { return m_labelTexts; }
    cStaticText& Window() { return m_window; }
    cButton& CloseButton() { return m_closeButton; }
    cButton& EditButton() { return m_editButton; }
    cButton& OkButton() { return m_okButton; }
    cButton& CancelButton() { return m_cancelButton; }
    cEditControl& EditField() { return m_edit; }
    // The note written over the field's hint when a typed character is
    // turned away, and the line it is written on (the hint's place).
    const cFieldNote& EditNote() const;
    const cStaticText& EditHint() const;
    cCharacter* Portrait() const { return m_portrait.get(); }
    cPet* Pet() const { return m_pet.get(); }

    // The profile record of the player's own character, as others see it.
    static FriendInfo OwnRecord();
    // A self-introduction as the records carry it: at most 30 characters,
    // never half of a surrogate pair.
    static std::u16string CutIntroduction(std::u16string_view text);
    static void OnPacket(cStdPacket& packet, void* profile)
    {
        ForwardReply<cFriendProfile, &cFriendProfile::OnReply>(packet, profile);
    }

private:
    bool BuildContent();
    bool BuildPortrait();
    bool BuildPet();
    void ShowEditGroup(bool show);
    // The line over the field: its length hint, or the field's note.
    bool DrawHint(std::u16string_view text);
    bool SendIntroduction();
    void OnReply(cStdPacket& packet);
    bool StepMode();
    bool DrawLabel(std::size_t index, std::u16string_view text, bool centred);
    void PlacePet();

    cClientHost* m_app = nullptr;
    cRenderer* m_renderer = nullptr;
    FriendInfo m_record;
    bool m_own = false;
    std::int32_t m_mode = kViewing;
    bool m_waiting = false;
    std::int32_t m_result = 0;
    bool m_closed = true;
    cReceiverScope m_replies{&cFriendProfile::OnPacket, this};

    std::unique_ptr<cCharacter> m_portrait;
    std::unique_ptr<cPet> m_pet;
    cStaticText m_window;
    cButton m_closeButton, m_hiddenButton, m_editButton;
    std::array<cStaticText, kLabels> m_labels;
    cStaticText m_editBack, m_editFrame;
    cEditControl m_edit;
    cFieldNote m_editNote{false};
    cButton m_okButton, m_cancelButton;
    std::u16string m_titleText;
    std::array<std::u16string, kLabels> m_labelTexts;
};

} // namespace Lumra
