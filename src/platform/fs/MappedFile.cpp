#include "platform/fs/MappedFile.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>

#include <sys/mman.h>
#include <unistd.h>

namespace vm::platform::fs {

namespace {

// The mappings the bus-error guard knows, read by the signal handler: fixed slots of
// atomics, since a handler may neither lock nor allocate.
struct GuardSlot {
    std::atomic<uintptr_t> begin { 0 };
    std::atomic<uintptr_t> end { 0 };
    std::atomic<bool> damaged { false };
};

constexpr size_t SlotCount = 64;
std::array<GuardSlot, SlotCount> slots;
std::mutex slotsLock;  // taking and freeing slots; the handler only reads
struct sigaction previousAction { };

void chainToPrevious(int signal, siginfo_t* info, void* context)
{
    if (previousAction.sa_flags & SA_SIGINFO) {
        previousAction.sa_sigaction(signal, info, context);
        return;
    }
    if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
        previousAction.sa_handler(signal);
        return;
    }
    // The fault is not ours: the default action ends the process when it recurs.
    std::signal(signal, SIG_DFL);
}

// A page of a mapping whose file was cut short: zero pages are put in place of the rest
// of the mapping, and the read that faulted goes on with them.
void onBusError(int signal, siginfo_t* info, void* context)
{
    const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
    for (GuardSlot& slot : slots) {
        const uintptr_t begin = slot.begin.load();
        const uintptr_t end = slot.end.load();
        if (address < begin || address >= end)
            continue;
        const auto pageSize = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
        const uintptr_t from = address & ~(pageSize - 1);
        void* zeros = ::mmap(
            reinterpret_cast<void*>(from), end - from, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros == MAP_FAILED)
            break;
        slot.damaged.store(true);
        return;
    }
    chainToPrevious(signal, info, context);
}

void installGuard()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action { };
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &previousAction);
    });
}

// A free slot for the mapping begin .. end; -1 when all are taken.
int takeSlot(const char* data, size_t size)
{
    installGuard();
    const std::lock_guard lock(slotsLock);
    for (size_t i = 0; i < SlotCount; ++i) {
        if (slots[i].end.load() != 0)
            continue;
        slots[i].damaged.store(false);
        slots[i].begin.store(reinterpret_cast<uintptr_t>(data));
        slots[i].end.store(reinterpret_cast<uintptr_t>(data) + size);
        return static_cast<int>(i);
    }
    return -1;
}

void freeSlot(int slot)
{
    const std::lock_guard lock(slotsLock);
    slots[static_cast<size_t>(slot)].end.store(0);
    slots[static_cast<size_t>(slot)].begin.store(0);
}

}  // namespace

std::shared_ptr<const MappedFile> MappedFile::open(const std::filesystem::path& path)
{
    const int fd = openForReading(path);
    const std::optional<FileStamp> stamp = fileStamp(fd);
    const auto size = static_cast<size_t>(stamp ? stamp->size : 0);
    void* data = size == 0 ? MAP_FAILED : ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        ::close(fd);
        auto held = hold(readBytes(path));
        const_cast<MappedFile&>(*held).m_stamp = stamp;
        return held;
    }
    std::shared_ptr<MappedFile> file(new MappedFile);
    file->m_data = static_cast<const char*>(data);
    file->m_size = size;
    file->m_fd = fd;
    file->m_stamp = stamp;
    file->m_slot = takeSlot(file->m_data, size);
    if (file->m_slot < 0) {
        // More files open than the guard can watch: these bytes are read into memory.
        auto held = hold(std::string(file->bytes()));
        const_cast<MappedFile&>(*held).m_stamp = stamp;
        return held;
    }
    return file;
}

std::shared_ptr<const MappedFile> MappedFile::hold(std::string bytes)
{
    std::shared_ptr<MappedFile> file(new MappedFile);
    file->m_held = std::move(bytes);
    file->m_data = file->m_held.data();
    file->m_size = file->m_held.size();
    return file;
}

MappedFile::~MappedFile()
{
    if (m_slot >= 0)
        freeSlot(m_slot);
    if (m_fd >= 0) {
        ::munmap(const_cast<char*>(m_data), m_size);
        ::close(m_fd);
    }
}

std::string_view MappedFile::read(size_t offset, size_t length, std::string& buffer) const
{
    offset = std::min(offset, m_size);
    length = std::min(length, m_size - offset);
    if (m_fd < 0)
        return bytes().substr(offset, length);
    buffer.resize(length);
    size_t filled = 0;
    while (filled < length) {
        const ssize_t n = ::pread(m_fd, buffer.data() + filled, length - filled, static_cast<off_t>(offset + filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        filled += static_cast<size_t>(n);
    }
    return std::string_view(buffer).substr(0, filled);
}

bool MappedFile::changedInPlace() const
{
    if (m_fd < 0)
        return false;
    const std::optional<FileStamp> now = fileStamp(m_fd);
    return !now || !m_stamp || *now != *m_stamp;
}

bool MappedFile::damaged() const
{
    return m_slot >= 0 && slots[static_cast<size_t>(m_slot)].damaged.load();
}

}  // namespace vm::platform::fs
