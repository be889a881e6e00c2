#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace Lumra::Tools {

// wyrm_sprite: PNG to sprite file and back, and checks of sprite files.
//   pack [--16] [--raw] <in.png> <out.lsf>   32-bit (or 16-bit) pixels, zlib unless --raw
//   unpack <in.lsf> <out.png>
//   check <file.lsf>...                     size, depth and storage, or why it is refused
// Returns the process exit code (0 success, 1 failure, 2 usage).
int RunSpriteTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// wyrm_atlas: many PNGs into one sheet with its description.
//   [--16] [--raw] [--padding N] [--max-side N] [--png <sheet.png>]
//   <description.xml> <sheet name> <member.png>=<member name>...
// The sheet is written beside the description under <sheet name>; member
// names are relative to the description's directory, as the game looks them up.
int RunAtlasTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace Lumra::Tools
