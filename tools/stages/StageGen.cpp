// br_stage_gen: writes the stage catalogue into the assets folder.
//
//   br_stage_gen ASSETS          build, check, then write what changed
//   br_stage_gen --check ASSETS  fail when the committed files differ from a fresh build
//   br_stage_gen --self-test     break copies of the catalogue; the checks must say where
//
// Nothing is written unless every check passes, so a broken build never leaves half a
// catalogue behind; a failed check exits with 2, like any other content that breaks its rules,
// and a file that cannot be written with 1. Every run from the same source writes the same
// bytes.
//
// A stage with a generated track is written unlaid: br_track_lay lays it in the file. A file
// whose only difference is what the lay step laid is current and left as it is.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "Catalogue.h"

namespace fs = std::filesystem;

namespace stagegen {
int SelfTest();
}

namespace {

using stagegen::File;

std::vector<File> Build() {
    std::vector<File> all;
    auto append = [&](std::vector<File> part) {
        for (File& f : part)
            all.push_back(std::move(f));
    };
    append(stagegen::Materials());
    append(stagegen::EnemyTemplates());
    append(stagegen::Modules());
    append(stagegen::TrapPrefabs());
    append(stagegen::PropPrefabs());
    append(stagegen::TrackPrefabs());
    append(stagegen::Stages());
    all.push_back(stagegen::StageManagerPrefab());
    return all;
}

bool ReadText(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Through a file beside the target, renamed over it, so an interrupted run leaves either the
// old file or the new one.
bool WriteText(const fs::path& file, const std::string& text, std::string& error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot create " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    fs::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        error = "cannot replace " + file.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

// Stage files in the packs' folders that this build does not write (a pack that shrank).
std::vector<fs::path> StaleStages(const fs::path& assets, const std::vector<File>& files) {
    std::set<fs::path> written;
    for (const File& f : files)
        written.insert(assets / f.path);
    std::vector<fs::path> stale;
    for (const auto& pack : stagegen::Packs()) {
        const fs::path dir = assets / "Resources/Stages" / pack.folder;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("Stage ") && name.ends_with(".json") &&
                !written.contains(entry.path()))
                stale.push_back(entry.path());
        }
    }
    return stale;
}

// A committed file is current when it is what this build writes, once the tracks the lay step
// laid in it are taken out again.
bool Current(const std::string& committed, const std::string& fresh) {
    if (committed == fresh) return true;
    const auto doc = stagegen::Json::parse(committed, nullptr, false);
    return !doc.is_discarded() && stagegen::Print(stagegen::WithoutLaidTracks(doc)) == fresh;
}

bool Checked(const std::vector<File>& files) {
    const auto errors = stagegen::Check(files);
    for (const auto& e : errors)
        std::fprintf(stderr, "br_stage_gen: %s\n", e.c_str());
    return errors.empty();
}

int Write(const fs::path& assets) {
    const auto files = Build();
    if (!Checked(files)) return 2;
    int written = 0, unchanged = 0, unlaid = 0;
    for (const File& f : files) {
        const fs::path target = assets / f.path;
        const std::string text = stagegen::Print(f.doc);
        std::string old;
        if (ReadText(target, old) && Current(old, text)) {
            ++unchanged;
            continue;
        }
        if (text.find("\"DynamicTrack\"") != std::string::npos) ++unlaid;
        std::string error;
        if (!WriteText(target, text, error)) {
            std::fprintf(stderr, "br_stage_gen: %s\n", error.c_str());
            return 1;
        }
        ++written;
    }
    for (const fs::path& p : StaleStages(assets, files)) {
        std::error_code ec;
        fs::remove(p, ec);
        std::printf("removed %s, no longer in its pack\n", p.c_str());
    }
    std::printf("br_stage_gen: %zu files in %s: %d written, %d unchanged\n", files.size(),
                assets.c_str(), written, unchanged);
    if (unlaid)
        std::printf("br_stage_gen: %d stages with a track to lay: run br_track_lay %s\n", unlaid,
                    assets.c_str());
    return 0;
}

int Compare(const fs::path& assets) {
    const auto files = Build();
    if (!Checked(files)) return 2;
    int differ = 0;
    for (const File& f : files) {
        std::string old;
        if (!ReadText(assets / f.path, old)) {
            std::fprintf(stderr, "br_stage_gen: %s is missing\n", f.path.c_str());
            ++differ;
        } else if (!Current(old, stagegen::Print(f.doc))) {
            std::fprintf(stderr, "br_stage_gen: %s differs from a fresh build\n", f.path.c_str());
            ++differ;
        }
    }
    for (const fs::path& p : StaleStages(assets, files)) {
        std::fprintf(stderr, "br_stage_gen: %s is in no pack\n", p.c_str());
        ++differ;
    }
    if (differ) {
        std::fprintf(stderr, "br_stage_gen: run the `stages` target to regenerate %s\n",
                     assets.c_str());
        return 1;
    }
    std::printf("br_stage_gen: all %zu files in %s are current\n", files.size(), assets.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string first = argc > 1 ? argv[1] : "";
    if (argc == 2 && first == "--self-test") return stagegen::SelfTest();
    if (argc == 3 && first == "--check") return Compare(argv[2]);
    if (argc == 2 && !first.starts_with("--")) return Write(argv[1]);
    std::fprintf(stderr,
                 "usage: br_stage_gen ASSETS | br_stage_gen --check ASSETS | br_stage_gen "
                 "--self-test\n");
    return 2;
}
