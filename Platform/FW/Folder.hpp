#pragma once
// A folder opened by location, or by name inside another folder.

#include "FW/Location.hpp"
#include "FW/Name.hpp"

namespace FW {

class Folder {
public:
    enum OnNotFound : int {
        ReturnError = 0, // a missing folder is left missing; the object only names it
        Create = 1       // a missing folder (and its missing parents) is created; only an absolute one
    };

    Folder(const Location& location, OnNotFound mode = ReturnError);
    Folder(const Folder& parent, const Name& name, OnNotFound mode = ReturnError);

    const Location& GetLocation() const { return location_; }
    bool Exists() const;
    int GetStatus() const { return status_; }

private:
    void Open(OnNotFound mode);

    Location location_;
    int status_ = 0;
};

}  // namespace FW
