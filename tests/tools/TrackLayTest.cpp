// The lay step and the rule that keeps its output honest, on the committed winding track
// (Override Stage 6): laying writes exactly the committed file, draws a floor piece for every
// floor slot and nothing banned, and the stage checker names any laid object that no longer
// sits on the track's spline.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/content/Assets.h"
#include "stagecheck/StageCheck.h"
#include "stages/Json.h"
#include "support/TestWorld.h"
#include "tracklay/TrackLay.h"

namespace br {
namespace {

using stagegen::Json;

// Resolves against the asset root in force at the call, so both tests build their TestWorld before
// they use it.
std::filesystem::path StageFile() {
    return Assets::Get().root() / "Resources/Stages/Override/Stage 6.json";
}

// Parses the file anew on each call, so a caller may damage the stage it gets without touching the
// committed file or the next caller's copy.
Json ReadStage() {
    std::ifstream in(StageFile(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
}

// Returns a reference into the stage passed in: an edit through it changes that stage, and the
// reference is good only while that stage lives and its children are not replaced. A stage without
// the track throws, so no caller has to test for a missing one.
Json& Track(Json& stage) {
    for (Json& child : stage["prefab"]["children"])
        if (child.value("name", "") == "Winding Track") return child;
    throw std::runtime_error("no Winding Track in Stage 6");
}

// The name matters beyond the file system: the checker starts its lines with the file's name
// without the extension, so a stage written as "Moved" is reported as "Moved: ...". Writing the
// same name again replaces the earlier file.
std::filesystem::path Write(const Json& stage, const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "br_track_lay_test";
    std::filesystem::create_directories(dir);
    const auto file = dir / (name + ".json");
    // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
    // before the path is handed to a reader.
    std::ofstream(file, std::ios::binary) << stagegen::Print(stage);
    return file;
}

TEST(TrackLay, LaysTheCommittedStageAgainFloorUnderEverySlotAndNothingBanned) {
    TestWorld world{{.systems = true}};
    const Json committed = ReadStage();
    // From the stage as the generator writes it, and again over what is already laid.
    for (const Json& from : {stagegen::WithoutLaidTracks(committed), committed}) {
        // Both starting points must give the same text. The bare stage shows that laying can
        // rebuild the pieces from the track's data alone, and the laid one that a second run
        // neither doubles nor shifts them.
        auto laid = tracklay::LayStage(world.engine(), from, "Stage 6.json");
        ASSERT_TRUE(laid.ok()) << laid.error();
        EXPECT_EQ(stagegen::Print(laid.value()), stagegen::Print(committed));
    }
    // Track needs a stage it may modify, and the committed one is const, hence the copy.
    Json stage = committed;
    const Json& track = Track(stage);
    int floors = 0, floorSlots = 0;
    // Slots are counted from the track's own data and pieces, further down, from its children, so
    // the two totals come from separate parts of the stage. Each matching name adds 1, any other
    // 0.
    for (const Json& c : track["components"])
        if (c["type"] == "DynamicTrack")
            for (const Json& slot : c["fields"]["stageSpawns"])
                floorSlots += slot["spawnName"].get<std::string>().starts_with("Floor");
    for (const Json& child : track["children"]) {
        const std::string prefab = child.value("prefab", "");
        floors += prefab.starts_with("Resources/Track/Floor");
        EXPECT_NE(prefab, "Resources/Track/Signpost") << "a banned candidate was laid";
    }
    // Keeps the equality below from passing on 0 == 0, should the names stop matching.
    EXPECT_GT(floorSlots, 10);
    EXPECT_EQ(floors, floorSlots);
}

TEST(TrackLay, StageSixsObjectsSitOnItsSplineOrTheCheckFails) {
    struct Case {
        const char* name;
        // Edits the parsed stage in memory before it is written out. The "Laid" case changes
        // nothing and is the control: without it, a checker that complained about every track
        // would pass the others.
        std::function<void(Json&)> breakIt;
        const char* line;  // in one of the checker's lines; "" for none about the track
    };
    const Case cases[] = {
        {"Laid", [](Json&) {}, ""},
        {"Moved",
         [](Json& stage) {
             // Shifts a single piece 1.5 along the first axis and leaves the spline and the other
             // pieces as laid.
             Json& piece = Track(stage)["children"][3];
             piece["transform"]["position"][0] =
                 piece["transform"]["position"][0].get<double>() + 1.5;
         },
         "sits off its spline at"},
        {"Turned",
         [](Json& stage) { Track(stage)["children"][5]["transform"]["rotation"][1] = 90; },
         "sits off its spline at"},
        {"CurveEdited",
         [](Json& stage) {
             // The reverse of moving a piece: one coordinate of the fourth point changes while the
             // laid children keep their places, so the curve leaves them.
             for (Json& c : Track(stage)["components"])
                 if (c["type"] == "Spline") c["fields"]["points"][3][0] = 6;
         },
         "sits off its spline at"},
        {"Unlaid", [](Json& stage) { stage = stagegen::WithoutLaidTracks(stage); },
         "track \"Winding Track\" was never laid"},
    };
    TestWorld world{{.systems = true}};
    stagecheck::StageChecker checker(world.engine());
    auto ready = checker.Prepare();
    ASSERT_TRUE(ready.ok()) << ready.error();
    for (const Case& c : cases) {
        // Read again for each case, so one case's damage does not carry into the next.
        Json stage = ReadStage();
        c.breakIt(stage);
        auto lines = checker.Check(stagecheck::FileStage(Write(stage, c.name)));
        ASSERT_TRUE(lines.ok()) << c.name << ": " << lines.error();
        std::string all;
        for (const std::string& line : lines.value())
            all += line + "\n";
        // The empty text needs its own branch, since a search for "" succeeds in any string and
        // would prove nothing. Here the stage must draw no complaint at all, about the track or
        // anything else.
        if (*c.line == 0) {
            EXPECT_EQ(all.find("track \""), std::string::npos) << c.name << ": " << all;
            EXPECT_EQ(all, "") << c.name;
        } else {
            EXPECT_NE(all.find(std::string(c.name) + ": track \"Winding Track\""),
                      std::string::npos)
                << c.name << ": " << all;
            EXPECT_NE(all.find(c.line), std::string::npos) << c.name << ": " << all;
        }
    }
}

}  // namespace
}  // namespace br
