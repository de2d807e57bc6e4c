/*
 * Keeps a yes-or-no answer as a word under one key of a small JSON file. Record writes what
 * Granted later reads, so the two must agree on KEY and on the word "granted".
 */
#include "platform/media/StoragePermission.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/FileSystem.h"

namespace platform::media {

namespace {

constexpr const char* KEY = "storage";

}  // namespace

bool StoragePermission::Granted(const std::string& dataFolder) {
    std::string text;
    if (dataFolder.empty() || !storage::FileSystem::ReadText(dataFolder + FILE_NAME, text)) return false;
    // With exceptions off, broken JSON gives a discarded value, which the is_object test then
    // turns down.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    // The order matters: indexing a const object by a key it lacks is undefined, so contains comes
    // first.
    if (!j.is_object() || !j.contains(KEY) || !j[KEY].is_string()) {
        Log::Write("Permission file " + dataFolder + FILE_NAME + " is not readable; asking again");
        return false;
    }
    return j[KEY].get<std::string>() == "granted";
}

bool StoragePermission::Record(const std::string& dataFolder, bool granted) {
    if (dataFolder.empty()) {
        Log::Write("No data folder: the storage permission cannot be kept");
        return false;
    }
    const nlohmann::json j = {{KEY, granted ? "granted" : "denied"}};
    std::string error;
    if (!storage::FileSystem::WriteTextAtomic(dataFolder + FILE_NAME, j.dump(), &error)) {
        Log::Write("Cannot keep the storage permission: " + error);
        return false;
    }
    return true;
}

}  // namespace platform::media
