/*
 * Reads a layout file into memory for the loaders and words the two failures they share,
 * unreadable and malformed, so that both reach ReportLoadFailure with the loader's name and the
 * file's path.
 */
#include "ui/LayoutFile.h"

#include "framework/FileUtil.h"
#include "framework/LoadFailure.h"
#include "framework/Text.h"

namespace Lumra {

bool ReadLayoutFile(std::u16string_view who, std::u16string_view path, std::unique_ptr<char[]>& buffer,
                    std::size_t& length)
{
    if (LoadFileToMemory(path, buffer, &length, kMaxTextFileBytes)) {
        return true;
    }
    ReportLoadFailure(who, path, u"the file is missing or cannot be read");
    return false;
}

void ReportMalformedLayout(std::u16string_view who, std::u16string_view path, const char* description)
{
    ReportLoadFailure(who, path, u"not well-formed XML (" + FromUtf8(description) + u")");
}

} // namespace Lumra
