#pragma once
// The cause of a failure in words for the session report: the message an exception carries.

#include <exception>
#include <string>

namespace Gridmark {

// "out of memory" for std::bad_alloc, what() for other standard exceptions.
std::string FailureCause(const std::exception_ptr& error);

}  // namespace Gridmark
