// SettingsFile: nlohmann's ordered objects keep the keys in the order the file had them, so a
// saved file reads like the one the player may have edited by hand.
// Leaves out merging with a copy changed on disk meanwhile: the game is the file's one writer.
#include "platform/storage/SettingsFile.h"

#include <cerrno>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/storage/FileSystem.h"

namespace platform::storage {

namespace {

// Moves a file too large to read out of the way of the next save, to the first free one of
// ".broken", ".broken-2", ...; returns where it went, or empty when it could not be moved.
std::string KeepAside(const std::string& path) {
    for (int n = 1; n < 10; ++n) {
        std::string aside = path + ".broken";
        if (n > 1) aside += '-' + std::to_string(n);
        if (FileSystem::MoveToFreeName(path, aside)) return aside;
    }
    return {};
}

}  // namespace

struct SettingsFile::Values {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
};

SettingsFile::SettingsFile() : values_(std::make_unique<Values>()) {}
SettingsFile::~SettingsFile() = default;
SettingsFile::SettingsFile(SettingsFile&&) noexcept = default;
SettingsFile& SettingsFile::operator=(SettingsFile&&) noexcept = default;

bool SettingsFile::Load(const std::string& path) {
    path_ = path;
    values_->json = nlohmann::ordered_json::object();
    if (!FileSystem::Exists(path)) {
        Log::Write("No settings file at " + path + " yet: using the defaults");
        return false;
    }
    std::string text;
    std::string error;
    if (!FileSystem::ReadText(path, text, &error, MAX_BYTES)) {
        // Far larger than any settings the game writes: not read, but not lost to the next save.
        if (errno == EFBIG) {
            const std::string aside = KeepAside(path);
            if (!aside.empty()) {
                Log::Write("The settings file " + path + " is " + error + ": using the defaults, it is kept as " +
                           aside);
                return false;
            }
        }
        Log::Write("Cannot read the settings file " + path + " (" + error + "): using the defaults");
        return false;
    }
    auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        const bool kept = FileSystem::WriteTextAtomic(path + ".broken", text);
        Log::Write("The settings file " + path + " is broken: using the defaults" +
                   (kept ? ", its text is kept in " + path + ".broken" : ""));
        return false;
    }
    values_->json = std::move(parsed);
    return true;
}

std::optional<double> SettingsFile::Number(const std::string& key) const {
    const auto it = values_->json.find(key);
    if (it == values_->json.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

std::optional<bool> SettingsFile::Bool(const std::string& key) const {
    const auto it = values_->json.find(key);
    if (it == values_->json.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

std::optional<std::string> SettingsFile::Text(const std::string& key) const {
    const auto it = values_->json.find(key);
    if (it == values_->json.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

bool SettingsFile::Has(const std::string& key) const { return values_->json.contains(key); }

void SettingsFile::SetNumber(const std::string& key, double value) {
    // JSON has no NaN or infinity: the writer would put null there, which no reader takes back.
    if (std::isfinite(value)) values_->json[key] = value;
}

void SettingsFile::SetBool(const std::string& key, bool value) { values_->json[key] = value; }

void SettingsFile::SetText(const std::string& key, const std::string& value) { values_->json[key] = value; }

bool SettingsFile::Save() const {
    if (path_.empty()) {
        Log::Write("The settings have no file to go to: not saved");
        return false;
    }
    // Text that is not valid UTF-8 would make dump throw; replace such bytes instead.
    const std::string text = values_->json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    std::string error;
    if (!FileSystem::WriteTextAtomic(path_, text, &error)) {
        Log::Write("Could not save the settings to " + path_ + ": " + error);
        return false;
    }
    return true;
}

const std::string& SettingsFile::Path() const { return path_; }

}  // namespace platform::storage
