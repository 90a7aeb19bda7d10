// The reset of the game's process-wide statics misses none: every `static inline` field of the
// game has its line in ResetGameStatics, and no mutable function-local or file-scope static
// hides where the reset cannot reach it. A static the reset forgets would carry one test's
// game into the next.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace br {
namespace {

const std::filesystem::path kSources =
    std::filesystem::path(BR_TEST_FIXTURES).parent_path().parent_path() / "src";

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game's own folders: everything under src/ but the engine layer, the program's entry and
// the built-in player (whose one static, like the engine layer's, clears itself).
std::vector<std::filesystem::path> GameSources(const std::string& extension) {
    std::vector<std::filesystem::path> files;
    for (const auto& folder : std::filesystem::directory_iterator(kSources)) {
        const std::string name = folder.path().filename().string();
        if (!folder.is_directory() || name == "platform" || name == "app" || name == "autoplay")
            continue;
        for (const auto& file : std::filesystem::recursive_directory_iterator(folder.path()))
            if (file.path().extension() == extension) files.push_back(file.path());
    }
    return files;
}

// The statements of a file that begin with `static`, comments removed, joined across lines.
std::vector<std::string> StaticStatements(const std::filesystem::path& file) {
    std::vector<std::string> statements;
    std::istringstream lines(Read(file));
    std::string line, pending;
    while (std::getline(lines, line)) {
        line = line.substr(0, line.find("//"));
        static const std::regex kStatic(R"(^\s*static\s)");
        if (pending.empty() && !std::regex_search(line, kStatic)) continue;
        pending += line + " ";
        if (line.find(';') == std::string::npos && line.find('{') == std::string::npos) continue;
        statements.push_back(pending);
        pending.clear();
    }
    return statements;
}

// The declared part of a statement (before its initialiser or body), trimmed; empty for a
// function, a constant or a type.
std::string VariablePart(const std::string& statement) {
    if (std::regex_search(statement, std::regex(R"(^\s*static\s+(inline\s+)?(const|constexpr)\b)")))
        return "";
    // Template arguments go first, so that `std::function<void()> onHide` stays a variable.
    std::string declared;
    int depth = 0;
    for (const char c : statement.substr(0, statement.find_first_of("={;"))) {
        depth += (c == '<') - (c == '>');
        if (depth == 0 && c != '>') declared += c;
    }
    declared.erase(declared.find_last_not_of(" \t") + 1);
    if (declared.find('(') != std::string::npos) return "";
    return declared;
}

TEST(GameStatics, EveryStaticFieldOfTheGameIsReset) {
    const std::string reset = Read(kSources / "core" / "GameStatics.cpp");
    ASSERT_FALSE(reset.empty()) << "src/core/GameStatics.cpp";
    const std::vector<std::filesystem::path> headers = GameSources(".h");
    ASSERT_FALSE(headers.empty()) << kSources;
    int fields = 0;
    for (const auto& header : headers) {
        const std::string owner = header.stem().string();
        for (const std::string& statement : StaticStatements(header)) {
            const std::string declared = VariablePart(statement);
            std::smatch name;
            if (declared.empty() || !std::regex_search(declared, name, std::regex(R"((\w+)\s*$)")))
                continue;
            ++fields;
            // A line that names the class and the field: `User::gameLoaded = false;`, or for a
            // private one the public call that resets it with the field in its comment.
            const std::regex line("\\b" + owner + "::.*\\b" + name[1].str() + "\\b");
            EXPECT_TRUE(std::regex_search(reset, line))
                << owner << "::" << name[1] << " (" << header.filename().string()
                << ") has no line in ResetGameStatics";
        }
    }
    EXPECT_GT(fields, 20) << "the scan found the game's statics";
}

TEST(GameStatics, NoMutableStaticHidesInsideTheGamesFunctions) {
    for (const auto& source : GameSources(".cpp"))
        for (const std::string& statement : StaticStatements(source))
            EXPECT_TRUE(VariablePart(statement).empty())
                << source.lexically_relative(kSources).string() << ": \"" << statement
                << "\": give it a named static field and a line in ResetGameStatics";
}

}  // namespace
}  // namespace br
