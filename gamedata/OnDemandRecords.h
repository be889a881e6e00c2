#pragma once

#include "gamedata/CSVLoader.h"
#include "gamedata/DnaRecord.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Lumra {

struct LanguageInfo {
    std::int32_t id = 0;
    std::u16string name;
    std::u16string table_name;
};

struct TutorialPage {
    std::int32_t id = 0;
    std::int32_t page = 0;
    std::int32_t desc_x = 0;
    std::int32_t desc_y = 0;
    std::u16string file;
    std::u16string layer;
    std::u16string description;
};

struct CreditInfo {
    std::uint32_t id = 0;
    std::u16string title;
    std::u16string text;
};

struct ResolutionInfo {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct AdventureTypeInfo {
    std::uint16_t lower_boundary = 0;
    std::uint16_t upper_boundary = 0;
    std::u16string btn_name;
    std::u16string title_name;
    std::u16string titlebar_name;
    std::u16string buttonbar_name;
};

struct CultivationResource {
    std::uint32_t id = 0;
    std::uint32_t cultivation_id = 0;
    std::u16string filename;
    float ratio = 0.0f;
};

struct ReferencePetInfo {
    std::uint32_t id = 0;
    std::uint16_t type = 0;
    std::uint8_t attribute = 0;
    DnaRecord genome;
};

// One row of the server copy's adventure stages with the loader its script
// is read into later (empty when the row is read).
struct AdventureStage {
    std::uint16_t region_id = 0;
    std::int32_t seconds_left = 0; // 0: no end, or already past
    std::uint16_t stage_id = 0;
    std::u16string script_name;
    std::unique_ptr<cCSVLoader> script = std::make_unique<cCSVLoader>();
};

} // namespace Lumra
