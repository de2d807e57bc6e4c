/*
 * Turns a content address into a checked query on the index file. The address picks an entry of a
 * fixed list, which gives the table, the volume and the columns a caller may name. Projection and
 * sort order are checked against those columns first, and only then is the index opened and the
 * select run. A resolver holds nothing but the index path, and each query opens a MediaIndex of
 * its own.
 */
#include "platform/media/ContentResolver.h"

#include <algorithm>
#include <stdexcept>

#include "platform/media/MediaIndex.h"
#include "platform/media/MediaStore.h"
#include "platform/storage/DataFolder.h"

namespace platform::media {

namespace {

struct Address {
    const char* uri;
    const char* table;
    const char* volume;
    std::vector<std::string> columns;  // what a query may name
};

// Built on the first call and kept until the program ends, so the references Find hands out stay
// valid. The external and internal addresses of a kind share one table and differ only in volume.
const std::vector<Address>& Addresses() {
    static const std::vector<std::string> audio = {"_id",   "_data",    "album_id", "album", "artist",
                                                   "title", "duration", "is_music", "size",  "mtime"};
    static const std::vector<std::string> albums = {"_id", "album", "album_art"};
    static const std::vector<Address> all = {
        {MediaStore::Audio::Media::EXTERNAL_CONTENT_URI, "audio", MediaStore::EXTERNAL, audio},
        {MediaStore::Audio::Media::INTERNAL_CONTENT_URI, "audio", MediaStore::INTERNAL, audio},
        {MediaStore::Audio::Albums::EXTERNAL_CONTENT_URI, "albums", MediaStore::EXTERNAL, albums},
        {MediaStore::Audio::Albums::INTERNAL_CONTENT_URI, "albums", MediaStore::INTERNAL, albums},
    };
    return all;
}

// The match is exact: an address with anything added to it, such as a row id, throws.
const Address& Find(const std::string& uri) {
    for (const Address& a : Addresses()) {
        if (uri == a.uri) return a;
    }
    throw std::runtime_error("unknown content address " + uri);
}

void CheckColumn(const Address& a, const std::string& column) {
    if (std::find(a.columns.begin(), a.columns.end(), column) == a.columns.end()) {
        throw std::runtime_error("no column '" + column + "' in " + a.uri);
    }
}

// "column", "column ASC" or "column DESC": a sort order is a name, never an expression.
std::string CheckedOrder(const Address& a, const std::string& sortOrder) {
    if (sortOrder.empty()) return {};
    // "title DESC" splits into "title" and "DESC". With no space, find gives npos and substr takes
    // the whole text as the column.
    const size_t space = sortOrder.find(' ');
    const std::string column = sortOrder.substr(0, space);
    CheckColumn(a, column);
    if (space == std::string::npos) return column;
    const std::string direction = sortOrder.substr(space + 1);
    // Case and spacing count: "title desc" is refused, and so is a second space, which would stay
    // at the front of the direction.
    if (direction != "ASC" && direction != "DESC") throw std::runtime_error("bad sort order '" + sortOrder + "'");
    return column + " " + direction;
}

}  // namespace

ContentResolver::ContentResolver(std::string indexPath) : indexPath_(std::move(indexPath)) {}

ContentResolver ContentResolver::Current() {
    return ContentResolver(storage::DataFolder::Path() + MediaStore::INDEX_FILE);
}

std::unique_ptr<Cursor> ContentResolver::managedQuery(const std::string& uri,
                                                      const std::vector<std::string>& projection,
                                                      const std::string& selection,
                                                      const std::vector<std::string>& selectionArgs,
                                                      const std::string& sortOrder) const {
    const Address& address = Find(uri);
    if (projection.empty()) throw std::runtime_error("a query must name its columns");
    // Checked before the index is opened, so a misspelt column throws even when nothing has been
    // scanned yet.
    for (const std::string& column : projection) CheckColumn(address, column);
    const std::string order = CheckedOrder(address, sortOrder);
    MediaIndex index;
    std::string error;
    const MediaIndex::Found found = index.OpenToRead(indexPath_, error);
    // Nothing scanned yet is an empty index, not a failure.
    if (found == MediaIndex::Found::Missing || found == MediaIndex::Found::Empty) {
        // The caller still gets a cursor with its columns, just without rows, and needs no null
        // check for this case.
        return std::make_unique<Cursor>(projection, std::vector<Cursor::Row>{});
    }
    if (found != MediaIndex::Found::Ready) throw std::runtime_error(error);
    return std::make_unique<Cursor>(
        index.Select(address.table, projection, address.volume, selection, selectionArgs, order));
}

}  // namespace platform::media
