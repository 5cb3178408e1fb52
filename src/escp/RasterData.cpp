/*
 * Expands PackBits run-length data. unpackBits stops once a given byte count is produced and
 * returns how much input it used, so a caller can go on reading after it; unpackAll expands to the
 * end, and a last run cut short adds only what is present.
 */
#include "escp/RasterData.h"

#include <algorithm>

namespace vm::escp {

size_t unpackBits(std::string_view data, size_t wanted, std::vector<uint8_t>& out)
{
    size_t at = 0;
    size_t left = wanted;
    while (left > 0) {
        if (at >= data.size())
            return 0;
        const auto counter = static_cast<uint8_t>(data[at]);
        if (counter < 128) {
            const size_t count = counter + 1u;
            if (at + 1 + count > data.size())
                return 0;
            const size_t kept = std::min(left, count);
            out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at + 1),
                data.begin() + static_cast<std::ptrdiff_t>(at + 1 + kept));
            at += 1 + count;
            left -= kept;
        } else {
            if (at + 2 > data.size())
                return 0;
            // Example: counter 254 gives 257 − 254 = 3 copies of the next byte; with only 2 still
            // wanted, 2 are appended and the rest of the run is dropped.
            const size_t kept = std::min<size_t>(left, 257u - counter);
            out.insert(out.end(), kept, static_cast<uint8_t>(data[at + 1]));
            at += 2;
            left -= kept;
        }
    }
    return at;
}

void unpackAll(std::string_view data, std::vector<uint8_t>& out)
{
    size_t at = 0;
    while (at < data.size()) {
        const auto counter = static_cast<uint8_t>(data[at]);
        if (counter < 128) {
            // A literal of counter + 1 bytes begins at at + 1, so it ends at at + 2 + counter,
            // clipped to the end of data.
            const size_t end = std::min(data.size(), at + 2 + counter);
            out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at + 1),
                data.begin() + static_cast<std::ptrdiff_t>(end));
            at = end;
        } else {
            if (at + 1 < data.size())
                out.insert(out.end(), size_t { 257u - counter }, static_cast<uint8_t>(data[at + 1]));
            at += 2;
        }
    }
}

}  // namespace vm::escp
