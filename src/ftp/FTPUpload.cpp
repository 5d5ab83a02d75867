/*
 * Carries one upload from a newly created temporary file, through a pump on a worker thread, to a
 * path handed back to the session. begin opens the file, receive gives the socket and the file
 * descriptor to the pump, and release or discard ends the upload. While m_temp is set, the file is
 * still this object's to delete. Events carry the generation passed to receive, so a listener can
 * tell a late one from the current transfer's.
 */
#include "ftp/FTPUpload.h"

#include "ftp/FTPNet.h"
#include "ftp/FTPSessionHost.h"
#include "ftp/TcpConnection.h"

#include <QFile>
#include <QPointer>

#include <fcntl.h>
#include <unistd.h>

FTPUpload::FTPUpload(FTPSessionHost& host, QObject* context, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_context(context)
    , m_began(Clock::now())
    , m_lastByteAt(Clock::now())
{
    m_watch.setSingleShot(true);
}

FTPUpload::~FTPUpload()
{
    discard();
}

bool FTPUpload::begin(const QString& name, bool byContent)
{
    const QString temp = m_host.tempPath(name);
    // O_EXCL refuses a path that already exists; the failure branch then removes what lies there,
    // so a later try with the same path can succeed.
    const int fd = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        QFile::remove(temp);
        return false;
    }
    m_temp = temp;
    m_fileFd = fd;
    m_doneBytes = 0;
    m_name = name;
    m_byContent = byContent;
    m_began = Clock::now();
    return true;
}

void FTPUpload::receive(TcpConnection* data, int generation)
{
    m_lastByteAt = Clock::now();
    const int socket = data->takeDescriptor();
    data->deleteLater();
    FTPNet::applyKeepAlive(socket, m_host.times().data);
    const int file = m_fileFd;
    // The pump closes the file from here on; a second close in discard() could hit an unrelated
    // file that got the same number.
    m_fileFd = -1;
    // The pump reports on its worker thread. The call is queued to the context's thread, and only
    // there is self checked, so an upload deleted meanwhile is skipped.
    QPointer<FTPUpload> self(this);
    QObject* context = m_context;
    m_pump = FTPUploadPump::start(m_host.pumpPool(), socket, file, m_host.wantsDigest() || m_byContent,
                                  [context, self, generation](const FTPUploadPump::Outcome& outcome) {
                                      QMetaObject::invokeMethod(
                                          context,
                                          [self, generation, outcome] {
                                              if (self)
                                                  emit self->pumped(generation, outcome);
                                          },
                                          Qt::QueuedConnection);
                                  });
    // Without this, each receive would add another handler and a timeout would also report earlier
    // generations.
    m_watch.disconnect();
    connect(&m_watch, &QTimer::timeout, this, [this, generation] { watch(generation); });
    m_watch.start(m_host.times().watchMs);
}

void FTPUpload::watch(int generation)
{
    // With a limit of 30 s, 12 s of silence only restarts the single-shot timer; from 30 s on,
    // stalled is emitted and the timer stays off.
    const double silent = std::chrono::duration<double>(Clock::now() - lastByteAt()).count();
    if (m_host.times().stallSeconds > silent) {
        m_watch.start(m_host.times().watchMs);
        return;
    }
    emit stalled(generation);
}

std::optional<QString> FTPUpload::release(const FTPUploadPump::Outcome& outcome)
{
    // Taken before the reset: with m_temp empty, a later discard() or the destructor leaves the
    // file alone.
    const std::optional<QString> temp = m_temp;
    m_temp.reset();
    m_name.clear();
    m_doneBytes = outcome.bytes;
    m_pump.reset();
    m_watch.stop();
    return temp;
}

void FTPUpload::stopWatching()
{
    m_watch.stop();
}

void FTPUpload::discard()
{
    m_watch.stop();
    if (m_fileFd >= 0)
        ::close(m_fileFd);
    m_fileFd = -1;
    if (m_pump)
        m_pump->abort();
    m_pump.reset();
    if (m_temp)
        QFile::remove(*m_temp);
    m_temp.reset();
}

qint64 FTPUpload::bytes() const
{
    return m_pump ? m_pump->bytes() : m_doneBytes;
}

FTPUpload::Clock::time_point FTPUpload::lastByteAt() const
{
    return m_pump ? std::max(m_lastByteAt, m_pump->lastByteAt()) : m_lastByteAt;
}
