#pragma once
// Replaces a file by a new version written beside it, so that a failure at any point leaves the old
// version whole: the new version is written to a pending file, and one rename puts it in place.

#include <functional>
#include <ostream>
#include <string>

namespace Gridmark {

enum class ReplaceOutcome {
    Replaced,
    NotOpened,    // the pending file could not be created; nothing was written
    WriteFailed,  // the writer gave up, or a write or the close failed
    NotRenamed    // the pending file could not be moved over the target
};

// Creates pending afresh (whatever stood at that name is removed first, and the file is created
// exclusively, never through a link), lets write fill it (true: complete), closes it, and renames it over
// target when everything succeeded; it then holds the permission bits target had. However the
// replacement ends short of the rename (an outcome other than NotOpened, or an exception from write or
// from the replacement itself, which goes on to the caller), the pending file is closed and removed;
// target is changed by nothing but the final rename.
ReplaceOutcome ReplaceFileThrough(const std::string& target, const std::string& pending,
                                  const std::function<bool(std::ostream&)>& write);

}  // namespace Gridmark
