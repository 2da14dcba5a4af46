#pragma once
// Every function the host or the dialog library calls in the module runs its body behind this barrier:
// an exception leaving the module would end the host process. What it stops is shown to the user as the
// alert of the operation that failed, with the cause in a report line.

#include <exception>

namespace Gridmark {

// Writes "Gridmark Validator: <operation> could not be completed. Please try again." with the alert flag
// and "Gridmark Validator: <operation> stopped: <cause>" without. Never throws; when even that fails for
// want of memory, the lines are lost, not the host.
void ReportStoppedOperation(const char* operation, const std::exception_ptr& error) noexcept;

// Runs body; true when it ended without an exception.
template <typename Body>
bool RunContained(const char* operation, Body&& body) noexcept
{
    try {
        body();
        return true;
    } catch (...) {
        ReportStoppedOperation(operation, std::current_exception());
        return false;
    }
}

}  // namespace Gridmark
