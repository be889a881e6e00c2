/*
 * Keeps one record per portrait number for a test to read back, beside a log of show and hide
 * calls in order. Show, SetDepth, SetLine and SetPosition create a missing record, Hide changes
 * only an existing one, and Delete drops it. Nothing is drawn: Update and Render count their calls
 * and return the result the test has set.
 */
#pragma once

// A stand-in for the portraits above the player model: records what the
// model asks of each portrait (made, shown, depth, place, line).

#include "client/core/Player.h"

#include <map>
#include <string>
#include <vector>

namespace Lumra::TestKit {

struct Portrait {
    bool visible = false;
    std::int32_t depth = -1;
    std::int32_t x = 0, y = 0;
    std::u16string line;
    // Goes from 0 to 1 at the first successful Show and stays 1 on later ones; Delete drops it
    // with the record.
    int made = 0;
};

struct RecordingPortraits final : cPortraitHost {
    bool Show(std::uint32_t n) override
    {
        calls.push_back("show " + std::to_string(n));
        // The call is logged before this check, so a refused show appears in `calls` but makes no
        // record.
        if (refuse) {
            return false;
        }
        Portrait& p = portraits[n];
        p.made += p.made == 0 ? 1 : 0;
        p.visible = true;
        return true;
    }
    void Hide(std::uint32_t n) override
    {
        calls.push_back("hide " + std::to_string(n));
        // Looked up with find, since indexing would create the record and turn Exists true.
        if (auto it = portraits.find(n); it != portraits.end()) {
            it->second.visible = false;
            it->second.line.clear();
        }
    }
    void Delete(std::uint32_t n) override { portraits.erase(n); }
    bool Exists(std::uint32_t n) const override { return portraits.count(n) != 0; }
    // Indexing makes the record if needed, so Exists can be true while `made` is still 0.
    void SetDepth(std::uint32_t n, std::int32_t depth) override { portraits[n].depth = depth; }
    bool SetLine(std::uint32_t n, const std::u16string& text) override
    {
        portraits[n].line = text;
        return true;
    }
    bool SetPosition(std::uint32_t n, std::int32_t x, std::int32_t y) override
    {
        portraits[n].x = x;
        portraits[n].y = y;
        return true;
    }
    std::int32_t GetHeight(std::uint32_t n) const override { return Exists(n) ? 700 : 0; }
    bool Update() override
    {
        ++updates;
        return updateResult;
    }
    bool Render() override
    {
        ++renders;
        return renderResult;
    }

    std::map<std::uint32_t, Portrait> portraits;
    std::vector<std::string> calls;
    bool refuse = false;
    int updates = 0, renders = 0;
    bool updateResult = true, renderResult = true;
};

} // namespace Lumra::TestKit
