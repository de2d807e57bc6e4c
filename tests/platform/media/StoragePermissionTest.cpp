// StoragePermission: the player's answer outlives the app, and a damaged answer asks again.
#include "platform/media/StoragePermission.h"

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/storage/TempFolder.h"

using platform::media::StoragePermission;

// Records an answer in a data folder and asks for it back by that folder's path. Anything short of
// a recorded yes counts as not granted: no file, a recorded no, damaged text or an empty path.
// Each case has its own temporary folder, so no answer carries over.
TEST(StoragePermissionTest, NotGrantedUntilTheAnswerIsYes) {
    TempFolder data;
    EXPECT_FALSE(StoragePermission::Granted(data.Path()));
    ASSERT_TRUE(StoragePermission::Record(data.Path(), false));
    EXPECT_FALSE(StoragePermission::Granted(data.Path()));
    ASSERT_TRUE(StoragePermission::Record(data.Path(), true));
    EXPECT_TRUE(StoragePermission::Granted(data.Path()));
    // Another folder is another player.
    TempFolder other;
    EXPECT_FALSE(StoragePermission::Granted(other.Path()));
}

TEST(StoragePermissionTest, ADamagedFileAsksAgainWithOneLogLine) {
    platform::Log::SetEcho(false);
    // The first and last texts are not complete JSON; the middle two parse but have the wrong
    // shape.
    for (const char* text : {"{\"storage\": \"gran", "[]", "{\"storage\": true}", ""}) {
        TempFolder data;
        data.Write(StoragePermission::FILE_NAME, text);
        // Cleared for each text, so the count of 1 belongs to this text alone.
        platform::Log::Clear();
        EXPECT_FALSE(StoragePermission::Granted(data.Path())) << text;
        EXPECT_EQ(platform::Log::Count("Permission file"), 1) << text;
    }
}

TEST(StoragePermissionTest, NoDataFolderKeepsNothing) {
    platform::Log::SetEcho(false);
    EXPECT_FALSE(StoragePermission::Record("", true));
    EXPECT_FALSE(StoragePermission::Granted(""));
}
