// The catalogue, the loading of templates, the headless engine and the program's command line.

#include <fmt/format.h>

#include <fstream>
#include <ostream>
#include <sstream>

#include "StageCheck.h"
#include "core/GameModules.h"
#include "level/StageManager.h"
#include "platform/app/Engine.h"
#include "platform/content/Assets.h"
#include "platform/content/Json.h"
#include "platform/content/ObjectLoader.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/util/Log.h"

namespace stagecheck {

namespace {
constexpr const char* kManagerPrefab = "prefabs/StageManager";
constexpr std::string_view kStagesFolder = "Stages/";
}  // namespace

// The stage list comes from the StageManager component on the prefab's root, in pack order, so a
// stage listed in two packs comes out twice. It loads through the asset system, which is why Main
// starts the engine first.
br::Result<std::vector<StageEntry>> CatalogueStages() {
    auto loaded = br::Assets::Get().Load<br::Prefab>(kManagerPrefab);
    if (!loaded) return br::Error{loaded.error()};
    // A prefab without a root ends up as the same null as a root without the component, so one
    // test below covers both. The pointer reaches into the prefab that `loaded` holds, so `loaded`
    // has to outlive the loops.
    const auto* manager =
        loaded.value()->root() ? loaded.value()->root()->GetComponent<br::StageManager>() : nullptr;
    if (!manager)
        return br::Error{fmt::format("assets/{}: no StageManager on the root", kManagerPrefab)};
    std::vector<StageEntry> stages;
    for (const auto& pack : manager->stagesPacks)
        for (const auto& stage : pack.stageData) {
            // Loaded the way the stage manager loads it: by the resource name of its path.
            std::string name = br::StageManager::ResourceName(stage.path);
            // Only the label loses the folder: "Stages/Foo" is shown as "Foo" but still loaded as
            // "Resources/Stages/Foo". A name outside that folder is shown whole.
            std::string label =
                name.starts_with(kStagesFolder) ? name.substr(kStagesFolder.size()) : name;
            stages.push_back({std::move(label), "Resources/" + name, {}});
        }
    return stages;
}

// Leaving the resource empty is what sends LoadStage down its file branch. The label is the bare
// stem, so "a/x.json" and "b/x.json" are both shown as "x".
StageEntry FileStage(const std::filesystem::path& file) {
    return {file.stem().string(), {}, file};
}

br::Result<std::shared_ptr<br::Prefab>> LoadStage(const StageEntry& stage) {
    if (!stage.resource.empty()) return br::Assets::Get().Load<br::Prefab>(stage.resource);
    const std::string name = stage.file.string();
    std::ifstream in(stage.file, std::ios::binary);
    if (!in) return br::Error{name + ": cannot be read"};
    std::stringstream text;
    text << in.rdbuf();
    auto doc = br::ParseJson(text.str(), name);
    if (!doc) return br::Error{doc.error()};
    if (!doc.value().is_object() || !doc.value().contains("prefab"))
        return br::Error{name + ": /: a stage template ({\"prefab\": {...}})"};
    // Its references to modules, enemies and materials resolve in the game's own assets.
    return br::ObjectLoader::BuildPrefab(doc.value(), name);
}

// Modules are installed only on an engine that has booted; a failed boot returns its error and the
// engine is destroyed here.
br::Result<std::unique_ptr<br::Engine>> StartEngine(const std::filesystem::path& assets) {
    br::EngineOptions options;
    options.assetsRoot = assets;
    options.seed = 1234;  // the first wave's draw from a pool is the same every run
    auto engine = std::make_unique<br::Engine>(options);
    if (auto booted = engine->Boot(); !booted) return br::Error{booted.error()};
    br::GameModules::Install(*engine);
    return engine;
}

namespace {

constexpr const char* kUsage = "usage: br_stage_check [--assets DIR] [--verbose] [STAGE.json ...]";

// Without --assets the path stays empty and goes to the engine as it is; an empty file list makes
// Main check the whole catalogue.
struct Arguments {
    std::filesystem::path assets;
    bool verbose = false;
    std::vector<std::filesystem::path> files;
};

// Anything that is not an option counts as a stage file, so `args` must not include the program's
// name. Files are only collected here; Main checks that they exist.
br::Result<Arguments> Parse(const std::vector<std::string>& args) {
    Arguments a;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--assets") {
            if (i + 1 >= args.size()) return br::Error{"--assets needs a folder"};
            // Stepping `i` consumes the folder, so the loop doesn't take it for a stage file. If
            // the option is repeated, the last folder wins.
            a.assets = args[++i];
            if (!std::filesystem::is_directory(a.assets))
                return br::Error{fmt::format("--assets {}: not a folder", a.assets.string())};
        } else if (arg == "--verbose") {
            a.verbose = true;
        } else if (arg.starts_with("-")) {
            return br::Error{fmt::format("unknown option {}", arg)};
        } else {
            a.files.emplace_back(arg);
        }
    }
    return a;
}

}  // namespace

// Returns 0 when every stage passes, 1 when some stage has findings, and 2 for bad arguments, a
// failed setup or a stage that could not be checked. Findings go to `out`; errors, the note and
// the summary go to `err`.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    auto parsed = Parse(args);
    if (!parsed) {
        err << parsed.error() << "\n" << kUsage << "\n";
        return 2;
    }
    const Arguments& a = parsed.value();
    // Set before the engine starts, so the flag already governs what is logged during boot.
    br::Log::SetEchoToStderr(a.verbose);
    br::Log::SetVerbose(a.verbose);
    // Every file is looked up before the engine starts, so a mistyped last name stops the run at
    // once instead of after the other stages.
    for (const auto& file : a.files)
        if (!std::filesystem::is_regular_file(file)) {
            err << file.string() << ": no such file\n";
            return 2;
        }

    auto engine = StartEngine(a.assets);
    if (!engine) {
        err << engine.error() << "\n";
        return 2;
    }
    std::vector<StageEntry> stages;
    if (a.files.empty()) {
        auto catalogue = CatalogueStages();
        if (!catalogue) {
            err << catalogue.error() << "\n";
            return 2;
        }
        stages = std::move(catalogue.value());
    } else {
        for (const auto& file : a.files)
            stages.push_back(FileStage(file));
    }

    int status = 0;
    {
        // The checker refers to the engine, so this block ends its life before Shutdown is called.
        StageChecker checker(*engine.value());
        if (auto ready = checker.Prepare(); !ready) {
            err << ready.error() << "\n";
            return 2;
        }
        int failing = 0;
        for (const StageEntry& stage : stages) {
            auto lines = checker.Check(stage);
            if (!lines) {
                // A stage that cannot be read does not pass either.
                err << lines.error() << "\n";
                status = 2;
                ++failing;
                continue;
            }
            for (const std::string& line : lines.value())
                out << line << "\n";
            // No lines means a pass. A stage counts once however many lines it has.
            if (!lines.value().empty()) ++failing;
        }
        if (checker.buildsStartedByChecker() > 0)
            err << fmt::format(
                "note: {} of {} stages had not started their navigation mesh when checked; the "
                "checker built it\n",
                checker.buildsStartedByChecker(), stages.size());
        // An earlier 2 is kept: with ten stages, one unreadable and two with findings, `failing`
        // is 3, the summary says 7 of 10 pass and the status is 2.
        if (status == 0 && failing > 0) status = 1;
        err << fmt::format("{} of {} stages pass\n", int(stages.size()) - failing, stages.size());
    }
    engine.value()->Shutdown();
    return status;
}

}  // namespace stagecheck
