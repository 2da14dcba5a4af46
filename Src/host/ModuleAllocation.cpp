// The module's global new and delete go to the platform's memory manager.
#include "BV/GlobalAllocation.hpp"
