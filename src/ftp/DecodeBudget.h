#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>

// How much memory photo decodes may take at once. Each decode holds its
// estimated cost for as long as it runs; a decode that does not fit waits
// until others give theirs back. A cost above the whole budget is cut to
// the budget, so such a decode runs alone rather than never.
class DecodeBudget final {
public:
    explicit DecodeBudget(qint64 bytes);

    // A quarter of the machine's memory, at least 512 MB.
    static DecodeBudget& shared();

    class Hold final {
    public:
        Hold(DecodeBudget& budget, qint64 bytes);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        DecodeBudget& m_budget;
        qint64 m_bytes;
    };

    qint64 capacity() const { return m_capacity; }

private:
    const qint64 m_capacity;
    qint64 m_free;
    std::mutex m_mutex;
    std::condition_variable m_returned;
};
