/*
 * Turns the report values into the host's value records and writes one report line.
 */
#include "host/HostSessionReport.hpp"

#include "host/HostFunctionTable.hpp"

#include <vector>

namespace Gridmark {

HostErrorCode HostWriteSessionReportValues(ReportFormat format, bool withAlert, std::initializer_list<ReportArgument> values)
{
    const auto function = GetHostFunction<HostSlot::WriteSessionReport>();
    // With no report slot, the line is dropped and the answer is NoError.
    if (function == nullptr) return NoError;
    std::vector<HostReportValue> passed;
    passed.reserve(values.size());
    for (const ReportArgument& value : values) {
        HostReportValue entry;
        if (value.IsText()) {
            entry.kind = HostReportValue::Kind::Text;
            // The pointer points into the ReportArgument's string, which lives in the caller's
            // initializer list until the full expression ends, so it stays valid through the host
            // call.
            entry.text = value.Text().c_str();
        } else {
            entry.kind = HostReportValue::Kind::Integer;
            entry.integer = value.Number();
        }
        passed.push_back(entry);
    }
    // The format, the records and their count go to the host in one call.
    return function(AddOnToken, format.Text(), withAlert, passed.data(), passed.size());
}

}  // namespace Gridmark
