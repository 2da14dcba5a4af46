/*
 * Gives read access to the parts of a zip-packaged workbook through libzip. Open must succeed
 * first; until then Locate answers -1, so Contains is false and Stream reports the part as
 * missing. Stream finds a part by exact name, then case-insensitively, and hands its inflated
 * bytes to the caller's sink in pieces of up to 64 KiB. A process-wide size limit is enforced
 * twice: against the declared size before inflating, and against the bytes actually produced.
 */
#include "XL/ZipPackage.hpp"

#include "XL/Book.hpp"

#include <zip.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace XL {

namespace {
// Default 256 MiB (268435456 bytes); atomic so it can be changed while other threads stream parts.
std::atomic<std::uint64_t> partSizeLimit{256ull * 1024 * 1024};

struct FileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
}  // namespace

// Answers the previous limit, so a caller can restore it afterwards.
std::uint64_t SetPartSizeLimit(std::uint64_t bytes) { return partSizeLimit.exchange(bytes); }

ZipPackage::~ZipPackage()
{
    // zip_discard closes the archive without writing anything back.
    if (archive_ != nullptr) zip_discard(archive_);
}

bool ZipPackage::Open(const std::string& nativePath, std::string& error)
{
    int code = 0;
    archive_ = zip_open(nativePath.c_str(), ZIP_RDONLY, &code);
    if (archive_ != nullptr) return true;
    zip_error_t zipError;
    zip_error_init_with_code(&zipError, code);
    error = std::string("cannot open ") + nativePath + " as a workbook: " + zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    return false;
}

long long ZipPackage::Locate(const std::string& partName) const
{
    if (archive_ == nullptr) return -1;
    zip_int64_t index = zip_name_locate(archive_, partName.c_str(), 0);
    // Part names are case-insensitive in a package, and some writers do not keep Excel's spelling.
    if (index < 0) index = zip_name_locate(archive_, partName.c_str(), ZIP_FL_NOCASE);
    return index;
}

bool ZipPackage::Contains(const std::string& partName) const { return Locate(partName) >= 0; }

bool ZipPackage::Stream(const std::string& partName, const Sink& sink, std::string& error)
{
    const long long index = Locate(partName);
    if (index < 0) {
        error = "the workbook file has no part " + partName;
        return false;
    }
    // Read once here so the limit cannot change partway through a part.
    const std::uint64_t partLimit = partSizeLimit.load();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
        error = "cannot read part " + partName + ": " + zip_strerror(archive_);
        return false;
    }
    const std::string tooLarge = "part " + partName + " expands beyond " + std::to_string(partLimit) + " bytes";
    const bool sized = (stat.valid & ZIP_STAT_SIZE) != 0;
    // With the default limit, a part declaring 300 MiB is refused before anything is inflated.
    if (sized && stat.size > partLimit) {
        error = tooLarge;
        return false;
    }
    zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    // The sink may throw (memory running out while a part is parsed); the part is closed all the same.
    const std::unique_ptr<zip_file_t, FileClose> open(file);
    if (file == nullptr) {
        error = "cannot read part " + partName + ": " + zip_strerror(archive_);
        return false;
    }
    // The declared size may lie: count what actually comes out and stop once past a limit.
    char buffer[64 * 1024];
    std::uint64_t expanded = 0;
    bool ok = true;
    for (;;) {
        const zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
        if (got < 0) {
            error = "cannot read part " + partName + ": " + zip_file_strerror(file);
            ok = false;
            break;
        }
        if (got == 0) break;
        const auto count = static_cast<std::uint64_t>(got);
        expanded += count;
        // Counted before the sink gets the piece, so bytes past the limit never reach it.
        if (expanded > partLimit) {
            error = tooLarge;
            ok = false;
            break;
        }
        // The sink's own reason is left to the caller; error stays untouched here.
        if (!sink(std::string_view(buffer, static_cast<std::size_t>(got)))) {
            ok = false;
            break;
        }
    }
    return ok;
}

}  // namespace XL
