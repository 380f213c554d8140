#pragma once
// A growable array of plain records kept in one reserved range of address
// space: growing never copies and never moves the elements, pages are only
// committed when first written, and large ranges may use huge pages (a page
// fault costs more than the scan's own work per entry).
//
// All arrays together are held under a memory limit (physical memory less a
// margin); growing past it raises std::bad_alloc, which the scan reports as
// "Out of memory" instead of the system killing the program.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

namespace memory_guard {
// Bytes that all reserved arrays together may hold.
size_t Limit();
// Sets the limit (tests inject a small one); 0 restores the default.
void SetLimit(size_t bytes);
// Bytes held now by all reserved arrays.
size_t InUse();
} // namespace memory_guard

class ReservedRegion {
  public:
    ReservedRegion() = default;
    ~ReservedRegion();
    ReservedRegion(const ReservedRegion &) = delete;
    ReservedRegion &operator=(const ReservedRegion &) = delete;

    unsigned char *Data() const { return FBase; }
    // Makes the first bytes usable; bytes from the old to the new size read as
    // zero. Raises std::bad_alloc past the memory limit or the reservation.
    void Resize(size_t bytes);

  private:
    void Reserve(size_t atLeast);

    unsigned char *FBase = nullptr;
    size_t FReserved = 0;
    size_t FHeld = 0;      // bytes counted against the limit
    size_t FHighWater = 0; // bytes ever made usable (possibly non-zero)
};

template <class T> class ReservedArray {
    static_assert(std::is_trivially_copyable_v<T>, "plain records only");

  public:
    T *Data() { return reinterpret_cast<T *>(FRegion.Data()); }
    const T *Data() const { return reinterpret_cast<const T *>(FRegion.Data()); }
    T &operator[](size_t i) { return Data()[i]; }
    const T &operator[](size_t i) const { return Data()[i]; }
    size_t Length() const { return FLength; }

    // Elements below both lengths keep their values; new ones start zeroed.
    void SetLength(size_t length)
    {
        if (length > SIZE_MAX / sizeof(T))
            throw std::bad_alloc();
        FRegion.Resize(length * sizeof(T));
        FLength = length;
    }

  private:
    ReservedRegion FRegion;
    size_t FLength = 0;
};
