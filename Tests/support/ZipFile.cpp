/*
 * Writes a zip archive through libzip. Each in-memory entry becomes a buffer source that borrows
 * the caller's string. Each repeated entry becomes a function source whose callback streams head,
 * unit copies and tail on demand. Every entry is set to deflate at level 1. Nothing is written
 * until zip_close, so the caller's strings and the readers vector must stay alive until then. On
 * any failure the archive is discarded and std::runtime_error is thrown.
 */
#include "support/ZipFile.hpp"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <stdexcept>

namespace GridmarkTest {

namespace {

// Hands libzip the entry's bytes as it asks for them.
struct RepeatedReader {
    // A reference, not a copy: the RepeatedEntry must outlive zip_close, because the callback
    // reads it while the archive is written.
    const RepeatedEntry& entry;
    // Position of the next byte to hand out; ZIP_SOURCE_OPEN resets it to 0, so the entry can be
    // read again from the start.
    std::uint64_t offset = 0;

    // For example, head 5 bytes, unit 3 bytes, count 4 and tail 2 bytes give 5 + 12 + 2 = 19
    // bytes.
    std::uint64_t Size() const { return entry.head.size() + entry.unit.size() * entry.count + entry.tail.size(); }
    // Copies up to length bytes from offset on, one stretch of head, unit or tail at a time.
    std::uint64_t Copy(char* out, std::uint64_t length)
    {
        // With an empty unit, bodyEnd equals the head size, so the modulo branch below is never
        // reached.
        const std::uint64_t bodyEnd = entry.head.size() + entry.unit.size() * entry.count;
        std::uint64_t done = 0;
        while (done < length && offset < Size()) {
            std::string_view from;
            if (offset < entry.head.size()) {
                from = std::string_view(entry.head).substr(offset);
            } else if (offset < bodyEnd) {
                // The position within the current unit copy. For example, head 5 bytes, unit "abc"
                // and offset 9 give (9 - 5) % 3 = 1, so copying starts at "bc".
                const std::uint64_t at = (offset - entry.head.size()) % entry.unit.size();
                from = std::string_view(entry.unit).substr(at);
            } else {
                from = std::string_view(entry.tail).substr(offset - bodyEnd);
            }
            // Copies up to the end of one stretch or the rest of the request, whichever is
            // shorter; the loop then moves on to the next stretch.
            const std::uint64_t n = std::min<std::uint64_t>(from.size(), length - done);
            std::memcpy(out + done, from.data(), n);
            done += n;
            offset += n;
        }
        // Returns fewer bytes than asked only at the end of the data, and 0 once offset has
        // reached Size(), which tells libzip the entry has ended.
        return done;
    }

    // Called by libzip with the pointer passed to zip_source_function; each command returns 0 or a
    // byte count, and -1 for anything not handled.
    static zip_int64_t Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto& reader = *static_cast<RepeatedReader*>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            reader.offset = 0;
            return 0;
        case ZIP_SOURCE_READ:
            return static_cast<zip_int64_t>(reader.Copy(static_cast<char*>(data), length));
        case ZIP_SOURCE_CLOSE:
            return 0;
        // Reports only the size, so libzip knows the entry's length before reading it.
        case ZIP_SOURCE_STAT: {
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            stat->size = reader.Size();
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_FREE, ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_ERROR, -1);
        default:
            return -1;
        }
    }
};

}  // namespace

void WriteZipFile(const std::filesystem::path& path, const ZipEntries& entries, const std::vector<RepeatedEntry>& repeated)
{
    // unique_ptr keeps each reader's address fixed while the vector grows, since libzip holds that
    // address until zip_close.
    std::vector<std::unique_ptr<RepeatedReader>> readers;
    int code = 0;
    // ZIP_TRUNCATE replaces any existing archive at the path instead of adding entries to it.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) throw std::runtime_error("cannot create " + path.string());
    for (const auto& [name, content] : entries) {
        // The buffers belong to the caller and stay alive until zip_close has written them.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        const zip_int64_t index =
            source != nullptr ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        // Fixtures favour speed over size: large generated workbooks are written in benchmarks.
        if (index < 0 || zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1) != 0) {
            // Frees the source only when zip_file_add failed; once it is added, the archive owns
            // the source and zip_discard releases it.
            if (source != nullptr && index < 0) zip_source_free(source);
            const std::string reason = zip_strerror(archive);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + name + " to " + path.string() + ": " + reason);
        }
    }
    for (const RepeatedEntry& entry : repeated) {
        // Aggregate initialisation binds the reference and leaves offset at 0.
        readers.push_back(std::make_unique<RepeatedReader>(RepeatedReader{entry}));
        zip_source_t* source = zip_source_function(archive, RepeatedReader::Callback, readers.back().get());
        const zip_int64_t index =
            source != nullptr ? zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0 || zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1) != 0) {
            if (source != nullptr && index < 0) zip_source_free(source);
            const std::string reason = zip_strerror(archive);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + entry.name + " to " + path.string() + ": " + reason);
        }
    }
    // The actual compression and file writing happen here; on failure the archive is still open
    // and must be discarded.
    if (zip_close(archive) != 0) {
        const std::string reason = zip_strerror(archive);
        zip_discard(archive);
        throw std::runtime_error("cannot write " + path.string() + ": " + reason);
    }
}

}  // namespace GridmarkTest
