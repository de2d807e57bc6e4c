// MusicData: record fields to and from JSON with nlohmann's ordered objects, which keep the key
// order and hold 64-bit integers exactly.
#include "library/MusicData.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/storage/DateTime.h"
#include "platform/storage/FileSystem.h"

namespace spectrail {

namespace {

using Json = nlohmann::ordered_json;

// The JSON writer prints a double in the shortest form that reads back as that double. Handing it
// the double nearest to the float's own shortest form makes it print "0.1" for 0.1f rather than
// 0.10000000149011612; both read back as the same float.
double ShortestWiden(float value) {
    if (!std::isfinite(value)) return -1.0;
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double widened = value;
    std::from_chars(text, written.ptr, widened);
    return widened;
}

// Positive numbers arrive as unsigned; anything past int64 is not a valid tick count or score.
std::optional<int64_t> ExactInteger(const Json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    if (value.is_number_unsigned() &&
        value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        return std::nullopt;
    }
    return value.get<int64_t>();
}

// Each reader leaves `field` as it is when the key is missing and fails on a value it cannot take.
bool ReadField(const Json& json, const char* key, std::string& field) {
    const auto it = json.find(key);
    if (it == json.end()) return true;
    if (!it->is_string()) return false;
    field = it->get<std::string>();
    return true;
}

bool ReadField(const Json& json, const char* key, bool& field) {
    const auto it = json.find(key);
    if (it == json.end()) return true;
    if (!it->is_boolean()) return false;
    field = it->get<bool>();
    return true;
}

bool ReadField(const Json& json, const char* key, int64_t& field) {
    const auto it = json.find(key);
    if (it == json.end()) return true;
    const std::optional<int64_t> value = ExactInteger(*it);
    if (!value) return false;
    field = *value;
    return true;
}

bool ReadField(const Json& json, const char* key, int32_t& field) {
    int64_t wide = field;
    if (!ReadField(json, key, wide)) return false;
    if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) return false;
    field = static_cast<int32_t>(wide);
    return true;
}

bool ReadField(const Json& json, const char* key, float& field) {
    const auto it = json.find(key);
    if (it == json.end()) return true;
    if (!it->is_number()) return false;
    const double value = it->get<double>();
    // Halfway between the largest float and the next power of two: anything from there on
    // rounds to infinity. FLT_MAX's own shortest text lies just above FLT_MAX, so the limit
    // cannot be FLT_MAX itself.
    constexpr double FLOAT_OVERFLOW = 0x1.ffffffp+127;
    if (!(std::fabs(value) < FLOAT_OVERFLOW)) return false;
    field = static_cast<float>(value);
    return true;
}

// The name of the first field whose value cannot be read, or null when all could.
const char* ReadFields(const Json& json, MusicData& data) {
    if (!ReadField(json, "song_path", data.song_path)) return "song_path";
    if (!ReadField(json, "favorite", data.favorite)) return "favorite";
    if (!ReadField(json, "song_score", data.song_score)) return "song_score";
    if (!ReadField(json, "song_percent", data.song_percent)) return "song_percent";
    if (!ReadField(json, "song_length", data.song_length)) return "song_length";
    if (!ReadField(json, "song_added", data.song_added)) return "song_added";
    if (!ReadField(json, "song_lastplayed", data.song_lastplayed)) return "song_lastplayed";
    if (!ReadField(json, "cover", data.cover)) return "cover";
    return nullptr;
}

std::optional<MusicData> Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
}

}  // namespace

std::string MusicData::song_name() const { return platform::storage::FileSystem::FileName(song_path); }

std::shared_ptr<MusicData> MusicData::NewSong(const std::string& path, float lengthSeconds,
                                              const std::string& coverPath) {
    auto data = std::make_shared<MusicData>();
    data->song_path = path;
    data->song_length = lengthSeconds;
    data->song_added = platform::storage::DateTime::NowTicks();
    data->cover = coverPath;
    return data;
}

std::optional<std::string> MusicData::ToJson() const {
    Json json = Json::object();
    json["song_path"] = song_path;
    json["favorite"] = favorite;
    json["song_score"] = song_score;
    json["song_percent"] = ShortestWiden(song_percent);
    json["song_length"] = ShortestWiden(song_length);
    json["song_added"] = song_added;
    json["song_lastplayed"] = song_lastplayed;
    json["cover"] = cover;
    try {
        return json.dump();
    } catch (const Json::type_error&) {  // a string that is not UTF-8
        return std::nullopt;
    }
}

std::optional<MusicData> MusicData::FromJson(const std::string& text, std::string* error) {
    const Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return Fail(error, text.empty() ? "the file is empty" : "not valid JSON");
    if (!json.is_object()) return Fail(error, "not a JSON object");
    MusicData data;
    if (const char* badKey = ReadFields(json, data)) {
        return Fail(error, std::string("wrong value for \"") + badKey + "\"");
    }
    return data;
}

}  // namespace spectrail
