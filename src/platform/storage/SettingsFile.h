// SettingsFile: one small JSON object of named values in a file, read whole and replaced
// atomically (FileSystem::WriteTextAtomic), so a crash leaves the old file or the new one.
// Depends on FileSystem and the log; nlohmann/json stays inside the .cpp. Knows no value's
// meaning: the caller supplies defaults and limits. Keys it was not asked about are kept.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace platform::storage {

class SettingsFile {
public:
    SettingsFile();
    ~SettingsFile();
    SettingsFile(SettingsFile&&) noexcept;
    SettingsFile& operator=(SettingsFile&&) noexcept;

    // A settings file is a few hundred bytes; one larger than this is not read (the same limit
    // as a song record's).
    static constexpr size_t MAX_BYTES = 64 * 1024;

    // Reads the file at `path`, which later saves replace. A missing or broken file leaves no
    // values (each reader then gives its default) and writes one log line; a broken file's
    // text is first copied to `path` + ".broken" (a file over MAX_BYTES is moved there) so that
    // nothing the player had is lost. A FIFO or device at `path` is refused without waiting.
    // True when the file was there and read.
    bool Load(const std::string& path);

    // The value under `key`, or nothing when it is missing or of another type.
    std::optional<double> Number(const std::string& key) const;
    std::optional<bool> Bool(const std::string& key) const;
    std::optional<std::string> Text(const std::string& key) const;
    bool Has(const std::string& key) const;

    void SetNumber(const std::string& key, double value);
    void SetBool(const std::string& key, bool value);
    void SetText(const std::string& key, const std::string& value);

    // Writes every value, the unknown ones included, to the loaded path. False (one log line)
    // when no path was loaded or the write failed; the file on disk is then as it was.
    bool Save() const;
    const std::string& Path() const;

private:
    struct Values;
    std::unique_ptr<Values> values_;
    std::string path_;
};

}  // namespace platform::storage
