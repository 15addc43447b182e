/*
 * Keeps one unlocked count for the whole process, raised by one per call.
 */
#include "storage/SyncCount.h"

namespace engine {

namespace {
long syncs = 0;
}  // namespace

long StorageSyncCount() {
    return syncs;
}

void CountStorageSync() {
    ++syncs;
}

}  // namespace engine
