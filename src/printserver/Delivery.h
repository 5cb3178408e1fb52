#pragma once

#include <filesystem>
#include <string>

#include "printserver/Destination.h"

namespace vm::printserver {

/// A job on its way to a destination.
struct Outgoing {
    std::string title;
    std::string user;
    int copies = 1;
    const std::string* pdf = nullptr;  // the rendered job, for CUPS queues and IPP printers
    std::filesystem::path raw;  // the job's bytes as they came, for raw pass-through
};

/// Sends the job to `destination` (nothing for the archive alone): the PDF to a CUPS
/// queue of the CUPS server this process uses (CUPS_SERVER) or to an IPP printer; the
/// bytes untouched to a CUPS queue as a raw job or to a device URI (socket://, usb://,
/// file://). Raises JobError with a message naming the destination when it refuses.
void deliver(const Destination& destination, const Outgoing& job);

/// The CUPS server's default queue; empty when it has none.
std::string defaultCupsQueue();

}  // namespace vm::printserver
