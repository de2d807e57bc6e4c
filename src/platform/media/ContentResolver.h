// ContentResolver: the game's door to the media index, shaped like a phone's: a query names a
// content address, the columns it wants, a selection with '?' placeholders and their values,
// and a sort order, and gets a Cursor. Depends on MediaIndex, MediaStore and the data folder.
// Leaves out writing: only the scanner writes the index.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/media/Cursor.h"

namespace platform::media {

class ContentResolver {
public:
    // Reads the index file at `indexPath`.
    explicit ContentResolver(std::string indexPath);

    // The resolver of the running app: the index in the current data folder.
    static ContentResolver Current();

    // Rows of the address's table in the address's volume. `projection` and `sortOrder` may
    // name only the table's columns (sortOrder optionally followed by ASC or DESC); the
    // selection's values are bound from `selectionArgs`, never written into the query. An
    // index that does not exist yet has no rows. Throws std::runtime_error for an unknown
    // address or column and when the index cannot be read.
    std::unique_ptr<Cursor> managedQuery(const std::string& uri, const std::vector<std::string>& projection,
                                         const std::string& selection, const std::vector<std::string>& selectionArgs,
                                         const std::string& sortOrder) const;

    const std::string& IndexPath() const { return indexPath_; }

private:
    std::string indexPath_;
};

}  // namespace platform::media
