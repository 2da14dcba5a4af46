/*
 * Opens the resolved result CSV and hands out only the records that hold fields.
 */
#include "validation/ResultRecords.hpp"

#include "validation/ResultFilePath.hpp"

#include "FW/Location.hpp"

namespace Gridmark {

namespace {

std::string ResolvedResultPath()
{
    ResolveResultFilePath();
    return FW::Location(ResultFilePath).ToNativePath();
}

}  // namespace

// Members are built in declaration order, each from the one before, so path_ must precede file_
// and reader_.
ResultRecords::ResultRecords() : path_(ResolvedResultPath()), file_(path_), reader_(file_.Stream()) {}

bool ResultRecords::Next()
{
    while (reader_.Next()) {
        if (!reader_.Fields().IsEmpty()) return true;
    }
    return false;
}

}  // namespace Gridmark
