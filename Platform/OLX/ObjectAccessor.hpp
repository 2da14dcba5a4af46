#pragma once
// The host's IFC object accessor: IFC objects of the open model by GlobalId, and the host element of an
// object. An accessor is made for one add-on and asks the host's model afresh on every call.

#include "OLX/ObjectID.hpp"
#include "PLAPI/Result.hpp"

#include "BV/UniString.hpp"
#include "SDK/API_Guid.hpp"

namespace OLX {

class ObjectAccessor {
public:
    explicit ObjectAccessor(const API_Guid& addOnId) : addOnId_(addOnId) {}

    PLAPI::Result<ObjectIDSet> FindElementsByGlobalId(const BV::UniString& globalId) const;
    PLAPI::Result<API_Guid> GetAPIElementID(const ObjectID& object) const;

private:
    API_Guid addOnId_;
};

ObjectAccessor GetObjectAccessor(const API_Guid& addOnId);

}  // namespace OLX
