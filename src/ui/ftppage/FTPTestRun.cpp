/*
 * Runs one self-test at a time, announcing its start and its result through changed().
 */
#include "ui/ftppage/FTPTestRun.h"

#include <QPointer>

void FTPTestRun::run(const Send& send)
{
    if (m_running)
        return;
    m_running = true;
    m_result = QStringLiteral("กำลังส่งไฟล์ทดสอบ…");
    emit changed();
    // The callback may come after this object is gone.
    const QPointer<FTPTestRun> self(this);
    send([self](const QString& result) {
        if (!self)
            return;
        self->m_result = result;
        self->m_running = false;
        emit self->changed();
    });
}
