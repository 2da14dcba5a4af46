/*
 * Turns a wrong unwrap into a std::logic_error; a null error marks UnwrapErr on a result that
 * holds a value.
 */
#include "PLAPI/Result.hpp"

#include <stdexcept>

namespace PLAPI {

void UnwrapFailed(const Error* error)
{
    if (error == nullptr) throw std::logic_error("unwrapped the error of a result that holds a value");
    throw std::logic_error("unwrapped a result that holds error " + std::to_string(error->code) + ": " + error->message);
}

}  // namespace PLAPI
