// MusicData: record fields to and from JSON with nlohmann's ordered objects, which keep the key
// order and hold 64-bit integers exactly, and floats as floats.
// Leaves out any check of the values' meaning (a percentage of 150 reads back as 150).
#include "core/MusicData.h"

#include <cmath>
#include <limits>
#include <vector>
#include <nlohmann/json.hpp>

#include "platform/storage/DateTime.h"
#include "platform/storage/FileSystem.h"

namespace spectrail {

namespace {

// nlohmann's ordered objects (key order kept, 64-bit integers exact) with 32-bit floats as the
// number type: the writer then prints each float in its shortest form that reads back as that
// float, and the reader turns text straight into a float. A double in between would round twice
// and miss the written float for a few values.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

// JSON has no NaN or infinity; the writer would put null there and make the record unreadable.
float Storable(float value) { return std::isfinite(value) ? value : -1.0f; }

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
    using Limits = std::numeric_limits<int32_t>;
    if (wide < Limits::min() || wide > Limits::max()) return false;
    field = static_cast<int32_t>(wide);
    return true;
}

bool ReadField(const Json& json, const char* key, float& field) {
    const auto it = json.find(key);
    if (it == json.end()) return true;
    if (!it->is_number()) return false;
    const float value = it->get<float>();  // text beyond the float range reads as infinity
    if (!std::isfinite(value)) return false;
    field = value;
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

std::string MusicData::shown_name() const {
    if (title.empty()) return song_name();
    return artist.empty() ? title : title + " - " + artist;
}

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
    json["song_percent"] = Storable(song_percent);
    json["song_length"] = Storable(song_length);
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
    if (text.size() > MAX_TEXT_BYTES) return Fail(error, "larger than a record can be");
    // The parser itself keeps its own stack, but the value it builds is copied and destroyed
    // recursively: a deeper value is dropped the moment it starts, and then the whole file.
    bool tooDeep = false;
    const Json::parser_callback_t limitNesting = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
        const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (opens && depth >= MAX_NESTING) tooDeep = true;
        return !tooDeep;
    };
    const Json json = Json::parse(text, limitNesting, /*allow_exceptions=*/false);
    if (tooDeep) return Fail(error, "nested deeper than " + std::to_string(MAX_NESTING) + " levels");
    if (json.is_discarded()) {
        return Fail(error, text.empty() ? "the file is empty" : "not valid JSON, or a number out of range");
    }
    if (!json.is_object()) return Fail(error, "not a JSON object");
    MusicData data;
    if (const char* badKey = ReadFields(json, data)) {
        return Fail(error, std::string("wrong value for \"") + badKey + "\"");
    }
    return data;
}

}  // namespace spectrail
