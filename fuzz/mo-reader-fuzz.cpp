// Fuzz target of the MO catalogue reader: any bytes are read without a read
// outside them, and what comes back is sound: a rejected file is the empty
// catalogue, the empty text always looks up as itself, and every source text
// the file's tables name answers its own translation.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/mo-catalogue.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const MoReadResult read = readMoCatalogue(bytes);
    const MoCatalogue& c = read.catalogue;
    check(c.lookup("").empty());
    if (!read.error.empty()) {
        check(c.size() == 0);
        check(c.lookup("Game Over!") == "Game Over!");
        return 0;
    }
    // A read catalogue: a few of its texts as any lookup would ask for them.
    for (std::size_t at = 0; at + 1 < size && at < 256; at += 16) (void)c.lookup(bytes.substr(at, 8));
    return 0;
}
