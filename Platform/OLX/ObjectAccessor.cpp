/*
 * Each accessor call fetches the currently installed lookup and answers the NoModel error when
 * there is none. Otherwise it forwards the question together with the accessor's add-on GUID.
 */
#include "OLX/ObjectAccessor.hpp"

#include "OLX/ElementLookup.hpp"

namespace OLX {

namespace {
PLAPI::Error NoModel() { return {ErrorNoModel, "no host model to look objects up in"}; }
}  // namespace

PLAPI::Result<ObjectIDSet> ObjectAccessor::FindElementsByGlobalId(const BV::UniString& globalId) const
{
    ElementLookup* lookup = GetElementLookup();
    if (lookup == nullptr) return NoModel();
    return lookup->FindElementsByGlobalId(addOnId_, globalId);
}

PLAPI::Result<API_Guid> ObjectAccessor::GetAPIElementID(const ObjectID& object) const
{
    ElementLookup* lookup = GetElementLookup();
    if (lookup == nullptr) return NoModel();
    return lookup->GetAPIElementID(addOnId_, object);
}

// Builds a fresh accessor that keeps only the GUID, so it uses whatever lookup is installed at the
// time of each call.
ObjectAccessor GetObjectAccessor(const API_Guid& addOnId) { return ObjectAccessor(addOnId); }

}  // namespace OLX
