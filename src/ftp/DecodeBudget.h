#pragma once

#include <QSemaphore>
#include <QtGlobal>

// How much memory photo decodes may take at once, counted in KiB. Each
// decode holds its estimated cost for as long as it runs; a decode that does
// not fit waits until others give theirs back. A cost above the whole budget
// is cut to the budget, so such a decode runs alone rather than never.
class DecodeBudget final {
public:
    explicit DecodeBudget(qint64 bytes);

    // A quarter of the machine's memory, at least 512 MB.
    static DecodeBudget& shared();

    // Takes the KiB of `bytes` (rounded up) and gives them back when the
    // releaser goes; waits while they are not free.
    [[nodiscard]] QSemaphoreReleaser hold(qint64 bytes);

    qint64 capacity() const { return qint64(m_capacityKiB) * 1024; }

private:
    const int m_capacityKiB;
    QSemaphore m_free;
};
