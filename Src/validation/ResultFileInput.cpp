#include "validation/ResultFileInput.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Gridmark {

namespace {

constexpr std::size_t ReadBufferSize = 1 << 16;

}  // namespace

ResultFileInput::ResultFileInput(const std::string& path)
{
    // Without O_NONBLOCK opening a FIFO would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        stream_.setstate(std::ios::badbit);
        return;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        stream_.setstate(std::ios::badbit);
        return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The buffer owns the descriptor from here on and closes it.
    buffer_ = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(fd, std::ios::in, ReadBufferSize);
    stream_.rdbuf(buffer_.get());
}

}  // namespace Gridmark
