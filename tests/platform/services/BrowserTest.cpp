/*
 * Checks which addresses the browser launcher accepts and what it hands to xdg-open. The fixture
 * puts a recording script first on PATH and installs a deployment with three addresses; a test
 * then opens an address, waits for the launches and reads the script's record, or finds that there
 * is none.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/services/Browser.h"
#include "platform/services/DeploymentConfig.h"
#include "platform/util/Log.h"

namespace br {
namespace {

// An address with everything a shell would act on: it must arrive as one plain argument.
constexpr const char* kPrivacy = "https://blob.example/privacy?lang=en&from=$HOME;echo #x";

// A fake xdg-open, first on PATH, that writes the number of its arguments and each of them.
class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("br-browser-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        record_ = dir_ / "argv.txt";
        const auto fake = dir_ / "xdg-open";
        // The script writes "$#" first and then one line per argument, so a single argument gives
        // two lines. Its output replaces the file, which therefore holds the latest launch only.
        std::ofstream(fake) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' "
                               "\"$a\"; done; } > '"
                            << record_.string() << "'\n";
        chmod(fake.c_str(), 0755);
        // Copied into a string because the pointer from getenv may stop being valid once setenv
        // changes PATH.
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);

        DeploymentConfig config;
        config.web = {kPrivacy, "https://blob.example/terms", "https://store.example/blob"};
        DeploymentConfig::SetCurrent(config);
        token_ = Log::AddListener([this](std::string_view l) { lines.emplace_back(l); });
    }
    void TearDown() override {
        Log::RemoveListener(token_);
        DeploymentConfig::SetCurrent(std::nullopt);
        setenv("PATH", oldPath_.c_str(), 1);
        std::filesystem::remove_all(dir_);
    }
    std::vector<std::string> Recorded() const {
        std::ifstream in(record_);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }

    std::filesystem::path record_;
    std::vector<std::string> lines;

private:
    std::filesystem::path dir_;
    std::string oldPath_;
    int token_ = 0;
};

TEST_F(BrowserTest, OpensADeploymentAddressAsTheOneArgumentOfXdgOpen) {
    auto opened = Browser::OpenURL(kPrivacy);
    ASSERT_TRUE(opened.ok()) << opened.error();
    // The script runs in a process of its own, so its record can be read only after the launch has
    // finished.
    Browser::WaitForLaunches();
    // A shell would have cut the address at & and ; and expanded $HOME; the count of 1 and the
    // unchanged text show that none did.
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"1", kPrivacy}));
}

TEST_F(BrowserTest, RefusesAnythingButTheDeploymentsHttpsAddresses) {
    // Two entries begin with the allowed terms address and go on after it, so matching by prefix
    // would let them through.
    const char* refused[] = {
        "http://blob.example/privacy",
        "https://evil.example/",
        "file:///etc/passwd",
        "https://blob.example/terms/../../evil",
        "https://blob.example/terms\n--help",
        "",
    };
    for (const char* url : refused) {
        lines.clear();
        EXPECT_FALSE(Browser::OpenURL(url).ok()) << url;
        ASSERT_EQ(lines.size(), 1u) << url;
        // rfind with position 0 tests the start of the line only.
        EXPECT_EQ(lines[0].rfind("browser: refused", 0), 0u) << lines[0];
        EXPECT_EQ(lines[0].find('\n'), std::string::npos) << "one line, even for " << url;
    }
    DeploymentConfig::SetCurrent(std::nullopt);
    // SetUp's deployment lists this address, so the refusal comes from the configuration being
    // gone.
    EXPECT_FALSE(Browser::OpenURL("https://blob.example/terms").ok()) << "no deployment loaded";
    // Without the wait, a launch started by mistake might not have written its record yet and the
    // check would pass.
    Browser::WaitForLaunches();
    EXPECT_FALSE(std::filesystem::exists(record_)) << "xdg-open never ran";
}

}  // namespace
}  // namespace br
