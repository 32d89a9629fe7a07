/*
 * Reads the stored run count, raises it by one, saves it and reports it.
 */
#include "scenes/demo/RunCounter.h"

#include <limits>

#include "platform/store/SettingsStore.h"

namespace silkline {

void RunCounter::OnStarted() {
    SettingsStore& store = SettingsStore::Current();
    int32_t previous = store.GetInt(kKey, 0);
    // A first run finds no key and goes from 0 to 1; at the largest int32_t the count stays, as
    // adding would overflow.
    runs_ = previous < std::numeric_limits<int32_t>::max() ? previous + 1 : previous;
    store.SetInt(kKey, runs_);
    store.Save();
    if (report) report("This is run number " + std::to_string(runs_));
}

}  // namespace silkline
