#pragma once

#include "client/core/HostBinding.h"
#include "client/core/Dialog.h"
#include "ui/InstallButton.h"
#include "ui/PageList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cClientHost;
class cPlayer;
class cRenderer;
class cStdPacket;

// The infirmary's ward: one row for the assistant and one for each dragon
// that is unwell or staying, paged on the right. A click admits a patient
// (request 30) or takes a cured one home (32); each row's gauge follows its
// cure. The main bar's back button of group 2 closes it. Replies reach it
// through the infirmary's receiver.
class cPatientList final : public cDialog, public cHostBinding {
public:
    static constexpr std::int32_t kBarGroup = 2;
    static constexpr std::int32_t kBackKey = 4;
    static constexpr std::int32_t kRowsPerPage = 5;
    enum eKind : std::uint8_t { kAssistant = 0, kDragon = 1 };
    enum eStage : std::uint8_t { kUnwell, kStaying, kCured };
    // The row captions: admit, take home, under treatment; no patient.
    static constexpr std::uint32_t kTextAdmit = 2295, kTextDischarge = 2296, kTextTreating = 2297;
    static constexpr std::uint32_t kTextNoPatients = 2299;
    // The keeper's line when a patient goes home.
    static constexpr std::uint32_t kTextDischarged = 73;

    struct Patient {
        eKind kind = kDragon;
        std::uint32_t id = 0;
        eStage stage = kUnwell;
        std::unique_ptr<cInstallButton> row;
        std::u16string name, conditions, caption, percent;
    };

    explicit cPatientList(std::uint32_t npc);
    ~cPatientList() override;

    bool Init(cClientHost* app, cRenderer* renderer, const std::string& font);
    bool Open() override;
    using cDialog::Update;
    bool Update(const UIInputEvent* events, int count) override;
    bool Closed() const override { return m_closed; }
    void Close() override;
    bool Render() override;
    bool Release() override;

    // Replies 31 and 33; other packets are not the ward's.
    void OnReply(cStdPacket& packet);

    bool IsWaiting() const { return m_waiting; }
    std::int32_t GetResult() const { return m_result; }
    const std::vector<Patient>& Patients() const { return m_patients; }
    cPageList& List() { return m_list; }

    // Where a patient stands in its cure, from the player model.
    static eStage StageOf(cPlayer& player, eKind kind, std::uint32_t id);

private:
    bool BuildRows();
    bool AddRow(eKind kind, std::uint32_t id, const std::u16string& name, std::uint32_t health);
    void RefreshRow(Patient& patient, bool force);
    void Send(const Patient& patient);
    void ShowResult();

    const std::uint32_t m_npc;
    std::string m_font;
    cPageList m_list;
    std::vector<Patient> m_patients;
    // The patient the request out concerns, and whether it admits.
    eKind m_targetKind = kDragon;
    std::uint32_t m_targetId = 0;
    bool m_admitting = false;
    bool m_open = false;
    bool m_closed = true;
    bool m_waiting = false;
    bool m_answered = false;
    std::int32_t m_result = 0;
};

} // namespace Lumra
