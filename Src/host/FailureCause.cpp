/*
 * Turns a caught exception back into words by rethrowing it.
 */
#include "host/FailureCause.hpp"

#include <new>

namespace Gridmark {

std::string FailureCause(const std::exception_ptr& error)
{
    try {
        // Rethrowing lets the handlers match by type; bad_alloc must come before std::exception,
        // since it derives from it.
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& exception) {
        const char* what = exception.what();
        // A null or empty what() gives the fixed placeholder text.
        return what != nullptr && *what != '\0' ? std::string(what) : std::string("an error without a message");
    } catch (...) {
        return "an error of an unknown kind";
    }
}

}  // namespace Gridmark
