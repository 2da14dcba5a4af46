#include "validation/FileReplacement.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <streambuf>
#include <utility>
#include <vector>

namespace Gridmark {

namespace {

constexpr std::size_t WriteBufferSize = 1 << 16;
constexpr mode_t NewFileMode = 0666;
constexpr mode_t PermissionBits = 07777;

// The pending file while it is written: an output buffer over the descriptor it owns. Unless it was put
// in its target's place, its destruction closes and removes it, whatever ended the replacement.
class PendingFile final : public std::streambuf {
public:
    // Whatever stood at the name is removed first, and the new file can never be opened through a link
    // planted there (nor through one planted after the removal).
    explicit PendingFile(std::string path) : path_(std::move(path)), buffer_(WriteBufferSize)
    {
        ::unlink(path_.c_str());
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, NewFileMode);
        created_ = fd_ >= 0;
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    ~PendingFile() override
    {
        if (fd_ >= 0) ::close(fd_);
        if (created_ && !placed_) ::unlink(path_.c_str());
    }

    bool IsOpen() const { return fd_ >= 0; }

    // The new version keeps the permission bits of the file it replaces.
    void TakeModeOf(const std::string& target) const
    {
        struct stat targetStatus {};
        if (::stat(target.c_str(), &targetStatus) == 0 && S_ISREG(targetStatus.st_mode))
            ::fchmod(fd_, targetStatus.st_mode & PermissionBits);
    }

    // Writes out what is buffered and closes the file; true when every write and the close succeeded.
    bool Close()
    {
        const bool written = Flush();
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0 && written;
    }

    bool PutInPlaceOf(const std::string& target)
    {
        placed_ = std::rename(path_.c_str(), target.c_str()) == 0;
        return placed_;
    }

protected:
    int_type overflow(int_type c) override
    {
        if (!Flush()) return traits_type::eof();
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return c;
    }

    int sync() override { return Flush() ? 0 : -1; }

private:
    bool Flush()
    {
        const char* from = pbase();
        while (!failed_ && from < pptr()) {
            const ssize_t n = ::write(fd_, from, static_cast<std::size_t>(pptr() - from));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) failed_ = true;
            else from += n;
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return !failed_;
    }

    std::string path_;
    std::vector<char> buffer_;
    int fd_ = -1;
    bool created_ = false;
    bool placed_ = false;
    bool failed_ = false;
};

}  // namespace

ReplaceOutcome ReplaceFileThrough(const std::string& target, const std::string& pending,
                                  const std::function<bool(std::ostream&)>& write)
{
    PendingFile file(pending);
    if (!file.IsOpen()) return ReplaceOutcome::NotOpened;
    file.TakeModeOf(target);

    bool complete = false;
    {
        std::ostream out(&file);
        complete = write(out);
        complete = out.flush().good() && complete;
    }
    if (!file.Close() || !complete) return ReplaceOutcome::WriteFailed;
    if (!file.PutInPlaceOf(target)) return ReplaceOutcome::NotRenamed;
    return ReplaceOutcome::Replaced;
}

}  // namespace Gridmark
