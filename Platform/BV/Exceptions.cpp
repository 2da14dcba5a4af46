#include "BV/Exceptions.hpp"

namespace BV {

// Out of line, so the type information is emitted once, here.
Exception::~Exception() = default;
NullPointerException::~NullPointerException() = default;
IllegalArgumentException::~IllegalArgumentException() = default;
IndexOutOfBoundsException::~IndexOutOfBoundsException() = default;

}  // namespace BV
