// SimpleAndroidPerms with the consent dialog the scene builds: asked until the player says yes,
// the answer kept in the data folder, the dialog's buttons doing the answering.
#include "library/SimpleAndroidPerms.h"

#include <gtest/gtest.h>

#include "platform/engine/Object.h"
#include "platform/media/MediaLibrary.h"
#include "platform/media/StoragePermission.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/TempFolder.h"
#include "scenes/PermissionDialog.h"
#include "support/EngineFixture.h"

using spectrail::PermissionDialog;
using spectrail::SimpleAndroidPerms;

namespace {

class SimpleAndroidPermsTest : public spectrail::testing::EngineFixture {
protected:
    // The data folder and the library have to be in place before the first frame and the first
    // request, since the answer is kept in the one and the scan is done by the other.
    void SetUp() override {
        platform::storage::DataFolder::Set(data.Path());
        engine.GetServices().Provide<platform::media::MediaLibrary>(&library);
        Frames(1);
    }
    void TearDown() override {
        // A scan may still be running, and it works on folders that are about to go. The service
        // is then withdrawn because the library is destroyed before the engine of the base class.
        library.Wait();
        engine.GetServices().Provide<platform::media::MediaLibrary>(nullptr);
    }

    TempFolder data;
    TempFolder music;
    // Declared after both folders, whose paths it takes, and so destroyed before them.
    platform::media::MediaLibrary library{data.Path(), {music.Path() + "Tunes"}, ""};
    // Built while the fixture is constructed, which is before SetUp provides the library.
    SimpleAndroidPerms& perms = PermissionDialog::Build(engine);
};

}  // namespace

TEST_F(SimpleAndroidPermsTest, AsksWithTheFolderAndReturnsAtOnce) {
    EXPECT_FALSE(perms.DialogShown());
    // False means "not yet": the call only opens the dialog, and the answer comes later through a
    // button.
    EXPECT_FALSE(perms.RequestPerms());
    EXPECT_TRUE(perms.DialogShown());
    EXPECT_EQ(perms.messageText.Get()->GetText(),
              "Spectrail would like to read the music in " + music.Path() + "Tunes");
}

TEST_F(SimpleAndroidPermsTest, YesIsKeptAndStartsAScan) {
    Frames(1);
    perms.RequestPerms();
    ASSERT_TRUE(perms.yesButton.Get()->Click());
    EXPECT_FALSE(perms.DialogShown());
    EXPECT_TRUE(platform::media::StoragePermission::Granted(data.Path()));
    EXPECT_TRUE(perms.RequestPerms());
    EXPECT_FALSE(perms.DialogShown());
    // The scan runs in the background, so its generation and report are read only after it has
    // ended.
    library.Wait();
    EXPECT_EQ(library.Generation(), 1u);
    EXPECT_TRUE(library.LastReport().ok);
}

TEST_F(SimpleAndroidPermsTest, NoIsAskedAgainAtTheNextRequest) {
    Frames(1);
    perms.RequestPerms();
    ASSERT_TRUE(perms.noButton.Get()->Click());
    EXPECT_FALSE(perms.DialogShown());
    EXPECT_FALSE(platform::media::StoragePermission::Granted(data.Path()));
    // No scan was started, so the library is still at its first generation.
    EXPECT_EQ(library.Generation(), 0u);
    EXPECT_FALSE(perms.RequestPerms());
    EXPECT_TRUE(perms.DialogShown());
}

TEST_F(SimpleAndroidPermsTest, AnAnswerFromAnEarlierRunIsRemembered) {
    // Written straight to the data folder, as a run before this one would have left it.
    platform::media::StoragePermission::Record(data.Path(), true);
    EXPECT_TRUE(perms.RequestPerms());
    EXPECT_FALSE(perms.DialogShown());
}
