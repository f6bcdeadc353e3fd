// How far a write has gone when it returns: the store's file is opened through a file layer of
// the test's own that counts the syncs SQLite asks of the device, so that a write that must be
// on the device is seen to wait for it, and one that need not is seen not to.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/PreferenceStore.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

// The default file layer with every file's sync counted; the default while it lives.
class CountingVfs {
  public:
    CountingVfs() {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "vpoker-test-counting";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &CountingVfs::Open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~CountingVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
    }
    CountingVfs(const CountingVfs&) = delete;
    CountingVfs& operator=(const CountingVfs&) = delete;

    int Syncs() const { return syncs_; }
    // The syncs that `what` made.
    int SyncsOf(const std::function<void()>& what) {
        const int before = syncs_;
        what();
        return syncs_ - before;
    }

  private:
    // Our file: the base layer's file follows it in the same block.
    struct File {
        sqlite3_file base;  // its pMethods are ours
        CountingVfs* owner;
        sqlite3_io_methods methods;
        sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* self = static_cast<CountingVfs*>(vfs->pAppData);
        auto* f = reinterpret_cast<File*>(file);
        std::memset(f, 0, sizeof(File));
        const int rc = self->base_->xOpen(self->base_, name, f->Real(), flags, outFlags);
        if (rc != SQLITE_OK || f->Real()->pMethods == nullptr) return rc;
        f->owner = self;
        f->methods = *f->Real()->pMethods;
        // Every call goes to the real file; the sync is counted on its way.
        f->methods.xClose = [](sqlite3_file* p) {
            sqlite3_file* real = reinterpret_cast<File*>(p)->Real();
            return real->pMethods->xClose(real);
        };
#define VP_FORWARD(name, params, args)                           \
    f->methods.name = [] params {                                \
        sqlite3_file* real = reinterpret_cast<File*>(p)->Real(); \
        return real->pMethods->name args;                        \
    };
        VP_FORWARD(xRead, (sqlite3_file * p, void* b, int n, sqlite3_int64 o), (real, b, n, o))
        VP_FORWARD(xWrite, (sqlite3_file * p, const void* b, int n, sqlite3_int64 o),
                   (real, b, n, o))
        VP_FORWARD(xTruncate, (sqlite3_file * p, sqlite3_int64 n), (real, n))
        VP_FORWARD(xFileSize, (sqlite3_file * p, sqlite3_int64 * n), (real, n))
        VP_FORWARD(xLock, (sqlite3_file * p, int l), (real, l))
        VP_FORWARD(xUnlock, (sqlite3_file * p, int l), (real, l))
        VP_FORWARD(xCheckReservedLock, (sqlite3_file * p, int* r), (real, r))
        VP_FORWARD(xFileControl, (sqlite3_file * p, int op, void* a), (real, op, a))
        VP_FORWARD(xSectorSize, (sqlite3_file * p), (real))
        VP_FORWARD(xDeviceCharacteristics, (sqlite3_file * p), (real))
        VP_FORWARD(xShmMap, (sqlite3_file * p, int i, int n, int e, void volatile** m),
                   (real, i, n, e, m))
        VP_FORWARD(xShmLock, (sqlite3_file * p, int o, int n, int fl), (real, o, n, fl))
        VP_FORWARD(xShmUnmap, (sqlite3_file * p, int d), (real, d))
        VP_FORWARD(xFetch, (sqlite3_file * p, sqlite3_int64 o, int n, void** m), (real, o, n, m))
        VP_FORWARD(xUnfetch, (sqlite3_file * p, sqlite3_int64 o, void* m), (real, o, m))
#undef VP_FORWARD
        f->methods.xShmBarrier = [](sqlite3_file* p) {
            sqlite3_file* real = reinterpret_cast<File*>(p)->Real();
            real->pMethods->xShmBarrier(real);
        };
        f->methods.xSync = [](sqlite3_file* p, int flags) {
            File* me = reinterpret_cast<File*>(p);
            ++me->owner->syncs_;
            return me->Real()->pMethods->xSync(me->Real(), flags);
        };
        f->base.pMethods = &f->methods;
        return rc;
    }

    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
    int syncs_ = 0;
};

PreferenceStore::Batch Coins(const char* value, PreferenceStore::Durability d) {
    PreferenceStore::Batch b;
    b.SetDurability(d);
    b.SetString("coins", value);
    b.SetString("roundInPlay", std::string("{\"stake\":") + value + "}");
    return b;
}

TEST(StoreDurability, DeviceWritesWaitForTheDeviceSystemWritesOnlyForTheOperatingSystem) {
    using D = PreferenceStore::Durability;
    test::TempDir dir;
    CountingVfs vfs;
    PreferenceStore store;
    store.Open(dir / "prefs.sqlite");
    PreferenceStore reader;
    reader.Open(dir / "prefs.sqlite");
    ASSERT_FALSE(store.InMemory());
    ASSERT_GT(vfs.Syncs(), 0) << "the store's file does not go through the counting layer";

    struct Step {
        const char* what;
        std::function<bool()> write;
        const char* coins;  // what another handle reads after it
        bool waits;         // a sync of the device came before the write returned
    };
    const Step steps[] = {
        {"a setter", [&] { return store.SetString("coins", "100"); }, "100", true},
        {"a batch", [&] { return store.Write(Coins("95", D::Device)); }, "95", true},
        {"a System batch", [&] { return store.Write(Coins("90", D::System)); }, "90", false},
        {"another", [&] { return store.Write(Coins("85", D::System)); }, "85", false},
        // The handle goes back to waiting for the device.
        {"a setter after them", [&] { return store.SetString("coins", "80"); }, "80", true},
        {"a batch after them", [&] { return store.Write(Coins("75", D::Device)); }, "75", true},
        {"an integer setter", [&] { return store.SetInt("NumberOfPlays", 3); }, "75", true},
        // A run that stands for no player's play waits for no device at all.
        {"a setter under a System limit",
         [&] {
             store.SetDurabilityLimit(D::System);
             return store.SetString("coins", "70");
         },
         "70", false},
        {"a batch under a System limit", [&] { return store.Write(Coins("65", D::Device)); }, "65",
         false},
        {"a setter with the limit lifted",
         [&] {
             store.SetDurabilityLimit(D::Device);
             return store.SetString("coins", "60");
         },
         "60", true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        bool kept = false;
        const int syncs = vfs.SyncsOf([&] { kept = s.write(); });
        EXPECT_TRUE(kept);
        EXPECT_EQ(syncs > 0, s.waits) << syncs << " syncs";
        // Committed and seen by every handle either way.
        EXPECT_EQ(reader.GetString("coins"), s.coins);
    }
    EXPECT_EQ(reader.GetInt("NumberOfPlays"), 3);
    EXPECT_EQ(reader.GetString("roundInPlay"), "{\"stake\":65}");
}

}  // namespace
}  // namespace vp
