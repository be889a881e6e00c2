/*
 * Drives a small mode machine through SwitchMode and checks the result, the mode left behind and
 * which entry methods ran. SetMode passes a table of modes and entry methods together with
 * current, and the entry's own result decides whether current changes.
 */
#include "client/core/ModeSwitch.h"

#include <gtest/gtest.h>

#include <vector>

namespace Lumra {
namespace {

// A mode machine whose entries say whether they may be entered.
class ModeSwitchMachine {
public:
    enum : std::int32_t { kIdle = 0, kList = 1, kSend = 2, kUnlisted = 7 };

    bool SetMode(std::int32_t mode)
    {
        static constexpr ModeEntry<ModeSwitchMachine> kModes[] = {
            {kIdle, nullptr}, {kList, &ModeSwitchMachine::EnterList}, {kSend, &ModeSwitchMachine::EnterSend}};
        return SwitchMode(*this, kModes, mode, current);
    }

    std::int32_t current = kIdle;
    bool sendWorks = true;
    std::vector<std::int32_t> entered;

private:
    bool EnterList()
    {
        entered.push_back(kList);
        return true;
    }
    bool EnterSend()
    {
        // Recorded before the result is returned, so a refused entry still shows in entered.
        entered.push_back(kSend);
        return sendWorks;
    }
};

TEST(ModeSwitchTest, AnEntryRunsOnceAndOnlyASuccessfulOneChangesTheMode)
{
    struct Case {
        const char* what;
        std::int32_t from, to;
        bool sendWorks;
        bool ok;
        std::int32_t after;
        std::vector<std::int32_t> entered;
    };
    using M = ModeSwitchMachine;
    // In the second row the machine goes from kList to kSend with sendWorks false: EnterSend runs
    // and leaves kSend in entered, but SetMode fails and current stays kList.
    const Case cases[] = {
        {"an entry that works", M::kIdle, M::kList, true, true, M::kList, {M::kList}},
        {"a failed entry keeps the mode", M::kList, M::kSend, false, false, M::kList, {M::kSend}},
        {"a mode with nothing to enter", M::kSend, M::kIdle, true, true, M::kIdle, {}},
        {"a mode the machine does not have", M::kList, M::kUnlisted, true, false, M::kList, {}},
        {"the same mode again enters again", M::kList, M::kList, true, true, M::kList, {M::kList}},
    };
    for (const Case& c : cases) {
        // A new machine for each row, so entered holds nothing from the row before.
        ModeSwitchMachine machine;
        machine.current = c.from;
        machine.sendWorks = c.sendWorks;
        EXPECT_EQ(machine.SetMode(c.to), c.ok) << c.what;
        EXPECT_EQ(machine.current, c.after) << c.what;
        EXPECT_EQ(machine.entered, c.entered) << c.what;
    }
}

} // namespace
} // namespace Lumra
