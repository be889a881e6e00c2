#pragma once

// Readable text for the puppet files (skeleton, skin, skin animation) and back.
//
//     skeleton
//     clock first=0 last=32 loop=1
//     bone name=neck parent=body x=12 y=-30 length=20 deg=15
//       rotation frame=0 deg=-10
//       rotation frame=16 deg=10
//
// One record per line as key=value pairs; keys left out keep their defaults;
// `deg=` may stand for `angle=` (radians) wherever an angle is written. Names
// escape a space, '%', '=' and non-printing bytes as %XX. A dump writes every
// field exactly, so dumping and compiling again gives the same bytes.

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {

// False with "line N: why" in error.
bool CompilePuppetText(std::string_view text, std::vector<std::uint8_t>& out, std::string& error);
// The file kind is told by its magic.
bool DumpPuppetBinary(std::span<const std::uint8_t> bytes, std::string& out, std::string& error);

// The command line: "compile <text> <binary>" or "dump <binary> <text>".
// Returns the process exit code.
int RunPuppetTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace Lumra
