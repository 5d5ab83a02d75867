#include "ftp/DecodeBudget.h"

#include <unistd.h>

namespace {

qint64 machineMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : 0;
}

} // namespace

DecodeBudget::DecodeBudget(qint64 bytes)
    : m_capacity(qMax<qint64>(1, bytes))
    , m_free(m_capacity)
{
}

DecodeBudget& DecodeBudget::shared()
{
    static DecodeBudget budget(qMax<qint64>(machineMemory() / 4, qint64(512) << 20));
    return budget;
}

DecodeBudget::Hold::Hold(DecodeBudget& budget, qint64 bytes)
    : m_budget(budget)
    , m_bytes(qBound<qint64>(0, bytes, budget.m_capacity))
{
    std::unique_lock lock(m_budget.m_mutex);
    m_budget.m_returned.wait(lock, [this] { return m_budget.m_free >= m_bytes; });
    m_budget.m_free -= m_bytes;
}

DecodeBudget::Hold::~Hold()
{
    {
        std::lock_guard lock(m_budget.m_mutex);
        m_budget.m_free += m_bytes;
    }
    m_budget.m_returned.notify_all();
}
