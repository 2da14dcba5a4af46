/*
 * Maps a row's IFC GlobalId to a host element through this add-on's IFC object accessor.
 */
#include "result_palette/RowElement.hpp"

#include "host/HostOperations.hpp"

#include "OLX/ObjectAccessor.hpp"

namespace Gridmark {

std::optional<API_Guid> FindRowElement(const BV::UniString& globalId)
{
    const OLX::ObjectAccessor accessor = OLX::GetObjectAccessor(HostGetAddOnGuid());

    const PLAPI::Result<OLX::ObjectIDSet> objects = accessor.FindElementsByGlobalId(globalId);
    if (!objects.IsOk()) return std::nullopt;
    const OLX::ObjectIDSet& found = objects.Unwrap();
    if (found.IsEmpty()) return std::nullopt;

    // When several objects carry the GlobalId, the first in the set's iteration order is taken.
    const PLAPI::Result<API_Guid> element = accessor.GetAPIElementID(*found.begin());
    if (!element.IsOk()) return std::nullopt;
    return element.Unwrap();
}

}  // namespace Gridmark
