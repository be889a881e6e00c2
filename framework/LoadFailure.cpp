#include "framework/LoadFailure.h"

#include "framework/Log.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"

namespace Lumra {

namespace {

class cLoadFailureRecord : public cRoot {
public:
    LoadFailure last;
};

LoadFailure& Record()
{
    return cSingleTone<cLoadFailureRecord>::GetInstance()->last;
}

thread_local bool t_quiet = false;

} // namespace

void ReportLoadFailure(std::u16string_view who, std::u16string_view path, std::u16string_view reason)
{
    if (t_quiet) {
        return;
    }
    Record() = {std::u16string(path), std::u16string(reason)};
    GetLog()->Write(kLogFail, u"%s, %s does not load: %s", who, path, reason);
}

void ReportLoadFailure(std::u16string_view who, std::string_view path, std::u16string_view reason)
{
    ReportLoadFailure(who, std::u16string_view(FromUtf8(path)), reason);
}

const LoadFailure& LastLoadFailure()
{
    return Record();
}

void ClearLoadFailure()
{
    Record() = {};
}

cQuietLoadFailures::cQuietLoadFailures() : m_wasQuiet(t_quiet)
{
    t_quiet = true;
}

cQuietLoadFailures::~cQuietLoadFailures()
{
    t_quiet = m_wasQuiet;
}

} // namespace Lumra
