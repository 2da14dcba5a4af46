#include "support/ZipFile.hpp"

#include <zip.h>

#include <stdexcept>

namespace GridmarkTest {

void WriteZipFile(const std::filesystem::path& path, const ZipEntries& entries)
{
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) throw std::runtime_error("cannot create " + path.string());
    for (const auto& [name, content] : entries) {
        // The buffers belong to the caller and stay alive until zip_close has written them.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        const zip_int64_t index =
            source != nullptr ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        // Fixtures favour speed over size: large generated workbooks are written in benchmarks.
        if (index < 0 || zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1) != 0) {
            if (source != nullptr && index < 0) zip_source_free(source);
            const std::string reason = zip_strerror(archive);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + name + " to " + path.string() + ": " + reason);
        }
    }
    if (zip_close(archive) != 0) {
        const std::string reason = zip_strerror(archive);
        zip_discard(archive);
        throw std::runtime_error("cannot write " + path.string() + ": " + reason);
    }
}

}  // namespace GridmarkTest
