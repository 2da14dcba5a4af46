// A host process takes all its memory from the platform's memory manager, as its modules do: blocks pass
// both ways across the module boundary (strings in records, arrays the host fills).
#include "BV/GlobalAllocation.hpp"
