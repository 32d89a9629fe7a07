/*
 * Lists the live entries, which register and unregister themselves, for ResetAll.
 */
#include "platform/core/Static.h"

#include <algorithm>
#include <vector>

namespace silkline {

namespace {

std::vector<StaticState::Entry*>& Entries() {
    // Built on first call, so static entries can register whatever their initialisation order.
    static std::vector<StaticState::Entry*> entries;
    return entries;
}

}  // namespace

StaticState::Entry::Entry() {
    Entries().push_back(this);
}

StaticState::Entry::~Entry() {
    std::erase(Entries(), this);
}

void StaticState::ResetAll() {
    for (Entry* entry : Entries())
        entry->ResetToInitial();
}

}  // namespace silkline
