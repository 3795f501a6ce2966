#pragma once
// The memory of the test process, for checks that a load stays within its
// bound and gives its memory back.
#include <QFile>

#include <cstdint>

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace testsupport {

// From /proc/self/statm, in bytes; -1 when it cannot be read.
inline std::int64_t StatmBytes(int field) {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(field).toLongLong() * sysconf(_SC_PAGESIZE);
}

// The address space now.
inline std::int64_t AddressSpaceBytes() { return StatmBytes(0); }
// The resident memory now.
inline std::int64_t ResidentBytes() { return StatmBytes(1); }

// Gives the heap's free pages back to the system, so that a measurement of
// what an operation keeps starts from a heap that holds nothing it does not
// use, whatever ran before it.
inline void TrimHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// While it lives, the heap serves blocks of up to 32 MB itself and never
// gives freed memory back on its own: only an explicit trim does. Otherwise
// glibc adapts both thresholds to what the process freed before, so whether
// a large block came from the heap (and stays there when freed) would depend
// on what ran earlier. The defaults are restored at the end, though glibc's
// adaptation stays off for the rest of the process.
class PinnedHeapThresholds {
public:
    PinnedHeapThresholds() {
#if defined(__GLIBC__)
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
    }
    ~PinnedHeapThresholds() {
#if defined(__GLIBC__)
        mallopt(M_MMAP_THRESHOLD, 128 << 10);
        mallopt(M_TRIM_THRESHOLD, 128 << 10);
#endif
    }
    PinnedHeapThresholds(const PinnedHeapThresholds&) = delete;
    PinnedHeapThresholds& operator=(const PinnedHeapThresholds&) = delete;
};

}  // namespace testsupport
