#pragma once
// What the object accessor asks of the host's model. The host application installs its lookup; without
// one every question answers ErrorNoModel.

#include "OLX/ObjectID.hpp"
#include "PLAPI/Result.hpp"

#include "BV/UniString.hpp"
#include "SDK/API_Guid.hpp"

#include <cstdint>

namespace OLX {

inline constexpr std::int32_t ErrorNoModel = static_cast<std::int32_t>(0x81070001u);

class ElementLookup {
public:
    virtual ~ElementLookup();

    // The objects that carry the IFC GlobalId (none: an empty set), asked on behalf of the add-on.
    virtual PLAPI::Result<ObjectIDSet> FindElementsByGlobalId(const API_Guid& addOnId, const BV::UniString& globalId) = 0;
    // The host element an object stands for.
    virtual PLAPI::Result<API_Guid> GetAPIElementID(const API_Guid& addOnId, const ObjectID& object) = 0;
};

// The host installs its lookup (null removes it); the caller keeps it alive while installed.
void SetElementLookup(ElementLookup* lookup);
ElementLookup* GetElementLookup();

}  // namespace OLX
