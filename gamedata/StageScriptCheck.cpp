/*
 * Checks a parsed stage script and answers with a sentence for the first fault found, or with an
 * empty text. StageScriptDamage goes from the whole table to single cells: rows, stage name, step
 * kinds, the form of each cell, then the ranges of the numbers. Its later passes read cells as
 * numbers without testing their form again, so the order matters. StageScriptUnknowns is a second
 * pass for scripts that came through the first, and asks the caller's functions whether the ids
 * exist.
 */
#include "gamedata/StageScriptCheck.h"

#include "framework/Text.h"
#include "gamedata/ScriptCells.h"
#include "gamedata/StageCells.h"
#include "gamedata/StageRules.h"

#include <utility>
#include <vector>

namespace Lumra {

namespace {

// The numbers of a comma list cell ("" is none).
std::vector<std::uint32_t> StageListOf(const char16_t* cell)
{
    // Each comma ends a piece and an empty piece counts as 0, so places in a group do not shift:
    // "5,,3" gives 5, 0, 3. Unlike SplitString, "5," gives 5 and a last 0.
    std::vector<std::uint32_t> out;
    if (cell == nullptr || cell[0] == u'\0') {
        return out;
    }
    std::u16string_view text(cell);
    for (;;) {
        const std::size_t comma = text.find(u',');
        const std::u16string_view piece = text.substr(0, comma);
        std::uint64_t value = 0;
        bool negative = false;
        for (const char16_t c : piece) {
            if (c == u'-') {
                negative = true;
            } else if (c >= u'0' && c <= u'9') {
                value = value * 10 + std::uint64_t(c - u'0');
            }
        }
        // The low 32 bits are kept and a minus sign wraps: "-3" becomes 4294967293.
        out.push_back(negative ? 0u - std::uint32_t(value) : std::uint32_t(value));
        if (comma == std::u16string_view::npos) {
            break;
        }
        text.remove_prefix(comma + 1);
    }
    return out;
}

// What each step kind holds in rows 1 to 3 of its column: a number, a list
// of numbers (grouped in threes or pairs), an optional number, or nothing.
enum class eStageCell { kNumber, kMaybeNumber, kList, kTriples, kPairs, kEmpty };

// rows[0] describes row 1 of the script, as row 0 holds the kind itself.
struct StageStepCells {
    std::int32_t kind;
    eStageCell rows[3];
};

// One entry per kind. The passes below rely on these forms, for example when they take row 2 of a
// clear step as pairs of pet id and weight, so a change here has to be matched there.
constexpr StageStepCells kStageStepCells[] = {
    {kStepBattle, {eStageCell::kNumber, eStageCell::kList, eStageCell::kEmpty}},
    {kStepItemBox, {eStageCell::kTriples, eStageCell::kEmpty, eStageCell::kEmpty}},
    {kStepClear, {eStageCell::kPairs, eStageCell::kPairs, eStageCell::kEmpty}},
    {kStepHealing, {eStageCell::kNumber, eStageCell::kNumber, eStageCell::kMaybeNumber}},
    {kStepStaminaUp, {eStageCell::kNumber, eStageCell::kEmpty, eStageCell::kEmpty}},
    {kStepGold, {eStageCell::kNumber, eStageCell::kEmpty, eStageCell::kEmpty}},
    {kStepExp, {eStageCell::kNumber, eStageCell::kEmpty, eStageCell::kEmpty}},
};

bool StageIsCellOfKind(std::u16string_view cell, eStageCell kind)
{
    switch (kind) {
    case eStageCell::kNumber:
        return IsScriptNumber(cell);
    case eStageCell::kMaybeNumber:
        return cell.empty() || IsScriptNumber(cell);
    case eStageCell::kList:
        return IsScriptNumberList(cell);
    case eStageCell::kTriples:
        return IsScriptNumberList(cell, 3);
    case eStageCell::kPairs:
        // One number alone reads as no pairs, as the clear step reads it.
        return IsScriptNumber(cell) || IsScriptNumberList(cell, 2);
    case eStageCell::kEmpty:
        return cell.empty();
    }
    // Reached only by a value outside the enumeration, as every case above returns.
    return false;
}

// Indexes count from 0 and messages from 1: row 2, column 0 reads "row 3, column 1".
std::u16string StageWhere(std::uint32_t row, std::uint32_t column)
{
    return u"row " + ToU16(row + 1) + u", column " + ToU16(column + 1);
}

} // namespace

std::u16string StageScriptDamage(const cCSVLoader& s)
{
    if (s.GetRowCount() == 0) {
        return s.EndsInsideRow() ? u"cut short: its first row is not whole" : u"empty";
    }
    if (s.EndsInsideRow()) {
        // With three rows counted the message names row 4, the one that broke off.
        return u"cut short: row " + ToU16(s.GetRowCount() + 1) + u" is not whole";
    }
    if (!StageCells::IsNamed(s)) {
        return u"damaged: row 1 has no stage name";
    }
    // Column 0 is left out because its first cell is the stage name. The kinds are all tested
    // before the cells under them, as those cells are judged by their kind.
    for (std::uint32_t column = 1; column < s.GetColumnCount(); ++column) {
        const char16_t* kind = StageCells::Text(s, 0, column);
        if (kind == nullptr || !IsScriptNumber(kind)) {
            return u"damaged: row 1, column " + ToU16(column + 1) + u" is not a step kind";
        }
    }
    for (std::uint32_t column = 1; column < s.GetColumnCount(); ++column) {
        const std::int32_t step = StageCells::Number(s, 0, column);
        const StageStepCells* cells = nullptr;
        for (const StageStepCells& entry : kStageStepCells) {
            cells = entry.kind == step ? &entry : cells;
        }
        // A kind without a step (0, or one this game does not know) holds
        // nothing it reads; the step itself is refused when reached.
        for (std::uint32_t row = 1; cells != nullptr && row < s.GetRowCount(); ++row) {
            // Row 3 maps to rows[2]; rows beyond it have no entry and must be empty.
            const eStageCell wanted = row <= 3 ? cells->rows[row - 1] : eStageCell::kEmpty;
            // Row and column lie inside the script, so Text does not return its null for a missing
            // cell, from which a string_view cannot be built.
            if (!StageIsCellOfKind(StageCells::Text(s, row, column), wanted)) {
                return u"damaged: " + StageWhere(row, column) + u" does not hold what step kind " + ToU16(step) +
                       u" needs";
            }
        }
    }
    // Column 0 has no step kind to look up, so its cells get a pass of their own.
    for (std::uint32_t row = 1; row < s.GetRowCount(); ++row) {
        const eStageCell wanted = row <= 2 ? eStageCell::kNumber : eStageCell::kEmpty;
        if (!StageIsCellOfKind(StageCells::Text(s, row, 0), wanted)) {
            return u"damaged: " + StageWhere(row, 0) +
                   (row == 1   ? u" is not the stage's level"
                    : row == 2 ? u" is not the stage's stamina cost"
                               : u" is not empty");
        }
    }
    // Ranges come last, once the cells are known to be numbers or lists of the right grouping.
    for (std::uint32_t column = 1; column < s.GetColumnCount(); ++column) {
        const std::int32_t step = StageCells::Number(s, 0, column);
        if (step == kStepGold && !IsScriptGold(StageCells::Number(s, 1, column))) {
            return u"damaged: " + StageWhere(1, column) + u" gives gold out of range (0 to " + ToU16(kScriptGoldMax) +
                   u")";
        }
        if (step == kStepItemBox) {
            // Triples of an item, the most of it the box gives and its chance;
            // item 0 is gold.
            const std::vector<std::uint32_t> triples = StageListOf(StageCells::Text(s, 1, column));
            // The chance at i + 2 has no range test here; in DrawItemBox a chance of 100 hits on
            // every draw.
            for (std::size_t i = 0; i + 2 < triples.size(); i += 3) {
                if (triples[i] == 0 && !IsScriptGold(triples[i + 1])) {
                    return u"damaged: " + StageWhere(1, column) + u" gives gold out of range (0 to " +
                           ToU16(kScriptGoldMax) + u")";
                }
                if (triples[i] != 0 && !IsScriptItemCount(triples[i + 1])) {
                    return u"damaged: " + StageWhere(1, column) + u" gives item " + ToU16(triples[i]) +
                           u" counted out of range (0 to " + ToU16(kScriptItemCountMax) + u")";
                }
            }
        }
        if (step == kStepClear) {
            const std::vector<std::uint32_t> weights = StageListOf(StageCells::Text(s, 2, column));
            // 64 bits keep the sum from wrapping: in 32 bits the weights 4294967295 and 2 would
            // add up to 1 and pass.
            std::uint64_t pool = 0;
            // Weights stand at the odd places, after their pet ids; a lone number has none and
            // leaves the pool at 0.
            for (std::size_t i = 1; i < weights.size(); i += 2) {
                pool += weights[i];
            }
            // The same limit beyond which DrawClearReward returns false.
            if (pool > kClearRewardPoolMax) {
                return u"damaged: " + StageWhere(2, column) + u" weighs its rewards past what can be drawn";
            }
        }
    }
    return {};
}

// Walks the step columns from left to right and stops at the first unknown id. Each function is
// tested for being set before its call, since calling an empty std::function throws.
std::u16string StageScriptUnknowns(const cCSVLoader& s, const StageReferences& known)
{
    for (std::uint32_t column = 1; column < s.GetColumnCount(); ++column) {
        const std::int32_t step = StageCells::Number(s, 0, column);
        if (step == kStepBattle && known.monster) {
            for (const std::uint32_t id : StageListOf(StageCells::Text(s, 2, column))) {
                if (!known.monster(id)) {
                    return u"damaged: " + StageWhere(2, column) + u" names monster " + ToU16(id) +
                           u", which is not in the game";
                }
            }
        }
        if (step == kStepItemBox && known.item) {
            const std::vector<std::uint32_t> triples = StageListOf(StageCells::Text(s, 1, column));
            for (std::size_t i = 0; i + 2 < triples.size(); i += 3) {
                // Item 0 is gold, so asking known.item about it could refuse a valid box.
                if (triples[i] != 0 && !known.item(triples[i])) {
                    return u"damaged: " + StageWhere(1, column) + u" names item " + ToU16(triples[i]) +
                           u", which is not in the game";
                }
            }
        }
        if (step == kStepClear) {
            const std::vector<std::uint32_t> opened = StageListOf(StageCells::Text(s, 1, column));
            // Two numbers name one stage: "3,12" calls known.stage(3, 12) and is reported as stage
            // 3-12.
            for (std::size_t i = 0; known.stage && i + 1 < opened.size(); i += 2) {
                if (!known.stage(opened[i], opened[i + 1])) {
                    return u"damaged: " + StageWhere(1, column) + u" opens stage " + ToU16(opened[i]) + u"-" +
                           ToU16(opened[i + 1]) + u", which is not in the game";
                }
            }
            const std::vector<std::uint32_t> rewards = StageListOf(StageCells::Text(s, 2, column));
            // Steps by two to ask only about the pet ids; with "40,25" the weight 25 is not looked
            // up.
            for (std::size_t i = 0; known.pet && i + 1 < rewards.size(); i += 2) {
                if (!known.pet(rewards[i])) {
                    return u"damaged: " + StageWhere(2, column) + u" rewards pet " + ToU16(rewards[i]) +
                           u", which is not in the game";
                }
            }
        }
    }
    return {};
}

} // namespace Lumra
