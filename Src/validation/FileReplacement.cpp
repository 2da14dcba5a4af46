#include "validation/FileReplacement.hpp"

#include <ext/stdio_filebuf.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace Gridmark {

namespace {

constexpr std::size_t WriteBufferSize = 1 << 16;
constexpr mode_t NewFileMode = 0666;
constexpr mode_t PermissionBits = 07777;

// Creates pending anew: whatever stood at the name is removed first, and the new file can never be
// opened through a link planted there (nor through one planted after the removal). -1 when it cannot.
int CreateFresh(const std::string& pending)
{
    ::unlink(pending.c_str());
    return ::open(pending.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, NewFileMode);
}

}  // namespace

ReplaceOutcome ReplaceFileThrough(const std::string& target, const std::string& pending,
                                  const std::function<bool(std::ostream&)>& write)
{
    const int fd = CreateFresh(pending);
    if (fd < 0) return ReplaceOutcome::NotOpened;
    // The new version keeps the permission bits of the file it replaces.
    struct stat targetStatus {};
    if (::stat(target.c_str(), &targetStatus) == 0 && S_ISREG(targetStatus.st_mode))
        ::fchmod(fd, targetStatus.st_mode & PermissionBits);

    bool complete = false;
    {
        // The buffer owns the descriptor and closes it.
        __gnu_cxx::stdio_filebuf<char> buffer(fd, std::ios::out, WriteBufferSize);
        std::ostream out(&buffer);
        try {
            complete = write(out);
        } catch (...) {
            buffer.close();
            ::unlink(pending.c_str());
            return ReplaceOutcome::Interrupted;
        }
        out.flush();
        complete = complete && out.good();
        if (buffer.close() == nullptr) complete = false;
    }
    if (!complete) {
        ::unlink(pending.c_str());
        return ReplaceOutcome::WriteFailed;
    }
    if (std::rename(pending.c_str(), target.c_str()) != 0) {
        ::unlink(pending.c_str());
        return ReplaceOutcome::NotRenamed;
    }
    return ReplaceOutcome::Replaced;
}

}  // namespace Gridmark
