#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace vp {

// The number of worker threads to use: n itself when positive, every hardware thread for 0 or
// less.
inline int ResolveThreadCount(int n) {
    if (n > 0) return n;
    const unsigned hw = std::thread::hardware_concurrency();
    return hw == 0 ? 1 : static_cast<int>(hw);
}

// Runs f(begin, end, worker) over [0, count) cut into chunks that `threads` workers take in
// turn (worker 0 is the calling thread). Every index is covered exactly once.
template <typename F>
void ParallelFor(std::int64_t count, int threads, F&& f) {
    threads = std::max(1, threads);
    if (threads == 1 || count < 2) {
        if (count > 0) f(std::int64_t{0}, count, 0);
        return;
    }
    const std::int64_t chunks = std::min<std::int64_t>(count, std::int64_t{threads} * 16);
    const std::int64_t chunkSize = (count + chunks - 1) / chunks;
    std::atomic<std::int64_t> next{0};
    auto work = [&](int worker) {
        for (;;) {
            const std::int64_t begin = next.fetch_add(chunkSize, std::memory_order_relaxed);
            if (begin >= count) return;
            f(begin, std::min(count, begin + chunkSize), worker);
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(threads - 1));
    for (int w = 1; w < threads; ++w) pool.emplace_back(work, w);
    work(0);
    for (std::thread& t : pool) t.join();
}

}  // namespace vp
