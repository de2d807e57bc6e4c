// DataFolder: environment override, the per-user fallback, Set, and the change counter.
// The per-user fallback is pointed into a temporary folder through XDG_DATA_HOME, so the tests
// never touch the real home folder.
#include "platform/storage/DataFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/storage/FileSystem.h"
#include "platform/storage/TempFolder.h"

using platform::storage::DataFolder;
using platform::storage::FileSystem;

namespace {

// Sets one environment variable for the length of a test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

const char* const ENV_VAR = "STORAGE_TEST_DATA_DIR";

}  // namespace

TEST(DataFolderTest, EnvironmentVariableWinsAndIsCreated) {
    TempFolder dir;
    ScopedEnv env(ENV_VAR, dir.Path() + "override/data");
    const uint64_t before = DataFolder::Generation();
    ASSERT_TRUE(DataFolder::Init("Org", "App", ENV_VAR));
    EXPECT_EQ(DataFolder::Path(), dir.Path() + "override/data/");
    EXPECT_TRUE(FileSystem::IsDirectory(DataFolder::Path()));
    EXPECT_GT(DataFolder::Generation(), before);
}

// An empty variable counts as unset, so `VAR= app` cannot point the data at the working folder.
TEST(DataFolderTest, EmptyVariableFallsBackToThePerUserFolder) {
    TempFolder dir;
    ScopedEnv env(ENV_VAR, "");
    ScopedEnv xdg("XDG_DATA_HOME", dir.Path() + "xdg");
    ASSERT_TRUE(DataFolder::Init("Org", "App", ENV_VAR));
    EXPECT_EQ(DataFolder::Path().rfind(dir.Path(), 0), 0u) << DataFolder::Path();
    EXPECT_EQ(DataFolder::Path().back(), '/');
    EXPECT_TRUE(FileSystem::IsDirectory(DataFolder::Path()));
}

TEST(DataFolderTest, UncreatableOverrideFailsAndKeepsThePath) {
    TempFolder dir;
    DataFolder::Set(dir.Path());
    ScopedEnv env(ENV_VAR, dir.Write("plain", "") + "/data");
    EXPECT_FALSE(DataFolder::Init("Org", "App", ENV_VAR));
    EXPECT_EQ(DataFolder::Path(), dir.Path());
}

TEST(DataFolderTest, SetMakesThePathAbsoluteWithOneTrailingSlash) {
    const uint64_t before = DataFolder::Generation();
    DataFolder::Set("/tmp/a/../b/");
    EXPECT_EQ(DataFolder::Path(), "/tmp/b/");
    DataFolder::Set("relative");
    EXPECT_EQ(DataFolder::Path(), std::filesystem::current_path().string() + "/relative/");
    DataFolder::Set("");
    EXPECT_EQ(DataFolder::Path(), "");
    EXPECT_EQ(DataFolder::Generation(), before + 3);
}
