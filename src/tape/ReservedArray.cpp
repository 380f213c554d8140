#include "ReservedArray.h"

#include <algorithm>
#include <sys/mman.h>
#include <unistd.h>

namespace {

size_t GLimit = 0; // 0: not yet computed
size_t GInUse = 0;

size_t DefaultLimit()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return size_t(1) << 30;
    const size_t physical = static_cast<size_t>(pages) * static_cast<size_t>(pageSize);
    // Leave an eighth, at least 1 GiB, for the rest of the program and system.
    const size_t margin = std::max(physical / 8, size_t(1) << 30);
    return physical > 2 * margin ? physical - margin : physical / 2;
}

size_t PageSize()
{
    static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

constexpr size_t HugePage = 2 * 1024 * 1024;

} // namespace

namespace memory_guard {

size_t Limit()
{
    if (GLimit == 0)
        GLimit = DefaultLimit();
    return GLimit;
}

void SetLimit(size_t bytes)
{
    GLimit = bytes;
}

size_t InUse()
{
    return GInUse;
}

} // namespace memory_guard

ReservedRegion::~ReservedRegion()
{
    if (FBase)
        munmap(FBase, FReserved);
    GInUse -= FHeld;
}

void ReservedRegion::Reserve(size_t atLeast)
{
    // Reserve address space for everything the limit allows, so the region
    // never has to move; fall back to less if the system refuses.
    size_t want = std::max(memory_guard::Limit(), atLeast);
    want = (want + HugePage - 1) / HugePage * HugePage;
    while (want >= atLeast && want >= HugePage) {
        void *base = mmap(nullptr, want, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (base != MAP_FAILED) {
            FBase = static_cast<unsigned char *>(base);
            FReserved = want;
#ifdef MADV_HUGEPAGE
            madvise(FBase, FReserved, MADV_HUGEPAGE);
#endif
            return;
        }
        want /= 2;
    }
    throw std::bad_alloc();
}

void ReservedRegion::Resize(size_t bytes)
{
    if (bytes > FHeld) {
        const size_t extra = bytes - FHeld;
        if (GInUse + extra > memory_guard::Limit())
            throw std::bad_alloc();
        if (!FBase)
            Reserve(bytes);
        if (bytes > FReserved)
            throw std::bad_alloc();
        // Bytes once used and given back may still hold old values.
        if (FHighWater > FHeld)
            std::memset(FBase + FHeld, 0, std::min(bytes, FHighWater) - FHeld);
        GInUse += extra;
        FHeld = bytes;
        FHighWater = std::max(FHighWater, bytes);
        return;
    }
    if (bytes == FHeld)
        return;
    // Shrinking: hand whole pages back to the system; they read as zero again.
    const size_t page = PageSize();
    const size_t keep = (bytes + page - 1) / page * page;
    if (keep < FHighWater) {
        if (madvise(FBase + keep, FHighWater - keep, MADV_DONTNEED) == 0)
            FHighWater = keep;
    }
    GInUse -= FHeld - bytes;
    FHeld = bytes;
}
