/*
 * Checks that a program started by the desktop URL opener does not inherit the ad settings held in
 * this process's environment. A small shell script stands in for the opener and dumps the
 * environment it receives, which the test then searches.
 */
#include "app/DeviceServices.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/ads/AdDeploymentSettings.h"
#include "tests/support/platform/PlatformTest.h"
#include "tests/support/platform/TempDirectory.h"

namespace silkline::testing {
namespace {

class DeviceServicesTest : public PlatformTest {
protected:
    TempDirectory dir;
};

TEST_F(DeviceServicesTest, TheDesktopOpenerIsNotToldTheAdNetworksValues) {
    const char* variables[] = {
        AdDeploymentSettings::kSdkKeyVariable, AdDeploymentSettings::kBannerIdVariable,
        AdDeploymentSettings::kInterstitialIdVariable, AdDeploymentSettings::kRewardedIdVariable};
    for (const char* name : variables)
        setenv(name, "deployment-secret", 1);
    const std::filesystem::path script = dir.Path() / "opener";
    // The temporary stream closes at the end of this statement, so the script is complete and no
    // longer open for writing when it is executed.
    std::ofstream(script) << "#!/bin/sh\nenv > \"$(dirname \"$0\")/env\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);

    auto opener = MakeDesktopUrlOpener(script.string());
    ASSERT_TRUE(opener->Open("https://example.com/store"));
    opener->WaitForChildren();
    for (const char* name : variables)
        unsetenv(name);
    std::ifstream file(dir.Path() / "env");
    std::stringstream text;
    text << file.rdbuf();
    // Without this check, a script that never ran would leave empty text and the next expectation
    // would pass for nothing.
    ASSERT_NE(text.str().find("PATH="), std::string::npos) << "the opener ran";
    EXPECT_EQ(text.str().find("deployment-secret"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace silkline::testing
