// The script loader: any bytes as a UTF-16LE tab-separated table, parsed and
// read cell by cell, and as an event script file loaded and stepped by a
// runner whose actions only move the event pc.

#include "FuzzCheck.h"
#include "FuzzScratch.h"
#include "gamedata/CSVLoader.h"
#include "gamedata/Event.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Lumra;

namespace {

// Lets the base class load and step a script with no game behind it. Most actions only advance
// m_eventPC by one row; the jump actions set it from a row argument or from column 2 of the
// current row.
class cSteppingEvent : public cEvent {
public:
    // Undoes the m_running = false of Break and JumpAndBreak. The loop in the entry point calls it
    // after each step.
    void Resume() { m_running = true; }

    bool SetEvent() override { return Step(); }
    bool Talk() override { return Step(); }
    bool Break() override
    {
        m_running = false;
        return Step();
    }
    bool SetCondition() override
    {
        // Set before Step() moves the pc: at row 4 the condition pc becomes 5, and after Step()
        // the event pc is 5 as well.
        SetConditionPC(m_eventPC + 1);
        return Step();
    }
    bool CheckCondition() override { return Step(); }
    bool Compleat() override
    {
        m_finished = true;
        return true;
    }
    bool JumpAndAutoUpdate(std::uint32_t targetRow) override
    {
        SetEventPC(targetRow);
        m_autoUpdate = true;
        return true;
    }
    bool JumpAndBreak() override
    {
        // The target is read from the current row before the pc changes. A cell outside the table
        // reads as 0, so a row without column 2 jumps to row 0.
        SetEventPC(m_table.GetNumberU(m_eventPC, 2));
        m_running = false;
        return true;
    }
    bool EventOpen() override { return Step(); }
    bool Reward() override { return Step(); }
    bool EventPopupYesNo() override { return Step(); }
    // Unlike the other jumps here, the result of SetEventPC is passed on to the caller.
    bool EventPopup() override { return SetEventPC(m_table.GetNumberU(m_eventPC, 2)); }
    bool AdventureModeOpen() override { return Step(); }
    bool CharExp() override { return Step(); }
    bool Money() override { return Step(); }
    bool CheckAction() override { return Step(); }
    bool SetStateID(std::uint32_t) override { return true; }

private:
    bool Step()
    {
        ++m_eventPC;
        return true;
    }
};

void ReadEveryCell(const cCSVLoader& table)
{
    // The cap of 64 bounds the work on huge tables. The loops run to the limit inclusive, so a
    // table of 3 rows and 2 columns is read at rows 0 to 3 and columns 0 to 2, one step past each
    // edge.
    const std::uint32_t rows = std::min<std::uint32_t>(table.GetRowCount(), 64);
    const std::uint32_t columns = std::min<std::uint32_t>(table.GetColumnCount(), 64);
    for (std::uint32_t r = 0; r <= rows; ++r) {
        for (std::uint32_t c = 0; c <= columns; ++c) {
            const bool inside = r < table.GetRowCount() && c < table.GetColumnCount();
            const char16_t* text = table.GetString(r, c);
            // A null string is the sign of a cell outside the table; an empty cell inside it must
            // still give a readable string.
            FUZZ_CHECK((text != nullptr) == inside);
            const std::int32_t n = table.GetNumber(r, c);
            const std::uint32_t u = table.GetNumberU(r, c);
            const bool empty = table.IsEmpty(r, c);
            if (!inside) {
                FUZZ_CHECK(n == 0 && u == 0 && !empty);
            } else if (empty) {
                FUZZ_CHECK(text[0] == 0);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The script is read from the scratch folder, but only during an input.
    const cBackInStartFolder back;
    static const bool made = std::filesystem::create_directories(FuzzScratchDir() + "/Events");
    static_cast<void>(made);
    FUZZ_CHECK(chdir(FuzzScratchDir().c_str()) == 0);

    // The table from text in memory.
    std::u16string text;
    // Low byte first; an odd last byte is dropped, so 5 bytes give 2 characters.
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    }
    cCSVLoader table;
    table.SetText(text);
    if (table.Parse()) {
        ReadEveryCell(table);
    }

    // The same bytes as the script file of event 1.
    {
        // The inner block closes the stream, which flushes the bytes before Load opens the file.
        std::ofstream out("Events/event_1.pest", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    cSteppingEvent event;
    if (!event.Load(1)) {
        // A refused file must leave the event without an id.
        FUZZ_CHECK(event.GetEventID() == 0);
        return 0;
    }
    FUZZ_CHECK(event.GetEventID() == 1);
    FUZZ_CHECK(event.Table().GetRowCount() > 0);
    ReadEveryCell(event.Table());
    std::vector<ItemPair> pairs;
    event.GetRewardItemList(pairs);
    std::int32_t gold = 0, cash = 0;
    event.SumMoney(gold, cash);
    std::uint32_t exp = 0;
    event.SumCharExp(exp);
    // Jumps can send the pc back to earlier rows, so a script may loop forever; 256 steps bound
    // it.
    for (int step = 0; step < 256 && !event.IsFinished(); ++step) {
        if (!event.Update() || !event.AutoUpdate()) {
            break;
        }
        std::vector<std::u16string> strings;
        event.GetRowStrings(strings);
        event.GetConditionItemList(pairs);
        event.Resume();
    }
    return 0;
}
