#pragma once
// How many times this process has asked the disk to make saved bytes durable: each fsync of the data
// folder's atomic writes (the file and its folder) and each sync SQLite makes of a database or its log.
// Syncs are the slow part of saving, so the benches count them per start-up and per race end.
// Main thread only, like the stores that count.

namespace engine {

/// Syncs asked for since the process started.
long StorageSyncCount();
/// Called by the storage layer once per sync it asks for.
void CountStorageSync();

}  // namespace engine
