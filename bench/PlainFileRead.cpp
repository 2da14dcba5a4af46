/*
 * Measures only the cost of getting a file's bytes, in two ways: read() into one reused 1 MiB
 * buffer, or mmap with sequential advice and a touch of one byte per 4 KiB page. Descriptor opens
 * the file read-only and closes it when it goes out of scope, so it is closed even when a function
 * throws. Both functions sum the bytes they sample.
 */
#include "PlainFileRead.hpp"

#include <cerrno>
#include <memory>
#include <stdexcept>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace GridmarkBench {

namespace {

class Descriptor {
public:
    explicit Descriptor(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        // Throwing here means the destructor never runs, so no invalid descriptor is closed.
        if (fd_ < 0) throw std::runtime_error("cannot open " + path);
    }
    ~Descriptor() { ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd_; }
    std::size_t Size() const
    {
        struct stat status {};
        if (::fstat(fd_, &status) != 0) throw std::runtime_error("cannot stat the file");
        return static_cast<std::size_t>(status.st_size);
    }

private:
    int fd_;
};

}  // namespace

std::uint64_t ReadFileInChunks(const std::string& path)
{
    const Descriptor file(path);
    // One buffer for the whole file would add a page fault per 4 KiB of fresh memory, which costs more
    // on this kind of machine than the copy itself; a reused one leaves only the read.
    constexpr std::size_t ChunkBytes = std::size_t(1) << 20;
    const std::unique_ptr<unsigned char[]> buffer(new unsigned char[ChunkBytes]);
    std::uint64_t sum = 0;
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer.get(), ChunkBytes);
        // An interrupted read is retried; a return of 0 is end of file.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw std::runtime_error("cannot read " + path);
        if (got == 0) return sum;
        // One byte of every 4096 is sampled, so a full 1 MiB chunk adds 256 bytes to the sum.
        for (ssize_t at = 0; at < got; at += 4096) sum += buffer[static_cast<std::size_t>(at)];
    }
}

std::uint64_t TouchMappedFile(const std::string& path)
{
    const Descriptor file(path);
    const std::size_t size = file.Size();
    // A zero-length mmap fails, so an empty file returns 0 before mapping.
    if (size == 0) return 0;
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.Get(), 0);
    if (mapped == MAP_FAILED) throw std::runtime_error("cannot map " + path);
    ::madvise(mapped, size, MADV_SEQUENTIAL);
    // The volatile reads keep each page touch from being optimised away.
    const auto* bytes = static_cast<const volatile unsigned char*>(mapped);
    std::uint64_t sum = 0;
    for (std::size_t at = 0; at < size; at += 4096) sum += bytes[at];
    ::munmap(mapped, size);
    return sum;
}

}  // namespace GridmarkBench
