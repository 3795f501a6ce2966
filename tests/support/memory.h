#pragma once
// The memory of the test process, for checks that a load stays within its
// bound and gives its memory back.
#include <QFile>

#include <cstdint>

#include <unistd.h>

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

}  // namespace testsupport
