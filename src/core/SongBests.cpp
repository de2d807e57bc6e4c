// SongBests: the bests file through platform::storage, with the record files' own limits (size,
// nesting) and their atomic replace; a file that cannot be read is kept aside before a save.
#include "core/SongBests.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/MusicDataManager.h"
#include "platform/engine/Log.h"
#include "platform/storage/DateTime.h"
#include "platform/storage/FileSystem.h"

namespace spectrail {

namespace {

using platform::Log;
using platform::storage::FileSystem;
// As the record files: key order kept, 64-bit integers exact, floats as floats.
using Json =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// ToJson and FromJson both walk this list, so a difficulty left out of it would be neither written
// nor read back.
const GameSettings::Diff ALL[] = {GameSettings::Diff::BABY, GameSettings::Diff::EASY, GameSettings::Diff::MEDIUM,
                                  GameSettings::Diff::HARD, GameSettings::Diff::EXPERT};

// Lets a caller give its reason and return the empty result in one statement; `error` may be null.
std::optional<SongBests> Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
}

// The lookups may come before the is_object test, because find gives end() on anything but an
// object. On false `best` may already be partly filled, so the caller must drop it.
bool ReadBest(const Json& json, SongBests::Best& best) {
    const auto score = json.find("score");
    const auto accuracy = json.find("accuracy");
    const auto date = json.find("date");
    if (!json.is_object() || score == json.end() || accuracy == json.end() || date == json.end()) return false;
    if (!score->is_number_integer() || !accuracy->is_number() || !date->is_number_integer()) return false;
    const int64_t s = score->get<int64_t>();
    // An unsigned score too large for int64_t turns negative in the conversion and is refused by s
    // < 0. The date has no such lower bound, so its unsigned form is checked by itself.
    if (s < 0 || s > INT32_MAX || (date->is_number_unsigned() && date->get<uint64_t>() > INT64_MAX)) return false;
    best.score = static_cast<int32_t>(s);
    best.accuracy = accuracy->get<float>();
    best.date = date->get<int64_t>();
    return std::isfinite(best.accuracy);
}

// "20261224-013005", as the record store names the files it keeps aside.
std::string Stamp() {
    const auto c = platform::storage::DateTime::ToCivil(platform::storage::DateTime::NowTicks());
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", c.year, c.month, c.day, c.hour, c.minute, c.second);
    return text;
}

}  // namespace

// Keeps each access to bests_ within the array: a value outside the five counts as MEDIUM. A
// negative one becomes huge as size_t and fails the same test.
size_t SongBests::Index(GameSettings::Diff difficulty) {
    const auto i = static_cast<size_t>(difficulty);
    return i < DIFFICULTIES ? i : static_cast<size_t>(GameSettings::Diff::MEDIUM);
}

const SongBests::Best& SongBests::At(GameSettings::Diff difficulty) const { return bests_[Index(difficulty)]; }

bool SongBests::AnyPlayed() const {
    for (const Best& best : bests_) {
        if (best.Played()) return true;
    }
    return false;
}

// Only the score decides, and a tie keeps the earlier game: with 1200 stored, 1200 is refused and
// 1201 taken. An unplayed difficulty holds -1, so even a first game of 0 points counts. This
// changes memory only; the caller has to Save.
bool SongBests::Offer(GameSettings::Diff difficulty, int32_t score, float accuracy, int64_t date) {
    Best& best = bests_[Index(difficulty)];
    if (score <= best.score) return false;
    best = {score, std::isfinite(accuracy) ? accuracy : -1.0f, date};
    return true;
}

std::string SongBests::PathFor(const MusicData& song) {
    const std::string folder = MusicDataManager::SONGS_FOLDER();
    std::string name = MusicDataManager::RecordFileName(song);
    if (folder.empty() || name.empty()) return {};
    // Beside the record and named after it, but not a ".json" file: the song list reads every
    // one of those as a record.
    const std::string json = ".json";
    // "track.json" becomes "track.bests". A name that is nothing but ".json" keeps it, so
    // something is left in front of the extension.
    if (name.size() > json.size() && name.compare(name.size() - json.size(), json.size(), json) == 0) {
        name.resize(name.size() - json.size());
    }
    return folder + name + EXTENSION;
}

std::optional<std::string> SongBests::ToJson(const MusicData& song) const {
    Json json = Json::object();
    // Whose bests these are: a later song under the same record name starts with none.
    json["song_path"] = song.song_path;
    json["song_added"] = song.song_added;
    // Unplayed difficulties are left out, and FromJson takes a missing one as unplayed, so the -1
    // marks never reach the file as a score.
    for (GameSettings::Diff d : ALL) {
        const Best& best = At(d);
        if (!best.Played()) continue;
        json[GameSettings::DiffName(d)] = {{"score", best.score}, {"accuracy", best.accuracy}, {"date", best.date}};
    }
    try {
        return json.dump();
    } catch (const Json::type_error&) {  // a path that is not UTF-8
        return std::nullopt;
    }
}

// There are two ways to come back without bests, and Save depends on the difference: nullopt means
// the text is unreadable and the file must be kept aside, while an empty SongBests means it is
// sound but belongs to another song or record, and may be replaced.
std::optional<SongBests> SongBests::FromJson(const std::string& text, const MusicData& song, std::string* error) {
    if (text.size() > MusicData::MAX_TEXT_BYTES) return Fail(error, "larger than a record can be");
    bool tooDeep = false;
    // The parser gives the outermost bracket depth 0, so MAX_NESTING levels pass and the next one
    // is refused. Returning false only discards values and does not stop the parser, hence the
    // flag, which also makes the callback refuse all that follows.
    const Json::parser_callback_t limitNesting = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
        const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (opens && depth >= MusicData::MAX_NESTING) tooDeep = true;
        return !tooDeep;
    };
    // With exceptions off, broken text comes back as a discarded value. The depth is tested first,
    // so that its own message is given and not the general one.
    const Json json = Json::parse(text, limitNesting, /*allow_exceptions=*/false);
    if (tooDeep) return Fail(error, "nested deeper than " + std::to_string(MusicData::MAX_NESTING) + " levels");
    if (json.is_discarded() || !json.is_object()) return Fail(error, "not a JSON object");
    SongBests bests;
    const auto path = json.find("song_path");
    const auto added = json.find("song_added");
    if (path == json.end() || !path->is_string() || added == json.end() || !added->is_number_integer()) {
        return Fail(error, "no song_path or song_added");
    }
    // Another song's bests, or those of an earlier record of this song: none of this one's.
    if (path->get<std::string>() != song.song_path || added->get<int64_t>() != song.song_added) return bests;
    // One wrong entry fails the whole text. Skipping it instead would let the next Save write the
    // file without it, with no copy kept.
    for (GameSettings::Diff d : ALL) {
        const auto it = json.find(GameSettings::DiffName(d));
        if (it == json.end()) continue;
        if (!ReadBest(*it, bests.bests_[Index(d)])) {
            return Fail(error, std::string("wrong value for \"") + GameSettings::DiffName(d) + "\"");
        }
    }
    return bests;
}

// A missing file is normal and not logged. An unreadable one is left where it is; only Save moves
// it.
SongBests SongBests::Load(const MusicData& song) {
    const std::string path = PathFor(song);
    if (path.empty() || !FileSystem::Exists(path)) return {};
    std::string text, error;
    if (!FileSystem::ReadText(path, text, &error, MusicData::MAX_TEXT_BYTES)) {
        Log::Write("Cannot read the bests " + path + ": " + error);
        return {};
    }
    std::optional<SongBests> bests = FromJson(text, song, &error);
    if (!bests) {
        Log::Write("Skipping the bests " + path + ": " + error);
        return {};
    }
    return *bests;
}

// Reads and parses the file on each call, so Load once when several difficulties are needed. Best
// is returned by value because At refers into a temporary.
SongBests::Best SongBests::For(const MusicData& song, GameSettings::Diff difficulty) {
    return Load(song).At(difficulty);
}

// The file is replaced whole, so start from Load and then Offer: bests missing from this object
// are lost from the file. The text is made before the disk is touched, so a path that cannot be
// written as JSON leaves the old file alone.
bool SongBests::Save(const MusicData& song) const {
    const std::string path = PathFor(song);
    const std::optional<std::string> text = ToJson(song);
    if (path.empty() || !text) {
        Log::Write("Cannot save the bests of \"" + song.song_path + "\": no file name for them");
        return false;
    }
    const std::string folder = MusicDataManager::SONGS_FOLDER();
    if (!FileSystem::IsDirectory(folder) && !FileSystem::CreateDirectories(folder)) {
        Log::Write("Cannot create the song folder " + folder);
        return false;
    }
    // What the player had is never written over unread: a broken file goes aside first.
    std::string existing, error;
    if (FileSystem::Exists(path) && (!FileSystem::ReadText(path, existing, &error, MusicData::MAX_TEXT_BYTES) ||
                                     !FromJson(existing, song, &error))) {
        // For example "track.bests.unreadable-20261224-013005", in the same folder.
        const std::string aside = path + ".unreadable-" + Stamp();
        std::string moveError;
        // If the move fails, nothing is written and the old file stays in place.
        if (!FileSystem::MoveToFreeName(path, aside, &moveError)) {
            Log::Write("Cannot save over the unreadable bests " + path + " (" + error +
                       "), nor keep them aside: " + moveError);
            return false;
        }
        Log::Write("Kept the unreadable bests " + path + " (" + error + ") aside as " + FileSystem::FileName(aside));
    }
    if (!FileSystem::WriteTextAtomic(path, *text, &error)) {
        Log::Write("Cannot save the bests " + path + ": " + error);
        return false;
    }
    return true;
}

}  // namespace spectrail
