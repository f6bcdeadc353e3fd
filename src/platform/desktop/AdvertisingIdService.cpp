/*
 * Returns the stored id if the first line of its file has 36 characters, and otherwise makes a
 * random one and writes it there. If writing fails the new id is still returned, so a later call
 * may give a different one.
 */
#include "platform/desktop/AdvertisingIdService.h"

#include <fstream>
#include <random>

#include "engine/DataDirectory.h"
#include "engine/Log.h"

namespace vp {

std::string AdvertisingIdService::GetAdvertisingId() {
    const auto path = DataDirectory::File("advertising-id.txt");
    {
        std::ifstream in(path);
        std::string id;
        if (in && std::getline(in, id) && id.size() == 36) return id;
    }
    std::random_device rd;
    std::mt19937_64 gen((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
    const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        // Groups of 8-4-4-4-12: 32 digits and 4 hyphens make the 36 characters that the read above
        // accepts.
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        id += hex[gen() & 15];
    }
    std::ofstream out(path, std::ios::trunc);
    out << id << '\n';
    if (!out) Log::Warning("Advertising id could not be stored in " + path.string());
    return id;
}

}  // namespace vp
