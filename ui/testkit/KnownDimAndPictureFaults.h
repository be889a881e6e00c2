#pragma once

// Faults the screenshots' dim and picture checks find that are not mended
// yet: each is a shot's name (with its language) and the fault's whole line,
// with its measure (the ink's pixels on a picture, the pixels a dim leaves
// bright). The list only shrinks; a fault not listed, or one grown past its
// measure, fails its test.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace Lumra::TestKit {

struct KnownDimOrPictureFault {
    std::string_view shot;
    std::string_view fault;
};

inline constexpr KnownDimOrPictureFault kKnownDimAndPictureFaults[] = {
    {"entry_road_5_to_lobby_en",
     "label 180x50 at (36,3) size 12: its ink lands on a picture 16x16 at (36,37) (11 of 112 px)"},
    {"entry_road_5_to_lobby_ja",
     "label 180x50 at (36,3) size 12: its ink lands on a picture 16x16 at (36,37) (19 of 125 px)"},
    {"pet_deck_species_names_ja",
     "label 94x17 at (64,586) size 10: its ink lands on a picture 13x26 at (145,586) (12 of 109 px)"},
    {"pet_detail_skills_en",
     "label 144x128 at (16,580) size 16: its ink lands on a picture 140x124 at (18,582) (178 of 1067 px)"},
    {"pet_detail_skills_ja",
     "label 144x128 at (16,580) size 16: its ink lands on a picture 140x124 at (18,582) (542 of 1211 px)"},
    {"road_assistant_menu_en",
     "label 180x50 at (36,3) size 12: its ink lands on a picture 16x16 at (36,37) (11 of 122 px)"},
    {"road_breeding_en",
     "label 128x128 at (401,744) size 15: its ink lands on a picture 124x124 at (403,746) (223 of 653 px)"},
    {"road_breeding_en",
     "label 128x128 at (751,744) size 15: its ink lands on a picture 124x124 at (753,746) (223 of 653 px)"},
    {"road_breeding_en",
     "label 144x128 at (16,484) size 16: its ink lands on a picture 140x124 at (18,486) (418 of 1028 px)"},
    {"road_breeding_en",
     "label 144x128 at (173,484) size 16: its ink lands on a picture 140x124 at (175,486) (385 of 1019 px)"},
    {"road_breeding_en", "label 180x50 at (36,3) size 12: its ink lands on a picture 16x16 at (36,37) (11 of 122 px)"},
    {"road_breeding_ja",
     "label 144x128 at (16,484) size 16: its ink lands on a picture 140x124 at (18,486) (688 of 1204 px)"},
    {"road_breeding_ja",
     "label 144x128 at (173,484) size 16: its ink lands on a picture 140x124 at (175,486) (754 of 1239 px)"},
    {"road_deck_menu_en",
     "label 144x128 at (750,547) size 14: its ink lands on a picture 140x124 at (752,549) (384 of 1294 px)"},
    {"road_deck_menu_en", "label 180x50 at (36,3) size 12: its ink lands on a picture 16x16 at (36,37) (11 of 122 px)"},
    {"road_deck_menu_ja",
     "label 144x128 at (750,547) size 14: its ink lands on a picture 140x124 at (752,549) (732 of 1425 px)"},
    {"road_deck_menu_ja",
     "label 94x17 at (64,479) size 10: its ink lands on a picture 13x26 at (145,479) (12 of 109 px)"},
    {"road_egg_shop_1600x720_en",
     "label 180x50 at (36,3) size 12: its ink lands on a picture 16x16 at (36,37) (11 of 122 px)"},
    {"road_how_many_2_en",
     "label 180x50 at (36,3) size 12: its ink lands on a picture 16x16 at (36,37) (11 of 122 px)"},
    {"road_how_many_3_en",
     "label 180x50 at (36,3) size 12: its ink lands on a picture 16x16 at (36,37) (11 of 122 px)"},
    {"road_how_many_en", "label 180x50 at (36,3) size 12: its ink lands on a picture 16x16 at (36,37) (11 of 122 px)"},
    {"road_how_many_en",
     "label 320x73 at (530,255) size 14: its ink lands on a picture 14x73 at (836,255) (44 of 1293 px)"},
    {"road_language_list_closed_ja",
     "label 144x128 at (16,484) size 16: its ink lands on a picture 140x124 at (18,486) (419 of 1115 px)"},
    {"road_language_list_ja",
     "label 144x128 at (16,484) size 16: its ink lands on a picture 140x124 at (18,486) (419 of 1115 px)"},
    {"road_menu_open_en", "label 180x50 at (36,3) size 12: its ink lands on a picture 16x16 at (36,37) (11 of 122 px)"},
    {"road_new_dragon_en",
     "label 144x128 at (16,484) size 16: a picture is drawn over its ink 1280x960 at (0,0) (625 of 1028 px)"},
    {"road_new_dragon_en",
     "label 144x128 at (16,484) size 16: its ink lands on a picture 140x124 at (18,486) (418 of 1028 px)"},
    {"road_new_dragon_en",
     "label 144x128 at (173,484) size 16: a picture is drawn over its ink 1280x960 at (0,0) (383 of 1019 px)"},
    {"road_new_dragon_en",
     "label 144x128 at (173,484) size 16: its ink lands on a picture 140x124 at (175,486) (385 of 1019 px)"},
    {"road_new_dragon_en",
     "label 144x40 at (1008,8) size 12: a picture is drawn over its ink 1280x960 at (0,0) (71 of 202 px)"},
    {"road_new_dragon_en",
     "label 160x40 at (844,8) size 12: a picture is drawn over its ink 1280x960 at (0,0) (87 of 195 px)"},
    {"road_new_dragon_en",
     "label 180x50 at (36,3) size 12: its ink lands on a picture 16x16 at (36,37) (11 of 122 px)"},
    {"road_new_dragon_en",
     "label 200x44 at (16,430) size 16: a picture is drawn over its ink 1280x960 at (0,0) (44 of 345 px)"},
    {"road_new_dragon_en",
     "label 240x14 at (246,31) size 9: a picture is drawn over its ink 1280x960 at (0,0) (249 of 526 px)"},
    {"road_new_dragon_en",
     "label 400x250 at (340,236) size 11: its ink lands on a picture 1280x960 at (0,0) (923 of 1934 px)"},
    {"road_new_dragon_en",
     "label 96x84 at (364,501) size 12: its ink lands on a picture 1280x960 at (0,0) (460 of 1250 px)"},
    {"road_new_dragon_en",
     "label 96x84 at (492,501) size 10: its ink lands on a picture 1280x960 at (0,0) (290 of 1366 px)"},
    {"road_new_dragon_en",
     "label 96x84 at (492,591) size 12: its ink lands on a picture 1280x960 at (0,0) (433 of 842 px)"},
    {"road_new_dragon_ja",
     "label 144x128 at (16,484) size 16: a picture is drawn over its ink 1280x960 at (0,0) (364 of 1204 px)"},
    {"road_new_dragon_ja",
     "label 144x128 at (16,484) size 16: its ink lands on a picture 140x124 at (18,486) (688 of 1204 px)"},
    {"road_new_dragon_ja",
     "label 144x128 at (173,484) size 16: a picture is drawn over its ink 1280x960 at (0,0) (267 of 1239 px)"},
    {"road_new_dragon_ja",
     "label 144x128 at (173,484) size 16: its ink lands on a picture 140x124 at (175,486) (754 of 1239 px)"},
    {"road_new_dragon_ja",
     "label 144x40 at (1008,8) size 12: a picture is drawn over its ink 1280x960 at (0,0) (82 of 189 px)"},
    {"road_new_dragon_ja",
     "label 160x40 at (844,8) size 12: a picture is drawn over its ink 1280x960 at (0,0) (81 of 178 px)"},
    {"road_new_dragon_ja",
     "label 180x50 at (36,3) size 12: a picture is drawn over its ink 1280x960 at (0,0) (12 of 87 px)"},
    {"road_new_dragon_ja",
     "label 200x44 at (16,430) size 16: a picture is drawn over its ink 1280x960 at (0,0) (73 of 389 px)"},
    {"road_new_dragon_ja",
     "label 240x17 at (246,30) size 9: a picture is drawn over its ink 1280x960 at (0,0) (43 of 360 px)"},
    {"road_new_dragon_ja",
     "label 400x250 at (340,236) size 11: its ink lands on a picture 1280x960 at (0,0) (773 of 1758 px)"},
    {"road_new_dragon_ja",
     "label 400x250 at (340,490) size 13: its ink lands on a picture 1280x960 at (0,0) (1087 of 1886 px)"},
    {"road_new_dragon_ja",
     "label 96x84 at (364,501) size 12: its ink lands on a picture 1280x960 at (0,0) (526 of 1051 px)"},
    {"road_new_dragon_ja",
     "label 96x84 at (492,501) size 11: its ink lands on a picture 1280x960 at (0,0) (156 of 1225 px)"},
    {"road_new_dragon_ja",
     "label 96x84 at (492,591) size 12: its ink lands on a picture 1280x960 at (0,0) (886 of 1470 px)"},
    {"road_options_ja",
     "label 144x128 at (16,484) size 16: its ink lands on a picture 140x124 at (18,486) (419 of 1115 px)"},
    {"road_pet_book_en",
     "label 144x128 at (16,484) size 16: its ink lands on a picture 140x124 at (18,486) (156 of 973 px)"},
    {"road_pet_book_en", "label 180x50 at (36,3) size 12: its ink lands on a picture 16x16 at (36,37) (11 of 122 px)"},
    {"road_pet_book_ja",
     "label 144x128 at (16,484) size 16: its ink lands on a picture 140x124 at (18,486) (419 of 1115 px)"},
    {"road_pet_menu_en",
     "label 144x128 at (16,484) size 16: its ink lands on a picture 140x124 at (18,486) (385 of 1226 px)"},
    {"road_pet_menu_en",
     "label 144x128 at (173,484) size 16: its ink lands on a picture 140x124 at (175,486) (418 of 1028 px)"},
    {"road_pet_menu_en",
     "label 144x128 at (330,484) size 16: its ink lands on a picture 140x124 at (332,486) (385 of 1019 px)"},
    {"road_pet_menu_en", "label 180x50 at (36,3) size 12: its ink lands on a picture 16x16 at (36,37) (11 of 122 px)"},
    {"road_pet_menu_ja",
     "label 144x128 at (16,484) size 16: its ink lands on a picture 140x124 at (18,486) (686 of 1379 px)"},
    {"road_pet_menu_ja",
     "label 144x128 at (173,484) size 16: its ink lands on a picture 140x124 at (175,486) (688 of 1204 px)"},
    {"road_pet_menu_ja",
     "label 144x128 at (330,484) size 16: its ink lands on a picture 140x124 at (332,486) (754 of 1239 px)"},
    {"road_quit_answered_no_ja",
     "label 144x128 at (16,484) size 16: its ink lands on a picture 140x124 at (18,486) (419 of 1115 px)"},
    {"road_quit_question_ja",
     "label 144x128 at (16,484) size 16: its ink lands on a picture 140x124 at (18,486) (419 of 1115 px)"},
    {"road_town_1000x900_en",
     "label 180x50 at (36,3) size 12: its ink lands on a picture 16x16 at (36,37) (11 of 122 px)"},
    {"road_town_1600x720_en",
     "label 180x50 at (36,3) size 12: its ink lands on a picture 16x16 at (36,37) (11 of 122 px)"},
    {"road_town_after_flight_en",
     "label 180x50 at (36,3) size 12: its ink lands on a picture 16x16 at (36,37) (11 of 122 px)"},
    {"road_town_en", "label 180x50 at (36,3) size 12: its ink lands on a picture 16x16 at (36,37) (11 of 122 px)"},
    {"road_world_map_en", "label 180x50 at (36,3) size 12: its ink lands on a picture 16x16 at (36,37) (11 of 112 px)"},
    {"road_world_map_from_town_en",
     "label 180x50 at (36,3) size 12: its ink lands on a picture 16x16 at (36,37) (11 of 122 px)"},
    {"road_world_map_regions_en",
     "label 180x50 at (36,3) size 12: its ink lands on a picture 16x16 at (36,37) (11 of 122 px)"},
};

// A fault line split into its kind (the line before its measure) and the
// pixels it measures.
struct DimOrPictureMeasure {
    std::string_view kind;
    long pixels = -1;
};

inline DimOrPictureMeasure MeasureOfDimOrPictureFault(std::string_view fault)
{
    // The measure is the last bracket that counts pixels: "(12 of 80 px)",
    // "(40 px, first at ...)".
    for (std::size_t at = fault.rfind(" ("); at != std::string_view::npos && at > 0; at = fault.rfind(" (", at - 1)) {
        const std::string measure(fault.substr(at + 2));
        long pixels = -1;
        int used = 0;
        if ((std::sscanf(measure.c_str(), "%ld of %*d px)%n", &pixels, &used) == 1 && used > 0) ||
            (std::sscanf(measure.c_str(), "%ld px,%n", &pixels, &used) == 1 && used > 0)) {
            return {fault.substr(0, at), pixels};
        }
    }
    return {fault, -1};
}

// Whether a fault is the listed one, no worse than listed: a few pixels
// either way are another rasteriser's reading.
inline bool WithinListedDimOrPictureFault(std::string_view listed, std::string_view fault)
{
    const DimOrPictureMeasure was = MeasureOfDimOrPictureFault(listed);
    const DimOrPictureMeasure now = MeasureOfDimOrPictureFault(fault);
    if (was.kind != now.kind) {
        return false;
    }
    return now.pixels <= was.pixels + std::max(6L, was.pixels / 10);
}

// WYRM_LIST_SHOT_FAULTS=1 lists every fault, as for the label check.
inline bool IsKnownDimOrPictureFault(const std::string& shot, const std::string& fault)
{
    const char* listing = std::getenv("WYRM_LIST_SHOT_FAULTS");
    if (listing != nullptr && std::string(listing) == "1") {
        return false;
    }
    for (const KnownDimOrPictureFault& known : kKnownDimAndPictureFaults) {
        if (!known.shot.empty() && shot == known.shot && WithinListedDimOrPictureFault(known.fault, fault)) {
            return true;
        }
    }
    return false;
}

} // namespace Lumra::TestKit
