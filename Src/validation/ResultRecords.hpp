#pragma once
// The current model's result CSV, opened and read record by record: where every reader of the file
// starts (the palette's list, both filters, the comments view, the issue pass and the flag rewrite).

#include "validation/ResultFileInput.hpp"
#include "validation/ResultRowReader.hpp"

#include <string>

namespace Gridmark {

class ResultRecords {
public:
    // Resolves ResultFilePath and opens the file it names; a missing file, or anything but a regular file
    // at the path, is not open and reads as no record.
    ResultRecords();

    bool IsOpen() const { return file_.IsOpen(); }
    // The file's native path.
    const std::string& Path() const { return path_; }

    // The next record that holds a field (a blank line is no row); false at the end.
    bool Next();
    const ResultRowReader& Record() const { return reader_; }
    // Every record, blank ones included, for a reader that must copy each of them.
    ResultRowReader& AllRecords() { return reader_; }

private:
    std::string path_;
    ResultFileInput file_;
    ResultRowReader reader_;
};

}  // namespace Gridmark
