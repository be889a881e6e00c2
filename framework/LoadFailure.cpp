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

} // namespace

void ReportLoadFailure(std::u16string_view who, std::u16string_view path, std::u16string_view reason)
{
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

} // namespace Lumra
