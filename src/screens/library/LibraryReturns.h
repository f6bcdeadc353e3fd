#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "analysis/PaytableDefinition.h"
#include "engine/Component.h"
#include "screens/library/ReturnWorker.h"

namespace vp {

// Returns already worked out, by the hash of a table's rows, in a JSON file of the data
// directory: {"version": 1, "returns": {"<hash>": {"return": 0.9954, "sd": 4.42}}}. A file that
// does not read is set aside and worked out again, with a line in the log.
class ReturnCache {
  public:
    struct Value {
        double returnValue = 0;
        double sd = 0;
    };
    static constexpr std::size_t kMaxBytes = 4 << 20;

    void Load(const std::filesystem::path& file);
    bool Save(const std::filesystem::path& file, std::string& error);
    const Value* Find(const std::string& hash) const;
    void Put(const std::string& hash, Value value);
    bool Dirty() const { return dirty_; }
    std::size_t Size() const { return values_.size(); }

  private:
    std::map<std::string, Value> values_;
    bool dirty_ = false;
};

// The one place the library and the paytable editor get returns from: the cache of the data
// directory and a background worker for the rest. It outlives screen loads (a surviving
// object), so leaving a screen never waits for the worker; its results are taken once per
// frame, on the main thread.
class LibraryReturns : public Component {
  public:
    // The running one, made (and made to survive) on first use.
    static LibraryReturns& Get();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The return of a table when known; otherwise it is asked of the worker (urgent: ahead of
    // the rest, as the table being edited is).
    std::optional<ReturnCache::Value> Lookup(const PaytableDefinition& definition,
                                             bool urgent = false);
    std::optional<ReturnCache::Value> Known(const std::string& hash) const;
    // Takes what the worker has finished into the cache (Update does this every frame).
    void Poll();
    std::size_t Pending() const { return worker_ ? worker_->Pending() : 0; }
    // Counts Poll calls that brought new results, so screens know to refresh.
    unsigned Generation() const { return generation_; }

    static std::filesystem::path CacheFile();

  private:
    // Into the data directory of the run that made it (created when makeFolder).
    void SaveCache(bool makeFolder);

    std::filesystem::path cacheFile_;
    ReturnCache cache_;
    std::unique_ptr<ReturnWorker> worker_;
    unsigned generation_ = 0;
    double sinceSave_ = 0;
};

}  // namespace vp
