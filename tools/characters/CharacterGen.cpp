// br_character_gen: writes the characters, weapons, booster guns, trap props, breakable props,
// armour, the characters' animator controllers and the shop's skins with their templates, items
// and icons.
//
//   br_character_gen ASSETS          build everything, write the files that changed
//   br_character_gen --check ASSETS  fail when a committed file differs from a fresh build
//
// Every run from the same source writes the same bytes, so the committed models only change
// when this program does. A stale or missing file under --check exits with 2, like other
// content that breaks its rules; a file that cannot be written exits with 1.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "Characters.h"
#include "Skins.h"

namespace fs = std::filesystem;
using chargen::OutFile;

namespace {

std::vector<OutFile> Build() {
    std::vector<OutFile> all;
    for (auto* part :
         {chargen::HandsModels, chargen::WeaponModels, chargen::BoosterModels, chargen::BlobModels,
          chargen::HostageModels, chargen::TrapModels, chargen::PropModels, chargen::ArmorModels,
          chargen::GiftModels, chargen::Controllers, chargen::SkinContent})
        for (OutFile& f : part())
            all.push_back(std::move(f));
    return all;
}

bool Read(const fs::path& file, std::vector<unsigned char>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Through a file beside the target, renamed over it, so an interrupted run leaves either the
// old file or the new one.
bool Write(const fs::path& file, const std::vector<unsigned char>& bytes, std::string& error) {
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
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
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

int WriteAll(const fs::path& assets) {
    const auto files = Build();
    int written = 0, unchanged = 0;
    for (const OutFile& f : files) {
        std::vector<unsigned char> old;
        if (Read(assets / f.path, old) && old == f.bytes) {
            ++unchanged;
            continue;
        }
        std::string error;
        if (!Write(assets / f.path, f.bytes, error)) {
            std::fprintf(stderr, "br_character_gen: %s\n", error.c_str());
            return 1;
        }
        ++written;
    }
    std::printf("br_character_gen: %d files written, %d unchanged\n", written, unchanged);
    return 0;
}

int Check(const fs::path& assets) {
    int stale = 0;
    for (const OutFile& f : Build()) {
        std::vector<unsigned char> old;
        if (!Read(assets / f.path, old)) {
            std::fprintf(stderr, "br_character_gen: %s is missing\n", (assets / f.path).c_str());
            ++stale;
        } else if (old != f.bytes) {
            std::fprintf(stderr, "br_character_gen: %s is stale\n", (assets / f.path).c_str());
            ++stale;
        }
    }
    if (stale)
        std::fprintf(stderr, "br_character_gen: %d files differ; run the `characters` target\n",
                     stale);
    return stale ? 2 : 0;
}

int Usage() {
    std::fprintf(stderr, "usage: br_character_gen [--check] ASSETS\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 2 && std::string_view(argv[1]) != "--check" && argv[1][0] != '-')
            return WriteAll(argv[1]);
        if (argc == 3 && std::string_view(argv[1]) == "--check") return Check(argv[2]);
        return Usage();
    } catch (const std::exception& e) {
        // A model that cannot be built is a fault of this program, never of the assets.
        std::fprintf(stderr, "br_character_gen: %s\n", e.what());
        return 1;
    }
}
