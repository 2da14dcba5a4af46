#include "host/ExceptionBarrier.hpp"

#include "host/FailureCause.hpp"
#include "host/HostSessionReport.hpp"

namespace Gridmark {

void ReportStoppedOperation(const char* operation, const std::exception_ptr& error) noexcept
{
    try {
        HostWriteSessionReport("Gridmark Validator: %s could not be completed. Please try again.", true, operation);
        HostWriteSessionReport("Gridmark Validator: %s stopped: %s", false, operation, FailureCause(error));
    } catch (...) {
        // Nothing is left to tell the user with; the operation has already ended.
    }
}

}  // namespace Gridmark
