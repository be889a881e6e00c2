/*
 * Converts puppet files between a line-based text form and their binary forms, in both directions.
 * For compiling, cParser splits the text into records, cFields moves the named values of a record
 * into its struct, and one function per file kind collects the structs and hands them to the
 * matching writer. For dumping, the magic of the bytes picks the reader, and the structs are
 * printed under the same words and field names. A change to a name on one side therefore needs the
 * same change on the other. RunPuppetTool wraps both directions with file access and exit codes.
 */
#include "tools/puppet/PuppetText.h"

#include "framework/FileUtil.h"
#include "graphics/PuppetFiles.h"

#include <fstream>
#include <iostream>
#include <iterator>

#include <charconv>
#include <limits>
#include <cmath>
#include <map>
#include <numbers>
#include <sstream>

namespace Lumra {
namespace {

// ---- writing ---------------------------------------------------------------

std::string Escape(std::string_view text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: with a signed char, c >> 4 could be negative and index outside
    // the digit table.
    for (unsigned char c : text) {
        if (c <= ' ' || c >= 0x7F || c == '%' || c == '=' || c == '#') {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Writes the shortest text that reads back as the same float, so dumping and compiling again keeps
// the value exactly.
std::string Number(float value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A float argument prefers the plain function above, so this template serves the other number
// types.
template <class T> std::string Number(T value)
{
    return std::to_string(value);
}

// Writes lower-case digits without a prefix or leading zeros, which is the form cFields::Hex
// reads.
std::string Hex(std::uint32_t value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
    return std::string(buffer, result.ptr);
}

// Starts with a space and adds no line break, because the callers write it in the middle of a
// record line. The names are those cFields::Placement takes.
void DumpPlacement(std::ostringstream& out, const BonePlacement& p)
{
    out << " x=" << Number(p.x) << " y=" << Number(p.y) << " length=" << Number(p.length)
        << " angle=" << Number(p.angle) << " sx=" << Number(p.scaleX) << " sy=" << Number(p.scaleY)
        << " image=" << p.imageIndex;
}

// Groups the keys by kind and keeps their order within each kind. ParseTracks appends in reading
// order, so the same lists come back.
void DumpTracks(std::ostringstream& out, const BoneTracks& t)
{
    for (const PositionKey& k : t.position) {
        out << "  position frame=" << k.frame << " x=" << Number(k.x) << " y=" << Number(k.y) << '\n';
    }
    for (const ScaleKey& k : t.scale) {
        out << "  scale frame=" << k.frame << " x=" << Number(k.scaleX) << " y=" << Number(k.scaleY) << '\n';
    }
    for (const RotationKey& k : t.rotation) {
        out << "  rotation frame=" << k.frame << " angle=" << Number(k.angle) << '\n';
    }
    for (const ImageKey& k : t.image) {
        out << "  image frame=" << k.frame << " index=" << k.index << '\n';
    }
    for (const ColorKey& k : t.colour) {
        out << "  colour frame=" << k.frame << " argb=" << Hex(k.colour) << '\n';
    }
    for (const VisibleKey& k : t.visible) {
        // The cast makes the value print as a number even if its type is a character type.
        out << "  visible frame=" << k.frame << " on=" << int(k.visible) << '\n';
    }
}

// ---- reading ---------------------------------------------------------------

struct Line {
    std::string word;
    std::map<std::string, std::string> values;
    std::vector<std::string> plain; // words without '='
};

// Returns false when fewer than two characters follow a '%' or when they are not both hex digits.
// "%41" gives "A"; "%4" and "%4g" fail.
bool Unescape(std::string_view text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        unsigned value = 0;
        // i + 2 is the index of the second digit, so it has to lie inside the text.
        if (i + 2 >= text.size()) {
            return false;
        }
        const auto result = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        if (result.ptr != text.data() + i + 3) {
            return false;
        }
        out += static_cast<char>(value);
        i += 2;
    }
    return true;
}

// Hands out records one at a time, with room for a single one to be put back. It keeps a view of
// the text, which must outlive the parser.
class cParser {
public:
    explicit cParser(std::string_view text) : m_text(text) {}

    // The next record line; false at the end.
    bool Next(Line& line)
    {
        while (m_at < m_text.size()) {
            // Without a further line break find gives npos, which min turns into the text size;
            // m_at then moves past the end and the next call stops.
            const std::size_t end = std::min(m_text.find('\n', m_at), m_text.size());
            std::string_view raw = m_text.substr(m_at, end - m_at);
            m_at = end + 1;
            ++m_line;
            // Cutting at '#' before splitting is possible because a '#' inside a name is written
            // as "%23".
            if (const std::size_t hash = raw.find('#'); hash != std::string_view::npos) {
                raw = raw.substr(0, hash);
            }
            std::istringstream words{std::string(raw)};
            std::string word;
            // Clears the caller's line, so values from the previous record can't leak into this
            // one.
            line = {};
            while (words >> word) {
                if (line.word.empty()) {
                    line.word = word;
                } else if (const std::size_t eq = word.find('='); eq != std::string::npos) {
                    line.values[word.substr(0, eq)] = word.substr(eq + 1);
                } else {
                    line.plain.push_back(word);
                }
            }
            if (!line.word.empty()) {
                return true;
            }
        }
        return false;
    }
    // Holds one line only; a second call before the next Take would replace the first.
    void Back(const Line& line)
    {
        m_pushed = line;
        m_hasPushed = true;
    }
    // Callers that may meet a returned line have to use this and not Next, which ignores the slot.
    bool Take(Line& line)
    {
        if (m_hasPushed) {
            line = m_pushed;
            m_hasPushed = false;
            return true;
        }
        return Next(line);
    }
    // Names the line read last. A record that was put back still gets its own number, because
    // nothing is read between Back and the next Take. Compose the text before reading on, or it
    // names a later line.
    std::string Where() const { return "line " + std::to_string(m_line) + ": "; }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
    int m_line = 0;
    Line m_pushed;
    bool m_hasPushed = false;
};

// Takes the fields a record knows; anything left over is a mistake.
class cFields {
public:
    // Copies the values, since each reader erases the key it has handled. The error string is held
    // by reference and must outlive this object.
    cFields(const Line& line, std::string& error) : m_values(line.values), m_error(error) {}

    // Parses into a long long first and then checks the limits of T, so 256 for an unsigned 8-bit
    // field is an error and not a silent 0. A missing key leaves value at its default, as in the
    // other readers.
    template <class T> cFields& Int(const char* key, T& value)
    {
        if (auto it = m_values.find(key); it != m_values.end()) {
            long long parsed = 0;
            const auto result = std::from_chars(it->second.data(), it->second.data() + it->second.size(), parsed);
            if (result.ec != std::errc() || result.ptr != it->second.data() + it->second.size() ||
                parsed < static_cast<long long>(std::numeric_limits<T>::min()) ||
                parsed > static_cast<long long>(std::numeric_limits<T>::max())) {
                Fail(key);
            } else {
                value = static_cast<T>(parsed);
            }
            m_values.erase(it);
        }
        return *this;
    }
    cFields& Hex(const char* key, std::uint32_t& value)
    {
        if (auto it = m_values.find(key); it != m_values.end()) {
            // No "0x" prefix is accepted: parsing would stop at the 'x' and the end check would
            // fail. More than 32 bits is reported as out of range.
            const auto result = std::from_chars(it->second.data(), it->second.data() + it->second.size(), value, 16);
            if (result.ec != std::errc() || result.ptr != it->second.data() + it->second.size()) {
                Fail(key);
            }
            m_values.erase(it);
        }
        return *this;
    }
    cFields& Float(const char* key, float& value)
    {
        if (auto it = m_values.find(key); it != m_values.end()) {
            ParseFloat(key, it->second, value);
            m_values.erase(it);
        }
        return *this;
    }
    // Radians as `angle=`, or degrees as `deg=`.
    cFields& Angle(float& value)
    {
        Float("angle", value);
        if (auto it = m_values.find("deg"); it != m_values.end()) {
            float degrees = 0;
            if (ParseFloat("deg", it->second, degrees)) {
                value = static_cast<float>(double(degrees) * std::numbers::pi / 180.0);
            }
            m_values.erase(it);
        }
        return *this;
    }
    // Takes the fields shared by bones and parts; the caller chains its own fields after them.
    cFields& Placement(BonePlacement& p)
    {
        Float("x", p.x).Float("y", p.y).Float("length", p.length).Angle(p.angle);
        return Float("sx", p.scaleX).Float("sy", p.scaleY).Int("image", p.imageIndex);
    }
    cFields& Text(const char* key, std::string& value)
    {
        if (auto it = m_values.find(key); it != m_values.end()) {
            if (!Unescape(it->second, value)) {
                Fail(key);
            }
            m_values.erase(it);
        }
        return *this;
    }
    // Call it after the last field reader, because a key still in the map counts as unknown. An
    // earlier bad value takes precedence, and of several unknown keys the first in sorted order is
    // named.
    bool Done()
    {
        if (!m_failed && !m_values.empty()) {
            m_error += "unknown field '" + m_values.begin()->first + "'";
            m_failed = true;
        }
        return !m_failed;
    }

private:
    bool ParseFloat(const char* key, const std::string& text, float& value)
    {
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars accepts "inf" and "nan", so the finite check is what refuses them.
        if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) {
            Fail(key);
            return false;
        }
        return true;
    }
    void Fail(const char* key)
    {
        // Just the first failure is kept, so one record gives one message even though the chained
        // calls run on.
        if (!m_failed) {
            m_error += std::string("bad value for '") + key + "'";
            m_failed = true;
        }
    }

    std::map<std::string, std::string> m_values;
    std::string& m_error;
    bool m_failed = false;
};

// Key lines under a bone, part or entry, until the next record.
bool ParseTracks(cParser& parser, BoneTracks& t, std::string& error)
{
    Line line;
    while (parser.Take(line)) {
        const std::string where = parser.Where();
        // Has to be declared before f, which keeps a reference to it.
        std::string why;
        cFields f(line, why);
        if (line.word == "position") {
            PositionKey& k = t.position.emplace_back();
            f.Int("frame", k.frame).Float("x", k.x).Float("y", k.y);
        } else if (line.word == "scale") {
            ScaleKey& k = t.scale.emplace_back();
            f.Int("frame", k.frame).Float("x", k.scaleX).Float("y", k.scaleY);
        } else if (line.word == "rotation") {
            RotationKey& k = t.rotation.emplace_back();
            f.Int("frame", k.frame).Angle(k.angle);
        } else if (line.word == "image") {
            ImageKey& k = t.image.emplace_back();
            f.Int("frame", k.frame).Int("index", k.index);
        } else if (line.word == "colour") {
            ColorKey& k = t.colour.emplace_back();
            f.Int("frame", k.frame).Hex("argb", k.colour);
        } else if (line.word == "visible") {
            VisibleKey& k = t.visible.emplace_back();
            f.Int("frame", k.frame).Int("on", k.visible);
        } else {
            parser.Back(line);
            return true;
        }
        if (!f.Done() || !line.plain.empty()) {
            // An empty why means that Done succeeded, so the condition was met by a stray word and
            // front() has an element to return.
            error = where + (why.empty() ? "unexpected word '" + line.plain.front() + "'" : why);
            return false;
        }
    }
    return true;
}

// Reads records up to the end of the text and writes the binary last, so out is untouched after an
// error. A second clock line changes just the fields it names.
bool CompileSkeleton(cParser& parser, std::vector<std::uint8_t>& out, std::string& error)
{
    SkeletonFile file;
    Line line;
    while (parser.Take(line)) {
        const std::string where = parser.Where();
        std::string why;
        cFields f(line, why);
        if (line.word == "clock") {
            SkeletonClock& c = file.clock;
            f.Int("first", c.firstFrame).Int("last", c.lastFrame).Int("rate", c.frameRate);
            f.Int("divisor", c.clockDivisor).Int("current", c.currentFrame).Int("next", c.nextFrame);
            f.Float("position", c.framePosition).Float("now", c.timeNow).Float("updated", c.timeLastUpdate);
            f.Float("start", c.startTime).Int("evalcurrent", c.evaluatedCurrentFrame);
            f.Int("evalnext", c.evaluatedNextFrame).Float("weight", c.blendWeight).Int("loop", c.loop);
        } else if (line.word == "bone") {
            // The reference stays valid while the tracks are parsed, because the list grows again
            // only at the next bone.
            SkeletonBoneRecord& b = file.bones.emplace_back();
            f.Text("name", b.name).Text("parent", b.parentName).Placement(b).Int("flip", b.flipFlags);
            if (!f.Done()) {
                error = where + why;
                return false;
            }
            // The error already carries the line number of the key line at fault, so it is passed
            // on as it is.
            if (!ParseTracks(parser, b.tracks, error)) {
                return false;
            }
            continue;
        } else {
            error = where + "expected 'clock' or 'bone', found '" + line.word + "'";
            return false;
        }
        if (!f.Done()) {
            error = where + why;
            return false;
        }
    }
    out = WriteSkeletonFile(file);
    return true;
}

// Matrix and file lines apply to the part above them. Before the first part they fall through to
// the "expected" error.
bool CompileSkin(cParser& parser, std::vector<std::uint8_t>& out, std::string& error)
{
    SkinFile file;
    Line line;
    while (parser.Take(line)) {
        const std::string where = parser.Where();
        std::string why;
        cFields f(line, why);
        if (line.word == "part") {
            SkinPartRecord& p = file.parts.emplace_back();
            f.Text("name", p.name).Text("parent", p.parentName).Placement(p);
            f.Int("reserved", p.reserved).Int("reservedbyte", p.reservedByte);
            f.Int("flip", p.flipFlags).Int("depth", p.depth);
        } else if (line.word == "matrix" && !file.parts.empty()) {
            // The numbers are plain words without '=', so they are read from plain here and
            // cFields takes no part.
            if (line.plain.size() != 16 || !line.values.empty()) {
                error = where + "a matrix is 16 numbers";
                return false;
            }
            for (int i = 0; i < 16; ++i) {
                const std::string& word = line.plain[i];
                float& v = file.parts.back().baseMatrix[i];
                const auto result = std::from_chars(word.data(), word.data() + word.size(), v);
                if (result.ec != std::errc() || result.ptr != word.data() + word.size()) {
                    error = where + "bad number '" + word + "'";
                    return false;
                }
            }
            continue;
        } else if (line.word == "file" && !file.parts.empty()) {
            std::string image;
            if (line.plain.size() != 1 || !line.values.empty() || !Unescape(line.plain[0], image)) {
                error = where + "'file' takes one image name";
                return false;
            }
            // Image names are appended in line order, which fixes their index within the part.
            file.parts.back().images.push_back(image);
            continue;
        } else {
            error = where + "expected 'part', 'matrix' or 'file', found '" + line.word + "'";
            return false;
        }
        if (!f.Done()) {
            error = where + why;
            return false;
        }
    }
    out = WriteSkinFile(file);
    return true;
}

// Each entry line is followed by its key lines, which ParseTracks takes before the loop looks for
// the next entry.
bool CompileSkinAnim(cParser& parser, std::vector<std::uint8_t>& out, std::string& error)
{
    SkinAnimFile file;
    Line line;
    while (parser.Take(line)) {
        const std::string where = parser.Where();
        std::string why;
        cFields f(line, why);
        if (line.word != "entry") {
            error = where + "expected 'entry', found '" + line.word + "'";
            return false;
        }
        SkinAnimEntry& e = file.entries.emplace_back();
        f.Text("part", e.partName).Text("parent", e.parentName);
        if (!f.Done()) {
            error = where + why;
            return false;
        }
        if (!ParseTracks(parser, e.tracks, error)) {
            return false;
        }
    }
    out = WriteSkinAnimFile(file);
    return true;
}

} // namespace

// Takes the first record as the kind, skipping blank and comment lines before it, and lets the
// matching function read the rest from the same parser. That record must be a single word. On
// failure out keeps its old content.
bool CompilePuppetText(std::string_view text, std::vector<std::uint8_t>& out, std::string& error)
{
    cParser parser(text);
    Line line;
    if (!parser.Take(line) || !line.values.empty() || !line.plain.empty()) {
        error = "the first line names the kind: skeleton, skin or skinanim";
        return false;
    }
    if (line.word == "skeleton") {
        return CompileSkeleton(parser, out, error);
    }
    if (line.word == "skin") {
        return CompileSkin(parser, out, error);
    }
    if (line.word == "skinanim") {
        return CompileSkinAnim(parser, out, error);
    }
    error = "unknown kind '" + line.word + "'";
    return false;
}

// Tests the magics in turn and reports a file whose magic fits but whose content does not read as
// damaged. The text is assigned to out at the end, so a failure leaves out unchanged.
bool DumpPuppetBinary(std::span<const std::uint8_t> bytes, std::string& out, std::string& error)
{
    std::ostringstream text;
    if (HasSkeletonMagic(bytes)) {
        SkeletonFile file;
        if (!ReadSkeletonFile(bytes, file)) {
            error = "damaged skeleton file";
            return false;
        }
        const SkeletonClock& c = file.clock;
        // The first word is the kind that CompilePuppetText expects, and the clock names are those
        // CompileSkeleton reads.
        text << "skeleton\nclock first=" << c.firstFrame << " last=" << c.lastFrame << " rate=" << c.frameRate
             << " divisor=" << c.clockDivisor << " current=" << c.currentFrame << " next=" << c.nextFrame
             << " position=" << Number(c.framePosition) << " now=" << Number(c.timeNow)
             << " updated=" << Number(c.timeLastUpdate) << " start=" << Number(c.startTime)
             << " evalcurrent=" << c.evaluatedCurrentFrame << " evalnext=" << c.evaluatedNextFrame
             << " weight=" << Number(c.blendWeight) << " loop=" << int(c.loop) << '\n';
        for (const SkeletonBoneRecord& b : file.bones) {
            text << "bone name=" << Escape(b.name) << " parent=" << Escape(b.parentName);
            DumpPlacement(text, b);
            text << " flip=" << int(b.flipFlags) << '\n';
            DumpTracks(text, b.tracks);
        }
    } else if (HasSkinMagic(bytes)) {
        SkinFile file;
        if (!ReadSkinFile(bytes, file)) {
            error = "damaged skin file";
            return false;
        }
        text << "skin\n";
        for (const SkinPartRecord& p : file.parts) {
            text << "part name=" << Escape(p.name) << " parent=" << Escape(p.parentName);
            DumpPlacement(text, p);
            text << " reserved=" << p.reserved << " reservedbyte=" << int(p.reservedByte)
                 << " flip=" << int(p.flipFlags) << " depth=" << p.depth << "\n  matrix";
            // Written as bare words, without '=', because CompileSkin counts 16 plain words.
            for (float v : p.baseMatrix) {
                text << ' ' << Number(v);
            }
            text << '\n';
            for (const std::string& image : p.images) {
                text << "  file " << Escape(image) << '\n';
            }
        }
    } else if (HasSkinAnimMagic(bytes)) {
        SkinAnimFile file;
        if (!ReadSkinAnimFile(bytes, file)) {
            error = "damaged skin animation file";
            return false;
        }
        text << "skinanim\n";
        for (const SkinAnimEntry& e : file.entries) {
            text << "entry part=" << Escape(e.partName) << " parent=" << Escape(e.parentName) << '\n';
            DumpTracks(text, e.tracks);
        }
    } else {
        error = "not a skeleton, skin or skin animation file";
        return false;
    }
    out = text.str();
    return true;
}

namespace {

// Binary mode keeps the bytes exact on platforms that translate line ends, which the dump
// direction depends on.
bool ReadAll(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

// Expects the arguments without the program name. Returns 2 for wrong usage, 1 when reading,
// converting or writing fails, and 0 on success, when the output path is printed. The output file
// is written only after the whole conversion has succeeded.
int RunPuppetTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 3 || (args[0] != "compile" && args[0] != "dump")) {
        err << "usage: wyrm_puppet compile <text> <binary> | dump <binary> <text>\n";
        return 2;
    }
    std::string input;
    if (!ReadAll(args[1], input)) {
        err << args[1] << ": cannot read\n";
        return 1;
    }
    std::string error;
    if (args[0] == "compile") {
        std::vector<std::uint8_t> bytes;
        if (!CompilePuppetText(input, bytes, error)) {
            err << args[1] << ": " << error << '\n';
            return 1;
        }
        if (!WriteFileAtomically(args[2], bytes.data(), bytes.size())) {
            err << args[2] << ": cannot write\n";
            return 1;
        }
    } else {
        std::string text;
        // Views the characters of input as bytes without copying, so input has to stay unchanged
        // while the span is in use.
        const std::span bytes(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        if (!DumpPuppetBinary(bytes, text, error)) {
            err << args[1] << ": " << error << '\n';
            return 1;
        }
        if (!WriteFileAtomically(args[2], text.data(), text.size())) {
            err << args[2] << ": cannot write\n";
            return 1;
        }
    }
    out << args[2] << '\n';
    return 0;
}

} // namespace Lumra
