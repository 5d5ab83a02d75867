/*
 * Limits the memory of concurrent decodes with a semaphore of one permit per KiB, which hold()
 * takes and its releaser returns.
 */
#include "ftp/DecodeBudget.h"

#include <limits>

#include <unistd.h>

namespace {

qint64 machineMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : 0;
}

int kib(qint64 bytes)
{
    // Rounds up, so 1025 bytes cost 2 KiB; the upper bound keeps the result within int.
    return int(qBound<qint64>(0, (bytes + 1023) / 1024, qint64(std::numeric_limits<int>::max())));
}

} // namespace

DecodeBudget::DecodeBudget(qint64 bytes)
    : m_capacityKiB(qMax(1, kib(bytes)))
    , m_free(m_capacityKiB)
{
}

DecodeBudget& DecodeBudget::shared()
{
    static DecodeBudget budget(qMax<qint64>(machineMemory() / 4, qint64(512) << 20));
    return budget;
}

QSemaphoreReleaser DecodeBudget::hold(qint64 bytes)
{
    const int n = qMin(kib(bytes), m_capacityKiB);
    m_free.acquire(n);
    return QSemaphoreReleaser(m_free, n);
}
