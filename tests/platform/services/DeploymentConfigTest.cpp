/*
 * Checks that a deployment file and the environment combine into one configuration, that bad input
 * is refused with its location, and that keys and ad unit ids stay out of anything printed. File
 * builds a valid JSON text and Env a fake environment, so Parse can be tested without touching the
 * disk or the real variables. The refusal cases each spoil that valid text, or replace it, and
 * compare parts of the error message. Two tests load the default file instead, and the last one
 * runs the game program itself and searches its output.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/services/DeploymentConfig.h"

namespace br {
namespace {

// 86 letters, digits, "-" and "_", as the SDK's keys are.
const std::string kKey =
    "k3y-0f-the-ad-sdk_" + std::string(32, 'Q') + "abcdefghijklmnopqrstuvwxyz0123456789";
// Also 86 characters (43 + 43), so it is a valid override, and different enough from kKey to tell
// which one was taken.
const std::string kOtherKey = std::string(43, 'E') + std::string(43, 'n');

std::string File(const std::string& sdkKey = kKey) {
    // interstitial, rewarded, banner: 16 lower-case hexadecimal characters each.
    return R"({
  "web": {"privacyPolicy": "https://blob.example/privacy",
          "termsOfUse": "https://blob.example/terms",
          "store": "https://store.example/app/blob-rescue"},
  "ads": {"sdkKey": ")" +
           sdkKey + R"(", "interstitial": "0123456789abcdef", "rewarded": "fedcba9876543210",
          "banner": "00112233445566aa"}
})";
}

// The map is captured by copy, so the returned function may outlive the argument. A name not in
// the map gives nullopt, which is how a variable that isn't set is told from one with a value.
DeploymentConfig::Environment Env(std::map<std::string, std::string> values) {
    return [values](const std::string& name) -> std::optional<std::string> {
        auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

TEST(DeploymentConfig, TheFileIsReadAndTheEnvironmentOverridesIt) {
    // The empty environment keeps variables of the machine running the test from changing the
    // result.
    auto plain = DeploymentConfig::Parse(File(), "deployment.json", Env({}));
    ASSERT_TRUE(plain.ok()) << plain.error();
    EXPECT_EQ(plain->web.privacyPolicy, "https://blob.example/privacy");
    EXPECT_EQ(plain->ads.rewarded, "fedcba9876543210");
    EXPECT_EQ(plain->ads.policy, "fill") << "the ad policy may be left out";
    EXPECT_EQ(plain->ads.adPolicy.fillRate, 1);
    EXPECT_EQ(plain->ads.sdkKey.reveal(), kKey);
    EXPECT_EQ(
        plain->webAddresses(),
        (std::vector<std::string>{"https://blob.example/privacy", "https://blob.example/terms",
                                  "https://store.example/app/blob-rescue"}));

    // One variable from the web section and three from the ads section are set; the banner is left
    // out on purpose, to show that overriding is per setting and not per section.
    auto overridden =
        DeploymentConfig::Parse(File(), "deployment.json",
                                Env({{"BLOB_RESCUE_WEB_STORE", "https://other.example/store"},
                                     {"BLOB_RESCUE_ADS_SDK_KEY", kOtherKey},
                                     {"BLOB_RESCUE_ADS_REWARDED", "aaaabbbbccccdddd"},
                                     {"BLOB_RESCUE_ADS_POLICY", "gdpr,delay=0.5"}}));
    ASSERT_TRUE(overridden.ok()) << overridden.error();
    EXPECT_EQ(overridden->web.store, "https://other.example/store");
    EXPECT_EQ(overridden->ads.sdkKey.reveal(), kOtherKey);
    EXPECT_EQ(overridden->ads.rewarded, "aaaabbbbccccdddd");
    EXPECT_EQ(overridden->ads.banner, "00112233445566aa")
        << "what the environment leaves alone stays";
    // The policy string is parsed into fields: "gdpr" turns consentApplies on and "delay=0.5" sets
    // loadDelay. 0.5 is exact in binary, so comparing with EXPECT_EQ is sound.
    EXPECT_TRUE(overridden->ads.adPolicy.consentApplies);
    EXPECT_EQ(overridden->ads.adPolicy.loadDelay, 0.5f);
}

TEST(DeploymentConfig, TheShippedFileLoadsWithTheProcessEnvironment) {
    // The variable belongs to the whole process, so it is unset straight after Load and before the
    // first ASSERT, which could otherwise return and leave it set for later tests.
    setenv("BLOB_RESCUE_ADS_BANNER", "0000ffff0000ffff", 1);
    auto config = DeploymentConfig::Load(DeploymentConfig::DefaultFile());
    unsetenv("BLOB_RESCUE_ADS_BANNER");
    ASSERT_TRUE(config.ok()) << config.error();
    EXPECT_EQ(config->ads.banner, "0000ffff0000ffff");
    EXPECT_EQ(config->ads.policy, "fill");
    for (const auto& address : config->webAddresses())
        EXPECT_EQ(address.rfind("https://", 0), 0u) << address;
}

TEST(DeploymentConfig, BadFilesAndVariablesNameWhereTheyWentWrong) {
    // `where` must be the very start of the error: the file name and JSON path, or the variable's
    // name when the environment is to blame. `expected` may stand anywhere after it.
    struct Case {
        std::string text;
        std::map<std::string, std::string> env;
        const char* where;
        const char* expected;
    };
    // Text that isn't found makes replace throw std::out_of_range, so a case that no longer
    // matches File() fails instead of testing an unspoiled file.
    auto without = [](std::string text, const std::string& cut) {
        return text.replace(text.find(cut), cut.size(), "");
    };
    // Replaces the first match only. Searching for a value with its quotes lets a case change the
    // JSON type as well, as when "0123456789abcdef" becomes the number 12.
    auto with = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    // Each case breaks one rule and leaves the rest valid. The missing store is cut together with
    // the comma before it, so the text is still JSON and the error is about the setting. The key
    // lengths are chosen around 86: kKey.substr(1) has 85 characters, adding "+" restores 86 but
    // with a character outside the alphabet, and kOtherKey + "x" has 87. Likewise
    // "fedcba987654321" is one digit short of 16, and "0123456789ABCDEF" has the right length but
    // the wrong case.
    const Case cases[] = {
        {with(File(), "https://blob.example/terms", "http://blob.example/terms"),
         {},
         "deployment.json: /web/termsOfUse: ",
         "an https:// address"},
        {with(File(), "https://blob.example/terms", "https://user@evil.example/"),
         {},
         "deployment.json: /web/termsOfUse: ",
         "an https:// address"},
        {without(File(), R"(,
          "store": "https://store.example/app/blob-rescue")"),
         {},
         "deployment.json: /web/store: ",
         "BLOB_RESCUE_WEB_STORE"},
        {with(File(), "\"termsOfUse\"", "\"termsOfUze\""),
         {},
         "deployment.json: /web/termsOfUze: ",
         "a setting of the web section"},
        {with(File(), "\"ads\"", "\"adverts\""), {}, "deployment.json: /adverts: ", "web or ads"},
        {with(File(), "\"0123456789abcdef\"", "12"),
         {},
         "deployment.json: /ads/interstitial: ",
         "16 lower-case hexadecimal characters"},
        {"[1, 2]", {}, "deployment.json: /: ", "an object"},
        {"[1E1111111111]", {}, "deployment.json: /: ", "a number out of range"},
        {File(),
         {{"BLOB_RESCUE_WEB_PRIVACY_POLICY", "javascript:alert(1)"}},
         "BLOB_RESCUE_WEB_PRIVACY_POLICY (environment",
         "an https:// address"},
        {File(),
         {{"BLOB_RESCUE_ADS_SDK_KEY", "a key\nwith a line break"}},
         "BLOB_RESCUE_ADS_SDK_KEY (environment",
         "a key of 86 letters"},
        {with(File(), "\"0123456789abcdef\"", "\"0123456789ABCDEF\""),
         {},
         "deployment.json: /ads/interstitial: ",
         "16 lower-case hexadecimal characters"},
        {with(File(), "\"fedcba9876543210\"", "\"fedcba987654321\""),
         {},
         "deployment.json: /ads/rewarded: ",
         "16 lower-case hexadecimal characters"},
        {File(),
         {{"BLOB_RESCUE_ADS_BANNER", "banner-from-env!"}},
         "BLOB_RESCUE_ADS_BANNER (environment",
         "16 lower-case hexadecimal characters"},
        {File(kKey.substr(1)), {}, "deployment.json: /ads/sdkKey: ", "a key of 86 letters"},
        {File(kKey.substr(1) + "+"), {}, "deployment.json: /ads/sdkKey: ", "a key of 86"},
        {File(),
         {{"BLOB_RESCUE_ADS_SDK_KEY", kOtherKey + "x"}},
         "BLOB_RESCUE_ADS_SDK_KEY (environment",
         "a key of 86 letters"},
        {with(File(), "\"00112233445566aa\"", "\"00112233445566aa\", \"policy\": \"fil\""),
         {},
         "deployment.json: /ads/policy: ",
         "ad policy \"fil\": unknown name"},
        {with(File(), "\"00112233445566aa\"", "\"00112233445566aa\", \"policy\": 3"),
         {},
         "deployment.json: /ads/policy: ",
         "an ad policy"},
    };
    for (const auto& c : cases) {
        auto config = DeploymentConfig::Parse(c.text, "deployment.json", Env(c.env));
        ASSERT_FALSE(config.ok()) << c.where;
        EXPECT_EQ(config.error().rfind(c.where, 0), 0u) << config.error();
        EXPECT_NE(config.error().find(c.expected), std::string::npos) << config.error();
        // An error stays on one line even when the refused value has a line break in it, as one of
        // the key cases does.
        EXPECT_EQ(config.error().find('\n'), std::string::npos) << config.error();
        // An error names the variable but not what it held. The list below searches for kKey
        // without its first character, which finds the shortened key and the whole one alike.
        for (const auto& [name, value] : c.env)
            EXPECT_EQ(config.error().find(value), std::string::npos) << "the value is not shown";
        // Neither an id nor a key is quoted, whichever one is refused.
        for (const std::string& secret : {kKey.substr(1), std::string("0123456789ABCDEF"),
                                          std::string("fedcba987654321"), kOtherKey})
            EXPECT_EQ(config.error().find(secret), std::string::npos) << config.error();
    }
    // A file that can't be read comes back as an error result with its path, not as an exception
    // or an empty configuration.
    auto missing = DeploymentConfig::Load("/nonexistent/deployment.json", Env({}));
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("/nonexistent/deployment.json"), std::string::npos);
}

TEST(DeploymentConfig, NeitherTheKeyNorAnAdUnitIsPrinted) {
    auto config = DeploymentConfig::Parse(File(), "deployment.json", Env({}));
    ASSERT_TRUE(config.ok()) << config.error();
    const std::string described = config->Describe();
    EXPECT_EQ(described.find(kKey), std::string::npos) << described;
    // The key is still listed, so a reader can tell that it is set without seeing it.
    EXPECT_NE(described.find("/ads/sdkKey = (set, hidden)"), std::string::npos) << described;
    for (const char* unit : {"0123456789abcdef", "fedcba9876543210", "00112233445566aa"})
        EXPECT_EQ(described.find(unit), std::string::npos) << described;
    EXPECT_NE(described.find("/ads/banner = (set, hidden)"), std::string::npos) << described;
    EXPECT_NE(described.find("/web/store = https://store.example/app/blob-rescue"),
              std::string::npos);
    // Formatting the key object directly hides it too; the text comes out only through reveal().
    EXPECT_EQ(fmt::format("{}", config->ads.sdkKey), "(set, hidden)");

    // A syntax error right beside the key does not quote the text around it.
    std::string broken = File();
    // The position is one past the key's closing quote, so the stray word stands between the
    // string and the comma. The parser stops right after reading the key, where an error quoting
    // its last token would give the key away.
    broken.insert(broken.find(kKey) + std::string(kKey).size() + 1, " oops");
    auto refused = DeploymentConfig::Parse(broken, "deployment.json", Env({}));
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("line 5"), std::string::npos) << refused.error();
    EXPECT_EQ(refused.error().find(kKey), std::string::npos) << refused.error();

    // Parsing can succeed without a usable key: such a configuration is described as not set,
    // while a key of the wrong length is refused.
    auto keyless = DeploymentConfig::Parse(File(""), "deployment.json", Env({}));
    ASSERT_TRUE(keyless.ok()) << keyless.error();
    EXPECT_NE(keyless->Describe().find("/ads/sdkKey = (not set)"), std::string::npos);
}

// What a player sees of a verbose start, on the terminal and in the log file: the deployment
// is described, and not one of the ad units the program runs with.
TEST(DeploymentConfig, AVerboseRunShowsNoAdUnit) {
    // Loaded here only to learn which ids to search for in the program's output.
    auto config = DeploymentConfig::Load(DeploymentConfig::DefaultFile());
    ASSERT_TRUE(config.ok()) << config.error();
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("br-verbose-run-" + std::to_string(getpid()));
    std::filesystem::remove_all(dataDir);

    // popen gives back standard output only, so 2>&1 adds the error stream; otherwise a leak there
    // would go unseen. The data directory is the test's own, so the log read below comes from this
    // run.
    const std::string command = std::string("'") + BR_GAME_PROGRAM +
                                "' --headless --verbose --seconds 1 --data-dir '" +
                                dataDir.string() + "' 2>&1";
    std::string output;
    FILE* run = popen(command.c_str(), "r");
    ASSERT_NE(run, nullptr) << command;
    char buffer[4096];
    // Reads until the program closes its end. Closing the pipe earlier could kill the program on
    // its next write and lose the rest of the output.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, run)) > 0;)
        output.append(buffer, n);
    // pclose waits for the program and returns its wait status, and 0 means a normal exit with
    // code 0. The log is opened after this, when nothing more is being written to it.
    EXPECT_EQ(pclose(run), 0) << output;
    std::ifstream logFile(dataDir / "blob-rescue.log");
    std::ostringstream logged;
    logged << logFile.rdbuf();
    std::filesystem::remove_all(dataDir);

    // Proves that the verbose description was printed at all; without it, the searches below would
    // pass on a run that said nothing.
    EXPECT_NE(output.find("/ads/interstitial = (set, hidden)"), std::string::npos) << output;
    for (const std::string& unit :
         {config->ads.interstitial, config->ads.rewarded, config->ads.banner}) {
        EXPECT_EQ(output.find(unit), std::string::npos) << output;
        EXPECT_EQ(logged.str().find(unit), std::string::npos) << logged.str();
    }
}

}  // namespace
}  // namespace br
