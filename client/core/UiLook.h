#pragma once

#include <cstdint>

namespace Lumra {

// The plain colours every screen writes in.
inline constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
inline constexpr std::uint32_t kBlack = 0xFF000000u;

} // namespace Lumra

namespace Lumra::UiLook {

// The colours, sounds and control pictures that many screens share.

using Lumra::kBlack;
using Lumra::kWhite;

// The palette's ink (`.ink`): text on paper, cream and other light plates.
inline constexpr std::uint32_t kInk = 0xFF3B2519u;
// The palette's paper (`.paper`): text on dark wood and other dark plates.
inline constexpr std::uint32_t kPaper = 0xFFF7EBD3u;

// Captions on the coloured buttons (leaf, ember, gold, water, stone): all
// mid-tones, where white stays pale whatever its shadow and black reads.
inline constexpr std::uint32_t kButtonInk = 0xFF000000u;

// The veil over the screen behind a window that holds the input.
inline constexpr std::uint32_t kDim = 0xC8000000u;

inline constexpr char16_t kSelect01[] = u"ResourceFiles/Sounds/select01.wav";
inline constexpr char16_t kSelect03[] = u"ResourceFiles/Sounds/select03.wav";
inline constexpr char16_t kSelect04[] = u"ResourceFiles/Sounds/select04.wav";
inline constexpr char16_t kSelect06[] = u"ResourceFiles/Sounds/select06.wav";
inline constexpr char16_t kSelect07[] = u"ResourceFiles/Sounds/select07.wav";
inline constexpr char16_t kBackSound[] = u"ResourceFiles/Sounds/prev01.wav";
// A plain button's press.
inline constexpr char16_t kButtonSound[] = u"ResourceFiles/Sounds/normal_btn.wav";

// The number spinner's arrows and field.
inline constexpr char16_t kSpinDown[] = u"ResourceFiles/Common/spin_down.lsf";
inline constexpr char16_t kSpinUp[] = u"ResourceFiles/Common/spin_up.lsf";
inline constexpr char16_t kSpinField[] = u"ResourceFiles/Common/edit_control_v1.lsf";
// A list's page arrows.
inline constexpr char16_t kPagePrev[] = u"ResourceFiles/Common/prev_btn01.lsf";
inline constexpr char16_t kPageNext[] = u"ResourceFiles/Common/next_btn01.lsf";

// The bag's list windows, narrow and wide, and its back button.
inline constexpr char16_t kBagWindow[] = u"ResourceFiles/Inventory/inventory_wnd.lsf";
inline constexpr char16_t kWideBagWindow[] = u"ResourceFiles/Inventory/inventory_wnd_v2.lsf";
inline constexpr char16_t kBagBackButton[] = u"ResourceFiles/Inventory/inventory_button_back.lsf";

} // namespace Lumra::UiLook
