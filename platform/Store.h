#pragma once

#include "framework/Root.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Lumra {

// The store platform: achievements and statistics by name. Init is the
// store's start-up, RunCallbacks its per-frame work, Shutdown its end.
class cStore : public cRoot {
public:
    virtual bool Init() = 0;
    virtual void RunCallbacks() = 0;
    virtual void Shutdown() = 0;
    virtual bool GetAchievement(std::string_view name, bool& achieved) = 0;
    virtual bool SetAchievement(std::string_view name) = 0;
    virtual bool GetStat(std::string_view name, std::int32_t& value) = 0;
    virtual bool SetStat(std::string_view name, std::int32_t value) = 0;
    // Makes the changes since the last call permanent.
    virtual bool StoreStats() = 0;
};

// No store: nothing is unlocked and nothing is kept; every call answers false.
class cNullStore : public cStore {
public:
    bool Init() override { return false; }
    void RunCallbacks() override {}
    void Shutdown() override {}
    bool GetAchievement(std::string_view, bool& achieved) override
    {
        achieved = false;
        return false;
    }
    bool SetAchievement(std::string_view) override { return false; }
    bool GetStat(std::string_view, std::int32_t&) override { return false; }
    bool SetStat(std::string_view, std::int32_t) override { return false; }
    bool StoreStats() override { return false; }
};

} // namespace Lumra
