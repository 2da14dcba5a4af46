/*
 * Maps a 1-based version pop-up item to its edition's workbook path, or to empty text when the
 * item is out of range.
 */
#include "setup_dialog/WorkbookEditions.hpp"

namespace Gridmark {

BV::UniString WorkbookPathOfEdition(short item)
{
    if (item < 1 || static_cast<std::size_t>(item) > WorkbookEditionCount) return BV::UniString();
    return BV::UniString(WorkbookEditions[item - 1].path);
}

}  // namespace Gridmark
