#pragma once

#include "framework/Root.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Lumra {

// Log levels callers use.
enum : int { kLogFail = 1, kLogWarn = 2, kLogProgress = 4, kLogTrace = 16 };

namespace LogDetail {
inline std::u16string Arg(std::u16string_view v)
{
    return std::u16string(v);
}
inline std::u16string Arg(const char16_t* v)
{
    return v ? std::u16string(v) : std::u16string(u"(null)");
}
inline std::u16string Arg(std::string_view v)
{
    return FromUtf8(v);
}
inline std::u16string Arg(const char* v)
{
    return v ? FromUtf8(v) : std::u16string(u"(null)");
}
template <typename T> std::u16string Arg(T v) requires std::is_arithmetic_v<T> || std::is_enum_v<T>
{
    if constexpr (std::is_enum_v<T>) {
        return ToU16(static_cast<long long>(v));
    } else if constexpr (std::is_same_v<T, bool>) {
        return v ? u"1" : u"0";
    } else if constexpr (std::is_floating_point_v<T>) {
        return ToU16(static_cast<double>(v));
    } else if constexpr (std::is_signed_v<T>) {
        return ToU16(static_cast<long long>(v));
    } else {
        return ToU16(static_cast<unsigned long long>(v));
    }
}
// Fills the %-conversions of a printf-like format in order; "%%" is a percent.
std::u16string Fill(std::u16string_view format, const std::u16string* values, std::size_t count);
} // namespace LogDetail

// The game's log. It writes nothing by default; a sink (tests, a debug build)
// receives the finished lines. Formatting is skipped while no sink is set.
class cLog : public cRoot {
public:
    using Sink = std::function<void(int level, const std::u16string& line)>;

    virtual bool SetLevel(int level);
    void SetSink(Sink sink) { m_sink = std::move(sink); }
    int GetLevel() const { return m_level; }
    bool SetDirectory(std::string_view dir);
    bool SetDirectory(std::u16string_view dir);

    template <typename... Args> bool Write(int level, std::u16string_view format, const Args&... args)
    {
        if (m_sink) {
            const std::u16string values[sizeof...(Args) + 1] = {LogDetail::Arg(args)..., u""};
            Emit(level, LogDetail::Fill(format, values, sizeof...(Args)));
        }
        return true;
    }

protected:
    // One line at a time into the sink: the start-up writes from a worker
    // thread too.
    void Emit(int level, const std::u16string& line);

    int m_level = -1;
    std::string m_dir;
    std::u16string m_wdir;
    Sink m_sink;
};

class cWin32Log : public cLog {
public:
    cWin32Log() { SetLevel(-1); }
};

inline cLog* GetLog()
{
    return cSingleTone<cWin32Log>::GetInstance();
}

} // namespace Lumra
