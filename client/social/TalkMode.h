#pragma once

#include "client/core/HostBinding.h"

#include "client/core/DialogState.h"
#include "client/core/ReceiverScope.h"
#include "framework/Root.h"
#include "gamedata/EventRecords.h"
#include "ui/IconButton.h"
#include "ui/ImageBox.h"
#include "ui/ScrollList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cClientHost;
class cRenderer;
class cStdPacket;

// The talk panel of the shops: asks the server which scripted events the
// player can start with the shop's NPC, lists them as buttons whose icon
// tells their kind (a talk, a request still open, a request done), and starts
// the one clicked; the event then runs as a client event. The back button on
// the main button bar closes it, which the owning shop polls.
class cTalkMode : public cRoot, public cDialogState, public cHostBinding {
public:
    enum eMode : std::int32_t { kModeIdle = 0, kModeWaitList = 1, kModeList = 2, kModeStarted = 3 };
    static constexpr std::int32_t kBarGroup = 2;
    static constexpr std::int32_t kBackKey = 4;
    static constexpr char16_t kPanelImage[] = u"ResourceFiles/TalkMode/talk_dlg.lsf";
    static constexpr char16_t kButtonImage[] = u"ResourceFiles/TalkMode/talk_btn.lsf";
    static constexpr char16_t kTalkIcon[] = u"ResourceFiles/TalkMode/talk_talk_icon.lsf";
    static constexpr char16_t kFinishIcon[] = u"ResourceFiles/TalkMode/talk_finish_icon.lsf";
    static constexpr char16_t kRequestIcon[] = u"ResourceFiles/TalkMode/talk_request_icon.lsf";
    static constexpr std::uint32_t kNameColour = 0xFF6C203Bu;

    using EventButton = cIconButton<cButton>;

    cTalkMode();
    ~cTalkMode() override;
    cTalkMode(const cTalkMode&) = delete;
    cTalkMode& operator=(const cTalkMode&) = delete;

    // False on a null application or renderer, or a control that cannot be built.
    bool Init(cClientHost* app, cRenderer* renderer, const std::string& fontFile, std::uint32_t npcId);
    // Takes over the manager's receiver pair (the old one is not kept) and
    // asks for the NPC's events; mode 1 once the request went out. Shown and
    // taking input either way.
    bool Open(std::uint32_t npcId);
    // Opens for the NPC given to Init; always opens.
    bool Open() override;
    // Hides the panel and stops its input.
    void Close() override;
    // False while the event list is asked for.
    using cDialog::Update;
    bool Update(const UIInputEvent* events, int count) override;
    bool Render() override;
    bool Release() override;
    // 1 asks for the list, 2 shows it, 3 starts the selected event; a failing
    // step keeps the mode.
    bool SetMode(std::int32_t mode);
    void ClearEventButtons();
    static void OnPacket(cStdPacket& packet, void* dialog);

    std::int32_t GetMode() const { return m_mode; }
    std::uint32_t GetNpcId() const { return m_npcId; }
    std::uint32_t GetErrorCode() const { return m_errorCode; }
    std::uint32_t GetSelectedIndex() const { return m_selected; }
    const std::vector<TalkEventEntry>& Events() const { return m_events; }
    std::size_t GetButtonCount() const { return m_buttons.size(); }
    EventButton& Button(std::size_t i) { return *m_buttons[i]; }
    // The icon file button i shows, and the name it shows.
    const char16_t* ButtonIcon(std::size_t i) const { return m_icons[i]; }
    const std::u16string& ButtonName(std::size_t i) const { return m_names[i]; }
    cScrollList& ListBox() { return m_list; }
    cImageBox& Window() { return m_background; }

    // The event list is asked of the server.
    bool IsWaiting() const { return m_waiting; }

private:
    bool RequestEventList();
    bool ShowEventList();
    bool RequestEventStart();
    void OnEventList(cStdPacket& packet);
    bool UpdateMode();
    bool WaitEventList();
    bool HandleListInput();
    void ShowPanel(bool show);
    const char16_t* IconOf(const TalkEventEntry& entry) const;
    std::u16string NameOf(const TalkEventEntry& entry) const;

    std::vector<std::unique_ptr<EventButton>> m_buttons;
    std::vector<const char16_t*> m_icons;
    std::vector<std::u16string> m_names;
    std::int32_t m_mode = kModeIdle;
    std::uint32_t m_npcId = 0;
    std::uint32_t m_errorCode = 0;
    std::vector<TalkEventEntry> m_events;
    std::string m_font;
    std::uint32_t m_selected = 0;
    std::int32_t m_barGroup = kBarGroup;
    cScrollList m_list;
    cImageBox m_background;
    cReceiverScope m_replies{&cTalkMode::OnPacket, this};
    bool m_waiting = false;
};

} // namespace Lumra
