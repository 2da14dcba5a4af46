#include "model/IfcGuid.hpp"

#include <ifcparse/IfcGlobalId.h>

#include <algorithm>
#include <exception>
#include <string>

namespace HostSim {

bool ExpandIfcGuid(std::string_view globalId, GuidBytes& bytes)
{
    // IfcGlobalId reads only the first 22 characters and lets a first character above '3' overflow the
    // 128 bits, so the length and the first character are checked here; it throws on other letters.
    if (globalId.size() != IfcParse::IfcGlobalId::length || globalId[0] < '0' || globalId[0] > '3') return false;
    try {
        const IfcParse::IfcGlobalId expanded{std::string(globalId)};
        const boost::uuids::uuid& uuid = expanded;
        std::copy(uuid.begin(), uuid.end(), bytes.begin());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace HostSim
