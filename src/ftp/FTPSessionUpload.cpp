// STOR: the upload into a hidden temporary file, its stall watchdog and the
// hand-over to the server's store pipeline.
#include "ftp/FTPSession.h"

#include "ftp/FTPInboxPlan.h"
#include "ftp/FTPServer.h"
#include "ftp/TcpConnection.h"

#include <QFile>
#include <QPointer>

#include <fcntl.h>
#include <unistd.h>

// Receives an upload in stages: stor() makes the temporary file and asks for a data connection,
// receive() gives both descriptors to a pump on the server's pool, and pumped() and stored() act
// on its outcome. Meanwhile watch() gives up a transfer that has gone silent. Until stored() takes
// the temporary file over, m_openTemp marks it as the session's to delete, and abortXfer() does so
// through discardTemp(). Outcomes and checks of an earlier transfer are recognised by their
// generation and ignored.
void FTPSession::stor(const QString& arg)
{
    abortXfer();
    const QString name = FTPInboxPlan::safeName(arg);
    const QString temp = m_server->tempPath(name);
    const int fd = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        QFile::remove(temp);
        m_server->noteDiskError(name);
        note(FTPEventKind::failed, name + QStringLiteral(" สร้างไฟล์ในโฟลเดอร์ปลายทางไม่ได้"));
        send(QStringLiteral("550 Cannot write"));
        return;
    }
    // Set before withData(), which may call receive() at once, and receive() takes the descriptor
    // from m_fileFd.
    m_openTemp = temp;
    m_fileFd = fd;
    m_doneBytes = 0;
    m_curName = name;
    // The upload's time runs from here, so it includes the wait for the data connection.
    const Clock::time_point t0 = Clock::now();
    const bool ok = withData(QStringLiteral("150 Ready to receive"), [this, name, t0](TcpConnection* data, int generation) {
        receive(data, generation, name, t0);
    });
    if (!ok)
        discardTemp();
}

void FTPSession::receive(TcpConnection* data, int generation, const QString& name, Clock::time_point t0)
{
    m_lastByteAt = Clock::now();
    const int socket = data->takeDescriptor();
    data->deleteLater();
    const int file = m_fileFd;
    // The pump has the descriptor now; left here, discardTemp() would close it a second time.
    m_fileFd = -1;
    QPointer<FTPSession> self(this);
    FTPServer* server = m_server;
    m_pump = FTPUploadPump::start(server->pumpPool(), socket, file,
                                  [server, self, generation, name, t0](const FTPUploadPump::Outcome& outcome) {
                                      // Queued to the server's thread, so that the session is
                                      // tested and used there, and only after m_pump has been
                                      // assigned. The server is the context because the session
                                      // may be gone by then.
                                      QMetaObject::invokeMethod(
                                          server,
                                          [self, generation, outcome, name, t0] {
                                              if (self)
                                                  self->pumped(generation, outcome, name, t0);
                                          },
                                          Qt::QueuedConnection);
                                  });
    arm(m_server->env().watchMs, [this, generation, name] { watch(generation, name); });
}

// Re-arms itself until the silence reaches the limit. With a check every 10 s and a limit of 300
// s, an upload is given up after roughly 300 to 310 s without a byte.
void FTPSession::watch(int generation, const QString& name)
{
    if (m_ended || generation != m_xferID)
        return;
    const double silent = std::chrono::duration<double>(Clock::now() - lastByteAt()).count();
    if (m_server->stallSeconds > silent) {
        arm(m_server->env().watchMs, [this, generation, name] { watch(generation, name); });
        return;
    }
    const double limit = m_server->stallSeconds;
    // Whole minutes from 60 s on, rounded down: 300 gives 5 minutes, 90 gives 1, and 45 stays 45
    // seconds.
    const QString limitText = limit >= 60 ? QString::number(qint64(limit / 60)) + QStringLiteral(" นาที")
                                          : QString::number(qint64(limit)) + QStringLiteral(" วิ");
    abortXfer();
    m_server->noteTruncated(name);
    note(FTPEventKind::failed, name + QStringLiteral(" หยุดส่งกลางทางเกิน ") + limitText);
    send(QStringLiteral("426 Transfer timed out"));
}

void FTPSession::pumped(int generation, const FTPUploadPump::Outcome& outcome, const QString& name,
                        Clock::time_point t0)
{
    if (m_ended || generation != m_xferID)
        return;
    // Checked while m_openTemp is still set, so that abortXfer() deletes the partial file.
    if (outcome.writeError != 0) {
        abortXfer();
        m_server->noteDiskError(name);
        note(FTPEventKind::failed, name + QStringLiteral(" เขียนลงดิสก์ไม่ได้ (ดิสก์เต็ม?)"));
        send(QStringLiteral("452 Insufficient storage"));
        return;
    }
    stored(outcome, name, t0);
}

void FTPSession::stored(const FTPUploadPump::Outcome& outcome, const QString& name, Clock::time_point t0)
{
    const std::optional<QString> temp = m_openTemp;
    // From here the file is no longer the session's: a later abortXfer() must not delete it while
    // the server stores it. Every failure below therefore removes it by hand.
    m_openTemp.reset();
    m_curName.clear();
    // Keeps the total for xferBytes(), as doneXfer() lets go of the pump.
    m_doneBytes = outcome.bytes;
    doneXfer();
    if (!temp)
        return;
    if (outcome.dataError != 0) {
        QFile::remove(*temp);
        m_server->noteTruncated(name);
        note(FTPEventKind::failed, name + QStringLiteral(" มาไม่ครบ (ช่องข้อมูลขาด) · ได้ ")
                                       + QString::number(outcome.bytes / 1024) + QStringLiteral(" KB"));
        send(QStringLiteral("426 Connection closed; transfer aborted"));
        return;
    }
    // A full disk may show only when the file is closed, so a failed close counts as a failed
    // write although all the data arrived.
    if (!outcome.closed) {
        QFile::remove(*temp);
        m_server->noteDiskError(name);
        note(FTPEventKind::failed, name + QStringLiteral(" ปิดไฟล์ไม่ได้ (ดิสก์เต็ม?)"));
        send(QStringLiteral("452 Insufficient storage"));
        return;
    }
    FTPServer::Upload upload;
    upload.temp = *temp;
    upload.name = name;
    upload.bytes = outcome.bytes;
    upload.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    upload.local = isLocal();
    upload.isTest = upload.local && name.startsWith(FTPServer::testPrefix);
    upload.ip = m_remoteIP;
    QPointer<FTPSession> self(this);
    // The reply may come after the session has ended; the file is stored all the same and only the
    // answer is left out. Every result but a failure is answered with 226.
    m_server->store(upload, [self](FTPServer::StoreResult result) {
        if (self)
            self->send(result == FTPServer::StoreResult::failed ? QStringLiteral("451 Cannot store file")
                                                                 : QStringLiteral("226 Transfer complete"));
    });
}

// Can be called at any time, also twice: each resource is released only if the session still has
// it. The pump is told to stop before its file is removed.
void FTPSession::discardTemp()
{
    if (m_fileFd >= 0)
        ::close(m_fileFd);
    m_fileFd = -1;
    if (m_pump)
        m_pump->abort();
    m_pump.reset();
    if (m_openTemp)
        QFile::remove(*m_openTemp);
    m_openTemp.reset();
}

qint64 FTPSession::xferBytes() const
{
    return m_pump ? m_pump->bytes() : m_doneBytes;
}

FTPSession::Clock::time_point FTPSession::lastByteAt() const
{
    // The later of the two times, so that a pump just started is measured from the start of the
    // transfer.
    return m_pump ? std::max(m_lastByteAt, m_pump->lastByteAt()) : m_lastByteAt;
}
