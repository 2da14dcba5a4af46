#include "FW/Location.hpp"

#include "FW/PathMapping.hpp"

namespace FW {

Location Location::operator+(const Name& name) const
{
    if (name.IsEmpty()) return *this;
    BV::UniString path = path_;
    // Windows-style host paths keep their separator; everything else uses the native one.
    const char16_t separator = path.Contains(u'\\') && !path.Contains(u'/') ? u'\\' : u'/';
    if (!path.IsEmpty() && path[path.GetLength() - 1] != separator) path += separator;
    path += name.ToUniString();
    return Location(path);
}

std::string Location::ToNativePath() const { return FW::ToNativePath(path_.ToCStr()); }

}  // namespace FW
