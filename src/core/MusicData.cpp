// MusicData: record fields to JSON with nlohmann's ordered objects, which keep the key order and
// hold 64-bit integers exactly, and floats as floats; from JSON with nlohmann's event reader.
// Leaves out any check of the values' meaning (a percentage of 150 reads back as 150).
#include "core/MusicData.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/storage/DateTime.h"
#include "platform/storage/FileSystem.h"

namespace spectrail {

namespace {

// nlohmann's ordered objects (key order kept, 64-bit integers exact) with 32-bit floats as the
// number type: the writer then prints each float in its shortest form that reads back as that
// float, and the reader turns text straight into a float. A double in between would round twice
// and miss the written float for a few values.
using Json =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// JSON has no NaN or infinity; the writer would put null there and make the record unreadable.
float Storable(float value) { return std::isfinite(value) ? value : -1.0f; }

// The reader walks the text once and fills the record as the values go by, without building a
// tree of the whole object first: the song list reads thousands of records on opening. It takes
// what the tree did: the last of a repeated key counts, nested values of unknown keys are
// skipped, and the first field in field order whose value is wrong fails the record.
class RecordReader : public nlohmann::json_sax<Json> {
public:
    explicit RecordReader(MusicData& data) : data_(data) {}

    bool tooDeep = false;
    bool object = false;  // the text is one object

    // The name of the first field whose value cannot be read, or null when all could.
    const char* BadField() const {
        for (int field = 0; field < FIELDS; ++field) {
            if (bad_[field]) return NAMES[field];
        }
        return nullptr;
    }

    bool null() override { return WrongValue(); }
    bool boolean(bool value) override {
        if (!AtField()) return true;
        if (field_ != FAVORITE) return Mark(false);
        data_.favorite = value;
        return Mark(true);
    }
    bool number_integer(number_integer_t value) override { return Integer(value); }
    bool number_unsigned(number_unsigned_t value) override {
        // Anything past int64 is not a valid tick count or score, but still a length.
        if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            if (!AtField()) return true;
            if (IsFloat(field_)) return Float(static_cast<float>(value));
            return Mark(false);
        }
        return Integer(static_cast<int64_t>(value));
    }
    bool number_float(number_float_t value, const string_t&) override {
        if (!AtField()) return true;
        if (IsFloat(field_)) return Float(value);
        return Mark(false);
    }
    bool string(string_t& value) override {
        if (!AtField()) return true;
        if (field_ == PATH) data_.song_path = std::move(value);
        else if (field_ == COVER) data_.cover = std::move(value);
        else return Mark(false);
        return Mark(true);
    }
    bool binary(binary_t&) override { return WrongValue(); }
    bool start_object(std::size_t) override { return Open(true); }
    bool key(string_t& name) override {
        field_ = -1;
        if (depth_ != 1) return true;
        for (int field = 0; field < FIELDS; ++field) {
            if (name == NAMES[field]) field_ = field;
        }
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    enum Field { PATH, FAVORITE, SCORE, PERCENT, LENGTH, ADDED, LASTPLAYED, COVER, FIELDS };
    static constexpr const char* NAMES[FIELDS] = {"song_path",   "favorite",   "song_score",      "song_percent",
                                                  "song_length", "song_added", "song_lastplayed", "cover"};
    static bool IsFloat(int field) { return field == PERCENT || field == LENGTH; }

    // A value straight inside the record's object, under one of its keys.
    bool AtField() const { return depth_ == 1 && field_ >= 0; }

    bool Mark(bool good) {
        bad_[field_] = !good;
        return true;
    }
    // No field takes a null (or binary data, which JSON text never holds).
    bool WrongValue() { return AtField() ? Mark(false) : true; }

    bool Integer(int64_t value) {
        if (!AtField()) return true;
        switch (field_) {
            case SCORE:
                if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
                    return Mark(false);
                }
                data_.song_score = static_cast<int32_t>(value);
                return Mark(true);
            case ADDED:
                data_.song_added = value;
                return Mark(true);
            case LASTPLAYED:
                data_.song_lastplayed = value;
                return Mark(true);
            case PERCENT:
            case LENGTH:
                return Float(static_cast<float>(value));
            default:
                return Mark(false);
        }
    }
    bool Float(float value) {
        (field_ == PERCENT ? data_.song_percent : data_.song_length) = value;
        return Mark(true);
    }

    // The whole text nests at most MAX_NESTING levels; a container under a field is a wrong value.
    bool Open(bool isObject) {
        if (depth_ >= MusicData::MAX_NESTING) {
            tooDeep = true;
            return false;
        }
        if (depth_ == 0) object = isObject;
        if (AtField()) Mark(false);
        ++depth_;
        field_ = -1;
        return true;
    }
    bool Close() {
        --depth_;
        field_ = -1;
        return true;
    }

    MusicData& data_;
    int depth_ = 0;
    int field_ = -1;
    bool bad_[FIELDS] = {};
};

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
    MusicData data;
    RecordReader reader(data);
    const bool parsed = Json::sax_parse(text, &reader, nlohmann::detail::input_format_t::json, /*strict=*/true);
    if (reader.tooDeep) return Fail(error, "nested deeper than " + std::to_string(MAX_NESTING) + " levels");
    if (!parsed) return Fail(error, text.empty() ? "the file is empty" : "not valid JSON, or a number out of range");
    if (!reader.object) return Fail(error, "not a JSON object");
    if (const char* badKey = reader.BadField()) {
        return Fail(error, std::string("wrong value for \"") + badKey + "\"");
    }
    return data;
}

}  // namespace spectrail
