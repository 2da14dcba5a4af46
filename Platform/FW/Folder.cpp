#include "FW/Folder.hpp"

#include <filesystem>
#include <system_error>

namespace FW {

Folder::Folder(const Location& location, OnNotFound mode) : location_(location) { Open(mode); }

Folder::Folder(const Folder& parent, const Name& name, OnNotFound mode) : location_(parent.location_ + name)
{
    Open(mode);
}

bool Folder::Exists() const
{
    std::error_code error;
    return std::filesystem::is_directory(location_.ToNativePath(), error);
}

void Folder::Open(OnNotFound mode)
{
    if (Exists()) return;
    // A location the host never filled, or a relative one, names no real place: creating it would put
    // folders wherever the process happens to run.
    if (mode != Create || location_.IsEmpty() || !std::filesystem::path(location_.ToNativePath()).is_absolute()) {
        status_ = -1;
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(location_.ToNativePath(), error);
    status_ = error ? error.value() : 0;
}

}  // namespace FW
