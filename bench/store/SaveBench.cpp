// What one save costs the frame: a free store (a committed transaction with
// the history entry and the copy beside the store, synced to disk) and a store
// whose write lock another connection holds (the save gives up at once).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "persistence/SaveWriter.h"
#include "platform/scene/Log.h"
#include "platform/store/DataDir.h"
#include "platform/store/StoreOpener.h"

namespace hg {
namespace {

namespace fs = std::filesystem;

// A throwaway data folder for one benchmark.
struct Folder {
  fs::path path = fs::temp_directory_path() / ("hg_bench_store_" + std::to_string(getpid()));
  Folder() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
};

std::string SaveText(int day) {
  return R"({"HouseDatas":[{"Id":"MainHouse","Level":3,"WasBuilt":true}],"Money":)" + std::to_string(day * 7) +
         R"(,"Wood":40,"CurrentDay":)" + std::to_string(day) + R"(,"FirstStart":false})";
}

void BM_SaveToAFreeStore(benchmark::State& state) {
  Folder folder;
  PrefStore store = StoreOpener::Open(folder.path).Value();
  SaveWriter writer("PlayerData");
  int day = 0;
  for (auto _ : state) {
    ++day;
    if (!writer.Write(store, SaveText(day), day, SaveWriter::kFrameWaitMs)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveToAFreeStore)->Unit(benchmark::kMillisecond);

void BM_SaveWhileAnotherProcessHoldsTheLock(benchmark::State& state) {
  Folder folder;
  PrefStore store = StoreOpener::Open(folder.path).Value();
  PrefStore holder = PrefStore::Open(DataDir::StorePath(folder.path).string()).Value();
  if (!holder.SetString("Holder", "x")) state.SkipWithError("cannot take the lock");
  SaveWriter writer("PlayerData");
  int day = 0;
  for (auto _ : state) {
    ++day;
    if (writer.Write(store, SaveText(day), day, SaveWriter::kFrameWaitMs)) state.SkipWithError("the lock was not held");
  }
  holder.Discard();
}
BENCHMARK(BM_SaveWhileAnotherProcessHoldsTheLock)->Unit(benchmark::kMillisecond);

// The same without the copy beside the store, to show what the copy costs.
void BM_SaveWithoutTheCopyBesideTheStore(benchmark::State& state) {
  Folder folder;
  PrefStore store = PrefStore::Open(DataDir::StorePath(folder.path).string()).Value();
  SaveWriter writer("PlayerData");
  int day = 0;
  for (auto _ : state) {
    ++day;
    if (!writer.Write(store, SaveText(day), day, SaveWriter::kFrameWaitMs)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveWithoutTheCopyBesideTheStore)->Unit(benchmark::kMillisecond);
}  // namespace
}  // namespace hg
