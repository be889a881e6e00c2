/*
 * Turns a format and its values into one log line and hands it to the sink under a lock. Fill
 * takes the values purely by position: a conversion letter only marks where the conversion ends,
 * since Write has already made each argument text.
 */
#include "framework/Log.h"

#include <mutex>

namespace Lumra {

namespace LogDetail {

std::u16string Fill(std::u16string_view format, const std::u16string* values, std::size_t count)
{
    std::u16string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != u'%') {
            out.push_back(format[i]);
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            out.push_back(u'%');
            ++i;
            continue;
        }
        // Skip flags, width, precision and size prefixes up to the conversion letter.
        std::size_t j = i + 1;
        // In "%-5ld" the scan passes '-', '5' and the prefix 'l' and stops at 'd'; the width has
        // no effect.
        while (j < format.size()) {
            const char16_t c = format[j];
            const bool sizePrefix = c == u'l' || c == u'h' || c == u'I' || c == u'L' || c == u'z';
            if ((c >= u'a' && c <= u'z' && !sizePrefix) || (c >= u'A' && c <= u'Z' && !sizePrefix)) {
                break;
            }
            ++j;
        }
        // No letter follows, as in "100%": the tail is copied as it stands.
        if (j >= format.size()) {
            out.append(format.substr(i));
            break;
        }
        // A conversion with no value left stays in the line as written.
        out += next < count ? values[next] : std::u16string(format.substr(i, j - i + 1));
        ++next;
        i = j;
    }
    return out;
}

} // namespace LogDetail

void cLog::Emit(int level, const std::u16string& line)
{
    // Shared by all cLog objects and not recursive: a sink must not write to the log itself.
    static std::mutex lines;
    const std::lock_guard<std::mutex> hold(lines);
    if (m_sink) {
        m_sink(level, line);
    }
}

bool cLog::SetLevel(int level)
{
    // The process locale is never changed: numbers stay plain everywhere and
    // display grouping is an explicit function.
    m_level = level;
    return true;
}

bool cLog::SetDirectory(std::string_view)
{
    m_dir = "Logs";
    m_wdir = u"Logs";
    return true;
}

bool cLog::SetDirectory(std::u16string_view)
{
    return SetDirectory(std::string_view());
}

} // namespace Lumra
