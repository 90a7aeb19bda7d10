/*
 * Turns each stage's slot descriptions into concrete placed objects by running the game's own
 * generation, then stores the outcome as plain JSON. Main finds the stage files, starts one engine
 * for the whole run and hands each parsed document to LayStage, which strips earlier results,
 * collects the tracks and passes them one by one to LayTrack. LayTrack edits the document through
 * pointers into it, so its changes land in what LayStage returns. A shared id counter runs across
 * the tracks of a stage. Main compares the printed result with the text on disk and reports or
 * rewrites the file only when they differ.
 */
#include "tracklay/TrackLay.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "level/DynamicTrack.h"
#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/content/Json.h"
#include "platform/content/ObjectLoader.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/Instantiate.h"
#include "platform/util/Assert.h"
#include "platform/util/Random.h"
#include "stagecheck/StageCheck.h"

namespace tracklay {
namespace fs = std::filesystem;
using stagegen::Json;

namespace {

// GenerateStage waits four frame ends before it lays; a few more are harmless.
constexpr int kLayFrames = 6;

bool HasTrack(const Json& obj) {
    for (const Json& c : obj.value("components", Json::array()))
        if (c.value("type", "") == "DynamicTrack") return true;
    return false;
}

// Yields pointers into the document rather than copies, parents before their children, so a caller
// can edit the tracks in place.
void FindTracks(Json& obj, std::vector<Json*>& tracks) {
    if (HasTrack(obj)) tracks.push_back(&obj);
    // The check comes first because operator[] on a non-const object would insert a null
    // "children" into the stage.
    if (obj.contains("children"))
        for (Json& child : obj["children"])
            FindTracks(child, tracks);
}

// Objects and components draw on one id space, so both are scanned: an object with id 12 holding a
// component with id 15 gives 15. Missing or non-integer ids are passed over, and `highest` keeps
// the caller's starting value when nothing exceeds it.
void HighestId(const Json& obj, int64_t& highest) {
    if (obj.contains("id") && obj["id"].is_number_integer())
        highest = std::max(highest, obj["id"].get<int64_t>());
    for (const Json& c : obj.value("components", Json::array()))
        if (c.contains("id") && c["id"].is_number_integer())
            highest = std::max(highest, c["id"].get<int64_t>());
    for (const Json& child : obj.value("children", Json::array()))
        HighestId(child, highest);
}

// Returns a reference to the fields of the first DynamicTrack, so assigning through it changes the
// stage document.
Json& TrackFields(Json& track) {
    for (Json& c : track["components"])
        if (c.value("type", "") == "DynamicTrack") return c["fields"];
    BR_ASSERT(false, "FindTracks keeps only objects with a DynamicTrack");
    return track;
}

// What content names a template by: its path under assets/ without ".json".
std::string ContentPath(const br::Prefab& prefab) {
    std::string path = prefab.path();
    if (path.ends_with(".json")) path.resize(path.size() - 5);
    return path;
}

// Lays one track (an object of the stage file) and writes what it laid into it; ids from `nextId`.
br::Result<void> LayTrack(br::Engine& engine, Json& track, const std::string& file,
                          int64_t& nextId) {
    const std::string name = track.value("name", "a track");
    // The track alone, as a template of its own: it refers to nothing else of the stage.
    auto doc = br::ParseJson(Json{{"prefab", track}}.dump(), file);
    if (!doc) return br::Error{doc.error()};
    auto prefab = br::ObjectLoader::BuildPrefab(doc.value(), file);
    if (!prefab) return br::Error{prefab.error()};
    br::GameObject* made = br::Instantiate(*prefab.value());
    if (!made) return br::Error{fmt::format("{}: track \"{}\" cannot be instantiated", file, name)};
    auto* dynamic = made->GetComponent<br::DynamicTrack>();
    if (!dynamic) return br::Error{fmt::format("{}: \"{}\" has no DynamicTrack", file, name)};

    // Each laid object is named after its template's root; the slots tell which file that is.
    std::map<std::string, std::string> templates;
    // Root names must differ between candidates: a later one with the same name replaces the
    // earlier path.
    for (const auto& slot : dynamic->stageSpawns)
        for (const auto& candidate : slot.prefabs)
            if (candidate && candidate->root())
                templates[candidate->root()->name] = ContentPath(*candidate);

    // Seeded anew for each track, after it is built and right before generation, so the draw does
    // not hinge on how many tracks came before.
    br::Random::InitState(kLaySeed);
    dynamic->GenerateStage(dynamic->bannedSpawns);
    // `stageObjects` is read only after these frames, since GenerateStage does not finish within
    // its own call.
    for (int i = 0; i < kLayFrames; ++i)
        engine.Step();

    Json laid = Json::array();
    // operator[] adds a null entry when the track has no children; it becomes an array here and is
    // dropped again below if nothing fills it.
    Json& children = track["children"];
    if (children.is_null()) children = Json::array();
    for (const auto& object : dynamic->stageObjects) {
        // An empty entry uses up no id and leaves no reference.
        if (!object) continue;
        const auto it = templates.find(object->name);
        if (it == templates.end()) {
            br::DestroyImmediate(made);
            return br::Error{fmt::format("{}: track \"{}\" laid \"{}\", no candidate of its slots",
                                         file, name, object->name)};
        }
        // Local values, because the object is written as a child of the track.
        const br::Transform& t = *object->transform();
        const glm::vec3 p = t.localPosition(), r = t.localEulerAngles();
        const int id = int(nextId++);
        children.push_back(stagegen::Obj::Instance(it->second)
                               .Id(id)
                               .At(p.x, p.y, p.z)
                               .Rotate(r.x, r.y, r.z)
                               .Done());
        // The same id goes into the child and into this list, which is how the component's
        // references find the children.
        laid.push_back(stagegen::RefId(id));
    }
    // Read before the instance is destroyed, because `dynamic` goes with it.
    const bool slots = !dynamic->stageSpawns.empty();
    br::DestroyImmediate(made);
    if (children.empty()) track.erase("children");
    // Laying nothing is an error only for a track that has slots; one without them gets an empty
    // `stageObjects`.
    if (slots && laid.empty())
        return br::Error{fmt::format("{}: track \"{}\" laid nothing", file, name)};
    TrackFields(track)["stageObjects"] = laid;
    return {};
}

// Binary mode keeps line endings as they are, which the exact comparison in Main relies on.
bool ReadText(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Through a file beside the target, renamed over it: an interrupted run leaves the old stage.
bool WriteText(const fs::path& file, const std::string& text) {
    fs::path temp = file;
    // Appends to the file name, so "a.json" becomes "a.json.tmp" in the same folder, an extension
    // StagesWithTracks does not pick up.
    temp += ".tmp";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // A failed open or write shows here, while the target is still untouched.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
}

constexpr const char* kUsage = "usage: br_track_lay [--check] ASSETS";

}  // namespace

// Works on a copy, so `stage` stays as it was; the first track that fails ends the call with its
// error.
br::Result<Json> LayStage(br::Engine& engine, const Json& stage, const std::string& file) {
    if (!stage.is_object() || !stage.contains("prefab") || !stage["prefab"].is_object())
        return br::Error{file + ": /: a stage template ({\"prefab\": {...}})"};
    // Must come before the id scan: ids of objects laid earlier would otherwise raise the start,
    // and every run would number its objects differently.
    Json laid = stagegen::WithoutLaidTracks(stage);
    std::vector<Json*> tracks;
    FindTracks(laid["prefab"], tracks);
    int64_t highest = 0;
    HighestId(laid["prefab"], highest);
    // Carried from track to track: with a highest id of 15, a first track laying three objects
    // takes 16 to 18 and the next starts at 19.
    int64_t nextId = highest + 1;
    // Laying is the designers' step, outside play: what is cleared goes at once.
    const bool playing = br::Application::isPlaying;
    br::Application::isPlaying = false;
    for (Json* track : tracks)
        if (auto done = LayTrack(engine, *track, file, nextId); !done) {
            // The flag is global, so it is put back on the error path too.
            br::Application::isPlaying = playing;
            return br::Error{done.error()};
        }
    br::Application::isPlaying = playing;
    return laid;
}

std::vector<fs::path> StagesWithTracks(const fs::path& assets) {
    std::vector<fs::path> stages;
    // With an error code, a missing folder gives an empty list instead of an exception.
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(assets / "Resources/Stages", ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::string text;
        // A cheap text search ahead of parsing; it matches the quoted word anywhere, and
        // FindTracks later decides which objects count.
        if (ReadText(entry.path(), text) && text.find("\"DynamicTrack\"") != std::string::npos)
            stages.push_back(entry.path());
    }
    // Directory iteration has no fixed order.
    std::sort(stages.begin(), stages.end());
    return stages;
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool check = false;
    fs::path assets;
    for (const std::string& arg : args) {
        if (arg == "--check")
            check = true;
        else if (assets.empty() && !arg.starts_with("--"))
            assets = arg;
        else {
            err << "br_track_lay: unknown argument " << arg << "\n" << kUsage << "\n";
            return 2;
        }
    }
    if (assets.empty() || !fs::is_directory(assets)) {
        err << "br_track_lay: "
            << (assets.empty() ? "no assets folder" : assets.string() + ": not a folder") << "\n"
            << kUsage << "\n";
        return 2;
    }
    auto engine = stagecheck::StartEngine(assets);
    if (!engine) {
        err << "br_track_lay: " << engine.error() << "\n";
        return 2;
    }
    const auto stages = StagesWithTracks(assets);
    if (stages.empty()) {
        err << "br_track_lay: no stage under " << (assets / "Resources/Stages").string()
            << " holds a track\n";
        return 2;
    }
    int stale = 0, written = 0;
    for (const fs::path& file : stages) {
        const std::string name = fs::relative(file, assets).string();
        std::string text;
        if (!ReadText(file, text)) {
            err << "br_track_lay: " << name << ": cannot be read\n";
            return 2;
        }
        // Exceptions are turned off, so malformed text comes back as a discarded value.
        const Json doc = Json::parse(text, nullptr, false);
        if (doc.is_discarded()) {
            err << "br_track_lay: " << name << ": not JSON\n";
            return 2;
        }
        auto laid = LayStage(*engine.value(), doc, name);
        if (!laid) {
            err << "br_track_lay: " << laid.error() << "\n";
            return 2;
        }
        const std::string fresh = stagegen::Print(laid.value());
        // Compares whole texts, so a difference in formatting alone also counts as a change.
        if (fresh == text) continue;
        // Checking goes on to the next stage, so one run names every stale file, whereas an error
        // stops at once and leaves earlier stages written.
        if (check) {
            err << "br_track_lay: " << name << " is not what laying its tracks writes\n";
            ++stale;
        } else if (!WriteText(file, fresh)) {
            err << "br_track_lay: cannot write " << name << "\n";
            return 1;
        } else {
            ++written;
        }
    }
    if (stale) {
        err << "br_track_lay: run the `stages` target to lay them again\n";
        return 1;
    }
    out << "br_track_lay: " << stages.size() << (stages.size() == 1 ? " stage" : " stages")
        << " with tracks in " << assets.string() << ": "
        << (check ? "all current" : fmt::format("{} written", written)) << "\n";
    return 0;
}

}  // namespace tracklay
