#include "graphics/ImageFiles.h"

namespace Lumra {

bool IsSpriteImagePath(std::u16string_view path)
{
    const std::size_t dot = path.rfind(u'.');
    const std::u16string_view extension = dot == std::u16string_view::npos ? path : path.substr(dot + 1);
    return extension == u"lsf";
}

bool ReadImageFile(std::u16string_view, ArgbImage&)
{
    return false;
}

bool WritePngFile(std::u16string_view, const std::uint32_t*, std::uint32_t, std::uint32_t)
{
    return false;
}

} // namespace Lumra
