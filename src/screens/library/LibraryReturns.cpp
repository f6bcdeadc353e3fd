/*
 * Remembers the returns of tables by the hash of their rows and has a background worker find the
 * missing ones. Lookup answers from the cache or queues a request; Poll later moves finished
 * results into the cache and raises the generation that screens compare. Update polls and then
 * writes the cache file if it has changed and the worker is idle or enough time has passed. On
 * destruction the last results are taken before the worker goes.
 */
#include "screens/library/LibraryReturns.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>

#include "base/PrintableText.h"
#include "base/SmallFile.h"
#include "base/WholeFile.h"
#include "engine/DataDirectory.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace vp {

// The file counts as a whole: one bad entry discards the entries read before it as well. A file
// that does not exist leaves an empty cache with nothing to save.
void ReturnCache::Load(const std::filesystem::path& file) {
    values_.clear();
    dirty_ = false;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    const SmallFile read = ReadSmallFile(file.string(), kMaxBytes);
    std::string problem;
    nlohmann::json doc;
    if (!read.ok()) {
        problem = read.Why(kMaxBytes);
    } else {
        // With exceptions off, text that is not JSON gives a discarded value, which is no object
        // and so is refused by the check below.
        doc = nlohmann::json::parse(read.text, nullptr, false);
        if (!doc.is_object() || !doc.contains("returns") || !doc["returns"].is_object())
            problem = "not a table of returns";
    }
    if (problem.empty()) {
        for (const auto& [hash, v] : doc["returns"].items()) {
            if (!v.is_object() || !v.contains("return") || !v["return"].is_number() ||
                !v.contains("sd") || !v["sd"].is_number() || hash.size() != 16) {
                problem = "entry " + PrintableText(hash, 20) + " does not read";
                break;
            }
            const double r = v["return"].get<double>();
            const double sd = v["sd"].get<double>();
            if (!std::isfinite(r) || !std::isfinite(sd) || r < 0 || sd < 0) {
                problem = "entry " + hash + " holds no return";
                break;
            }
            values_[hash] = {r, sd};
        }
    }
    if (!problem.empty()) {
        values_.clear();
        dirty_ = true;  // written again whole once returns come in
        Log::Warning("The returns kept in " + PrintableText(file.string()) + " cannot be used (" +
                     problem + "); they are worked out again");
    }
}

bool ReturnCache::Save(const std::filesystem::path& file, std::string& error) {
    nlohmann::json returns = nlohmann::json::object();
    for (const auto& [hash, v] : values_) returns[hash] = {{"return", v.returnValue}, {"sd", v.sd}};
    const nlohmann::json doc{{"version", 1}, {"returns", std::move(returns)}};
    if (!WriteWholeFile(file, doc.dump() + "\n", error)) return false;
    // Cleared only after the write succeeded, so values that did not reach the disk still count as
    // unsaved.
    dirty_ = false;
    return true;
}

// The pointer stays good while other hashes are put in, as map nodes do not move, but not past a
// Load, which clears the map.
const ReturnCache::Value* ReturnCache::Find(const std::string& hash) const {
    const auto it = values_.find(hash);
    return it == values_.end() ? nullptr : &it->second;
}

void ReturnCache::Put(const std::string& hash, Value value) {
    values_[hash] = value;
    dirty_ = true;
}

std::filesystem::path LibraryReturns::CacheFile() {
    return DataDirectory::Get() / "returns.json";
}

LibraryReturns& LibraryReturns::Get() {
    Engine& engine = Engine::Get();
    if (auto* found = engine.Surviving().GetComponentInChildren<LibraryReturns>();
        found != nullptr && !found->destroyPending)
        return *found;
    Element& e = engine.Surviving().CreateChild("LibraryReturns");
    return e.AddComponent<LibraryReturns>();
}

void LibraryReturns::Awake() {
    cacheFile_ = CacheFile();
    cache_.Load(cacheFile_);
    worker_ = std::make_unique<ReturnWorker>();
}

void LibraryReturns::Update() {
    Poll();
    // The time also runs while nothing needs saving, so the first result after a quiet spell of
    // over five seconds is written at once, even with more tables pending.
    sinceSave_ += Time::UnscaledDeltaTime();
    // Written when the worker is idle, or every few seconds while it works through a list.
    if (cache_.Dirty() && (Pending() == 0 || sinceSave_ > 5.0)) SaveCache(true);
}

void LibraryReturns::OnDestroy() {
    // Results still held by the worker would be lost with it, so they are taken before the reset,
    // which waits for the tables in work.
    Poll();
    worker_.reset();
    // The folder of the run may be gone by now (a test's); it is not made again.
    std::error_code ec;
    if (cache_.Dirty() && std::filesystem::is_directory(cacheFile_.parent_path(), ec))
        SaveCache(false);
}

void LibraryReturns::SaveCache(bool makeFolder) {
    sinceSave_ = 0;
    std::error_code ec;
    if (makeFolder) std::filesystem::create_directories(cacheFile_.parent_path(), ec);
    if (std::string error; !cache_.Save(cacheFile_, error))
        Log::Warning("The returns are not kept for the next run: " + error);
}

// A failed result is not cached, so its hash stays unknown. Three good results taken in one call
// raise the generation by one, which gives screens a single refresh.
void LibraryReturns::Poll() {
    if (!worker_) return;
    bool any = false;
    for (const ReturnWorker::Result& r : worker_->TakeResults()) {
        if (!r.ok) continue;
        cache_.Put(r.hash, {r.returnValue, r.sd});
        any = true;
    }
    if (any) ++generation_;
}

std::optional<ReturnCache::Value> LibraryReturns::Known(const std::string& hash) const {
    if (const ReturnCache::Value* v = cache_.Find(hash)) return *v;
    return std::nullopt;
}

std::optional<ReturnCache::Value> LibraryReturns::Lookup(const PaytableDefinition& definition,
                                                         bool urgent) {
    if (const ReturnCache::Value* v = cache_.Find(definition.RowsHashText())) return *v;
    if (worker_) worker_->Request(definition, urgent);
    return std::nullopt;
}

}  // namespace vp
