#include "platform/spool/CupsConnection.h"

#include <string>

namespace vm::platform::spool {

namespace {

constexpr int ConnectTimeoutMs = 30000;

}  // namespace

http_t* connectToScheduler()
{
    return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, ConnectTimeoutMs, nullptr);
}

SpoolStatus cupsError(const char* call)
{
    const char* text = cupsLastErrorString();
    return SpoolStatus::failed(std::string(call) + ": " + (text && *text ? text : "the scheduler refused the request"));
}

}  // namespace vm::platform::spool
