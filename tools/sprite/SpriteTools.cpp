/*
 * Implements two command-line tools that turn PNG files into sprite files and atlases. Each entry
 * point first redirects the game log to the error stream, then parses its arguments, and only
 * afterwards touches files. RunSpriteTool branches on its first argument to pack, unpack or check;
 * RunAtlasTool loads the members, has BuildAtlas lay them out, and writes the sheet, the
 * description and an optional PNG. Wrong usage ends with 2 and a failed operation with 1, and
 * files written before a failure stay in place.
 */
#include "tools/sprite/SpriteTools.h"

#include "framework/FileUtil.h"
#include "framework/Log.h"
#include "framework/Text.h"
#include "graphics/PngFile.h"
#include "graphics/SpriteFile.h"
#include "tools/sprite/AtlasPacker.h"

#include <charconv>
#include <filesystem>
#include <memory>

namespace Lumra::Tools {

namespace {

// Sends the game log's refusal lines to the tool's error stream while alive.
class LogToStream {
public:
    // The sink holds a reference to err, so the stream must outlive this object.
    explicit LogToStream(std::ostream& err)
    {
        GetLog()->SetSink([&err](int, const std::u16string& line) { err << ToUtf8(line) << '\n'; });
    }
    // Clears the sink instead of restoring an earlier one, so two of these must not overlap.
    // Copying is deleted for the same reason: the first copy destroyed would cut off the other.
    ~LogToStream() { GetLog()->SetSink(nullptr); }
    LogToStream(const LogToStream&) = delete;
    LogToStream& operator=(const LogToStream&) = delete;
};

// Accepts only a whole unsigned decimal number: "12" passes, while "", "-1", "12px" and 4294967296
// fail. "12px" still stores 12 before returning false, so value must not be used after a failure.
bool ParseCount(const std::string& text, std::uint32_t& value)
{
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size();
}

int Usage(std::ostream& err, const char* usage)
{
    err << "usage: " << usage << '\n';
    return 2;
}

constexpr const char* kSpriteUsage =
    "wyrm_sprite pack [--16] [--raw] <in.png> <out.lsf>... | unpack <in.lsf> <out.png> | check <file.lsf>...";
constexpr const char* kAtlasUsage = "wyrm_atlas [--16] [--raw] [--padding N] [--max-side N] [--png <sheet.png>] "
                                    "<description.xml> <sheet name> <member.png>=<member name>...";

// Prints one summary line for an accepted file and returns 0, or returns 1. A refusal by the
// decoder prints nothing here; what it logs reaches the error stream through the caller's
// LogToStream.
int Check(const std::string& path, std::ostream& out)
{
    std::unique_ptr<char[]> buffer;
    std::size_t length = 0;
    if (!LoadFileToMemory(path, buffer, &length)) {
        out << path << ": cannot be read\n";
        return 1;
    }
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(buffer.get()), length);
    SpriteImage image;
    if (!DecodeSpriteFile(bytes, &image, FromUtf8(path))) {
        return 1;
    }
    // Must stay after the successful decode: for a length below the header size this unsigned
    // subtraction would wrap, and bytes[7] below needs at least 8 bytes.
    const std::size_t payload = length - kSpriteHeaderSize;
    out << path << ": " << image.width << " x " << image.height << ", " << (image.Is16Bit() ? "16-bit" : "32-bit")
        << ", " << (bytes[7] != 0 ? "compressed" : "raw") << ", " << payload << " payload bytes, CRC ok\n";
    return 0;
}

} // namespace

int RunSpriteTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // Created before any file is opened, so that log lines from the readers and writers reach err.
    LogToStream log(err);
    if (args.empty()) {
        return Usage(err, kSpriteUsage);
    }
    const std::string& command = args[0];
    if (command == "pack") {
        SpriteDepth depth = SpriteDepth::Argb32;
        bool compress = true;
        std::vector<std::string> files;
        // Options are gathered before any packing, so they apply to all pairs wherever they stand:
        // "a.png a.lsf --16" also gives 16-bit output.
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--16") {
                depth = SpriteDepth::Argb1555;
            } else if (args[i] == "--raw") {
                compress = false;
            } else if (args[i].starts_with("--")) {
                return Usage(err, kSpriteUsage);
            } else {
                files.push_back(args[i]);
            }
        }
        // An odd count means an input without an output, and is refused before anything is
        // written.
        if (files.empty() || files.size() % 2 != 0) {
            return Usage(err, kSpriteUsage);
        }
        // Pairs of files: the build packs a folder's pictures in one run.
        for (std::size_t i = 0; i < files.size(); i += 2) {
            ArgbImage image;
            // No message of its own here; the reason is left to the log. The first failing pair
            // ends the run and later pairs are not tried.
            if (!ReadPngFile(files[i], image)) {
                return 1;
            }
            if (!WriteSpriteFile(files[i + 1], image, depth, compress)) {
                err << files[i + 1] << ": cannot be written\n";
                return 1;
            }
        }
        return 0;
    }
    if (command == "unpack") {
        if (args.size() != 3) {
            return Usage(err, kSpriteUsage);
        }
        SpriteImage sprite;
        if (!ReadSpriteFile(args[1], &sprite)) {
            return 1;
        }
        if (!WritePngFile(args[2], sprite.TakeImage())) {
            err << args[2] << ": cannot be written\n";
            return 1;
        }
        return 0;
    }
    if (command == "check") {
        if (args.size() < 2) {
            return Usage(err, kSpriteUsage);
        }
        int result = 0;
        for (std::size_t i = 1; i < args.size(); ++i) {
            // Keeps the worst result while still checking the remaining files: 0, 1, 0 gives 1.
            result = std::max(result, Check(args[i], out));
        }
        return result;
    }
    return Usage(err, kSpriteUsage);
}

int RunAtlasTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    LogToStream log(err);
    SpriteDepth depth = SpriteDepth::Argb32;
    bool compress = true;
    PackOptions options;
    std::string pngPath;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--16") {
            depth = SpriteDepth::Argb1555;
        } else if (a == "--raw") {
            // An option given last, with no value after it, fails this test and falls through to
            // the usage error below.
            compress = false;
        } else if ((a == "--padding" || a == "--max-side" || a == "--png") && i + 1 < args.size()) {
            // Takes the next argument as it is, even if it starts with "--". The reference a still
            // names the option, since only the index moves.
            const std::string& value = args[++i];
            if (a == "--png") {
                // The conditional yields a reference to the chosen field, so ParseCount writes
                // straight into options; fields not given keep their defaults.
                pngPath = value;
            } else if (!ParseCount(value, a == "--padding" ? options.padding : options.maxSide)) {
                return Usage(err, kAtlasUsage);
            }
        } else if (a.starts_with("--")) {
            return Usage(err, kAtlasUsage);
        } else {
            positional.push_back(a);
        }
    }
    // Description, sheet name and at least one member, so BuildAtlas never gets an empty list from
    // here.
    if (positional.size() < 3) {
        return Usage(err, kAtlasUsage);
    }
    const std::string& descriptionPath = positional[0];
    const std::string& sheetName = positional[1];
    std::vector<AtlasMember> members;
    for (std::size_t i = 2; i < positional.size(); ++i) {
        // Splits at the first '=': "a.png=ui/a.lsf" gives file a.png and name ui/a.lsf. A name may
        // therefore contain '=', but a file path may not.
        const std::size_t eq = positional[i].find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == positional[i].size()) {
            err << positional[i] << ": a member is <file.png>=<name>\n";
            return 2;
        }
        // The reference is used only within this pass; the next emplace_back may move the
        // elements.
        AtlasMember& member = members.emplace_back();
        member.name = positional[i].substr(eq + 1);
        if (!ReadPngFile(positional[i].substr(0, eq), member.image)) {
            return 1;
        }
    }
    ArgbImage sheet;
    AtlasInfo description;
    std::string error;
    if (!BuildAtlas(members, sheetName, options, sheet, description, error)) {
        err << descriptionPath << ": " << error << '\n';
        return 1;
    }
    // For "ui/main.xml" and "main.lsf" this gives ui/main.lsf. A description path without a
    // directory has an empty parent, which leaves the sheet name alone.
    const std::filesystem::path directory = std::filesystem::path(descriptionPath).parent_path();
    const std::string sheetPath = (directory / sheetName).string();
    // Written before the description, so a failure here does not leave a new description pointing
    // at a sheet that was never stored.
    if (!WriteSpriteFile(sheetPath, sheet, depth, compress)) {
        err << sheetPath << ": cannot be written\n";
        return 1;
    }
    const std::string xml = AtlasToXml(description, u"");
    if (!WriteFileAtomically(descriptionPath, xml.data(), xml.size())) {
        err << descriptionPath << ": cannot be written\n";
        return 1;
    }
    // The path is used as given, not relative to the description's directory. A failure here
    // returns 1 although the sheet and description are already written.
    if (!pngPath.empty() && !WritePngFile(pngPath, sheet)) {
        err << pngPath << ": cannot be written\n";
        return 1;
    }
    out << descriptionPath << ": " << members.size() << " sprites in " << sheet.width << " x " << sheet.height << '\n';
    return 0;
}

} // namespace Lumra::Tools
