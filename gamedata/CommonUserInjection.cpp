#include "gamedata/CommonUserData.h"

#include "gamedata/DragonGenes.h"
#include "gamedata/InjectionEntry.h"

namespace Lumra {

bool cCommonUserData::GetInjectionGenome(std::uint32_t targetId, std::uint32_t donorId,
                                         const std::vector<InjectionEntry>& entries, DnaRecord& out)
{
    const DragonInfo* target = DragonByIdx(targetId);
    const DragonInfo* donor = DragonByIdx(donorId);
    if (target == nullptr || donor == nullptr) {
        return false;
    }
    return MakeInjectionGenome(target->genome, donor->genome, entries, out);
}

} // namespace Lumra
