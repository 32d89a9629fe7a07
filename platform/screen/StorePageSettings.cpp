/*
 * Reads the store page address through a DeploymentFile and keeps the settings as a service of a
 * runtime. Load starts with an empty address, and its callback stores only values that pass
 * UrlOpener's web address check. LoadFromSystem merely supplies the process environment and the
 * default path. Loading does not install anything: Current and Of see the loaded settings only
 * after Install.
 */
#include "platform/screen/StorePageSettings.h"

#include <memory>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/deployment/DeploymentFile.h"
#include "platform/screen/UrlOpener.h"

namespace silkline {

namespace fs = std::filesystem;

namespace {

const DeploymentFile& File() {
    // Built at the first call and shared by later ones; it pairs the name in the file with its
    // environment variable.
    static const DeploymentFile file("Store page", {{StorePageSettings::kAndroidUrlName,
                                                     StorePageSettings::kAndroidUrlVariable}});
    return file;
}

}  // namespace

fs::path StorePageSettings::DefaultFile(const EnvironmentLookup& environment) {
    return DeploymentFile::DefaultPath(environment, kFileName);
}

StorePageSettings StorePageSettings::Load(const EnvironmentLookup& environment,
                                          const fs::path& file) {
    StorePageSettings settings;
    File().Load(environment, file,
                [&settings](size_t, std::string value, const std::string& source) {
                    // Returns before the assignment, so a refused value leaves androidUrl as it
                    // was, empty or already set.
                    if (!UrlOpener::IsWebAddress(value)) {
                        // The value is not repeated: it may be anything, including a line break.
                        Log::Warning("Store page: " + source +
                                     " is not an http or https address; it is ignored");
                        return;
                    }
                    settings.androidUrl = std::move(value);
                });
    return settings;
}

StorePageSettings StorePageSettings::LoadFromSystem() {
    const EnvironmentLookup& environment = DeploymentFile::ProcessEnvironment();
    return Load(environment, DefaultFile(environment));
}

const StorePageSettings& StorePageSettings::Current() {
    return Of(Runtime::Current());
}

const StorePageSettings& StorePageSettings::Of(Runtime& runtime) {
    return runtime.Service<StorePageSettings>();
}

void StorePageSettings::Install(Runtime& runtime, StorePageSettings settings) {
    runtime.SetService(std::make_unique<StorePageSettings>(std::move(settings)));
}

}  // namespace silkline
