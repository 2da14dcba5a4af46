#pragma once
// Opens the result CSV for reading only when it is a regular file: a folder, a FIFO or a device at its
// path is read as a missing file, and opening never waits for a writer.

#include <ext/stdio_filebuf.h>

#include <sys/types.h>

#include <istream>
#include <memory>
#include <string>

namespace Gridmark {

class ResultFileInput {
public:
    explicit ResultFileInput(const std::string& path);

    bool IsOpen() const { return buffer_ != nullptr; }
    // Reads nothing when the file is not open.
    std::istream& Stream() { return stream_; }

private:
    std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> buffer_;
    std::istream stream_{nullptr};
};

}  // namespace Gridmark
