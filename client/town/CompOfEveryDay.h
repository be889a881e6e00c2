#pragma once

#include "client/core/Dialog.h"
#include "client/core/PacketReceiver.h"
#include "client/core/ReceiverScope.h"
#include "framework/Root.h"

#include <cstdint>

namespace Lumra {

class cClientHost;
class cRenderer;
class cStdPacket;

// Claims the daily reward: request 194, and reply 195 books the attendance
// in the player model and stores the unread mails (the reward comes as mail).
// While a claim is out the component holds the manager's receiver pair.
class cCompOfEveryDay : public cRoot, public cDialog {
public:
    enum : std::int32_t { kModeIdle = 0, kModeShown = 1, kModeClaim = 2 };

    cCompOfEveryDay() = default;
    ~cCompOfEveryDay() override;
    cCompOfEveryDay(const cCompOfEveryDay&) = delete;
    cCompOfEveryDay& operator=(const cCompOfEveryDay&) = delete;

    void Setup(cClientHost* app, cRenderer* renderer);
    // Sends the claim; false when it could not be sent (nothing is held then).
    bool Open() override;
    using cDialog::Update;
    // False while the reply is out; in mode 2 the result handling.
    bool Update(const UIInputEvent* events, int count) override;
    // It draws nothing: the reward comes as mail.
    bool Render() override { return true; }
    // No claim is out or waiting to be told.
    bool Closed() const override { return m_restored; }
    // Gives the saved receiver pair back when the component holds it.
    void Close() override;
    bool Release() override
    {
        Close();
        return true;
    }

    static void Receive(cStdPacket& packet, void* user);

    std::int32_t GetMode() const { return m_mode; }
    bool IsRestored() const { return m_restored; }
    bool IsWaiting() const { return m_waiting; }
    std::uint32_t GetErrorCode() const { return m_errorCode; }

private:
    void OnReply(cStdPacket& packet);

    cClientHost* m_app = nullptr;
    cRenderer* m_renderer = nullptr;
    std::int32_t m_mode = kModeIdle;
    bool m_restored = true;
    bool m_waiting = false;
    std::uint32_t m_errorCode = 0;
    cReceiverScope m_replies{&cCompOfEveryDay::Receive, this};
};

} // namespace Lumra
