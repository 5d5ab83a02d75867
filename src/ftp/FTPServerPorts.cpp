// Listeners of the FTP and phone-check ports, their retry with back-off and
// the condensed port state.
#include "ftp/FTPServer.h"

#include "ftp/FTPCheckConn.h"
#include "ftp/FTPNet.h"
#include "ftp/FTPSession.h"
#include "ftp/TcpConnection.h"
#include "ftp/TcpListener.h"

#include <unistd.h>

void FTPServer::listen(quint16 port)
{
    if (QTimer* pending = m_retries.take(port))
        delete pending;
    if (!m_enabled || m_listeners.contains(port))
        return;
    auto* listener = new TcpListener(this);
    const int error = listener->listen(port);
    // The listener is entered before its outcome is known. Until setReady() lists the port, its
    // presence here tells retry() that the port is still opening.
    m_listeners.insert(port, listener);
    connect(listener, &TcpListener::accepted, this, [this, port](int fd) { accept(port, fd); });
    // The outcome is reported from the event loop, as a listener's state
    // change would be, so that every port is opening before any reports.
    QPointer<TcpListener> guard(listener);
    QTimer::singleShot(0, this, [this, port, guard, error] {
        if (guard)
            listenerState(port, guard, error);
    });
}

void FTPServer::listenerState(quint16 port, TcpListener* listener, int error)
{
    if (m_listeners.value(port) != listener)
        return; // a replaced or removed listener
    if (error != 0) {
        m_listeners.remove(port);
        listener->deleteLater();
        setReady(port, false);
        retry(port, error, qt_error_string(error));
        return;
    }
    // Success forgets both the back-off and the time of the first failure, so a later failure
    // starts again at 3 s with a full waiting period.
    m_backoff.remove(port);
    m_busySince.remove(port);
    setReady(port, true);
}

void FTPServer::accept(quint16 port, int fd)
{
    // While the server is off nothing takes over the descriptor, so it has to be closed here.
    if (!m_enabled) {
        ::close(fd);
        return;
    }
    auto* conn = new TcpConnection(fd);
    if (port == m_env.checkPort) {
        auto* check = new FTPCheckConn(conn, this);
        // The connection is entered in the set before it starts, so that whatever start() sets off
        // finds it registered.
        m_checks.insert(check);
        check->start();
        return;
    }
    auto* session = new FTPSession(conn, this, port);
    m_sessions.insert(session);
    session->start();
}

void FTPServer::retry(quint16 port, int error, const QString& text)
{
    if (!m_enabled)
        return;
    // The time of the first failure is kept through repeated ones, so the 60 s below run from
    // there and not from the latest attempt.
    const QDateTime since = m_busySince.value(port, now());
    m_busySince.insert(port, since);
    // An address in use on which nobody listens is taken as a port the system has not given back
    // yet, but only for the first minute. After that it counts as an ordinary failure.
    const bool waiting =
        FTPNet::isAddrInUse(error) && since.msecsTo(now()) < 60'000 && !FTPNet::someoneListens(port);
    // Waiting retries every 2 s and leaves the back-off alone. Other failures wait 3, 6, 12, 24
    // and then 30 s each time.
    double delay = 2;
    if (!waiting) {
        delay = m_backoff.contains(port) ? qMin(m_backoff.value(port) * 2, 30.0) : 3.0;
        m_backoff.insert(port, delay);
    }
    log(QStringLiteral("-"), QStringLiteral("server"),
        QStringLiteral("เปิดพอร์ต ") + QString::number(port) + QStringLiteral(" ไม่ได้ (") + text + QLatin1Char(')')
            + (waiting ? QStringLiteral(" · รอระบบคืนพอร์ต") : QString()) + QStringLiteral(" · ลองใหม่ใน ")
            + QString::number(qint64(delay)) + QStringLiteral(" วิ"));

    // With ports 21 and 2121, a failure of 21 sets no error text while 2121 is still opening. If
    // 2121 then fails too, its own call sets the text.
    bool otherOpening = false;
    for (quint16 p : m_env.ports)
        if (p != port && m_listeners.contains(p) && !m_listeningPorts.contains(p))
            otherOpening = true;
    // One open FTP port is enough to receive, so the error is for the case that none is open. The
    // phone-check port never sets it.
    if (port != m_env.checkPort && m_listeningPorts.isEmpty() && !otherOpening) {
        QStringList ports;
        for (quint16 p : m_env.ports)
            ports.append(QString::number(p));
        m_portError = waiting ? QStringLiteral("กำลังเปิดพอร์ตใหม่ (รอระบบคืนพอร์ต ~30 วิ)…")
                              : QStringLiteral("เปิดพอร์ต ") + ports.join(QLatin1Char('/'))
                + QStringLiteral(" ไม่ได้ — มีโปรแกรมอื่นใช้อยู่? กำลังลองใหม่");
        m_portReopening = waiting;
        setLastError(m_portError);
        syncPortState();
    }

    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, port] { listen(port); });
    timer->start(int(delay * 1000));
    m_retries.insert(port, timer);
}

void FTPServer::setReady(quint16 port, bool ready)
{
    if (port == m_env.checkPort) {
        if (m_checkListening != ready) {
            m_checkListening = ready;
            emit checkListeningChanged();
        }
        return;
    }
    // The list is rebuilt in the order of m_env.ports, so the order in which the ports opened
    // neither shows nor counts as a change.
    QSet<quint16> open(m_listeningPorts.begin(), m_listeningPorts.end());
    if (ready)
        open.insert(port);
    else
        open.remove(port);
    QList<quint16> now;
    for (quint16 p : m_env.ports)
        if (open.contains(p))
            now.append(p);
    if (now != m_listeningPorts) {
        m_listeningPorts = now;
        emit listeningPortsChanged();
    }
    if (m_listening != !now.isEmpty()) {
        m_listening = !now.isEmpty();
        emit listeningChanged();
    }
    if (!now.isEmpty() && !m_portError.isEmpty()) {
        // The last error is cleared only while it is still the port text; a different problem
        // reported since then stays.
        if (m_lastError == m_portError)
            setLastError(QString());
        m_portError.clear();
        m_portReopening = false;
    }
    syncPortState();
}

void FTPServer::syncPortState()
{
    // The order of the tests decides: off outranks all, one open port means ok, and without an
    // error text the ports are still starting. What remains is reopening or busy.
    FTPPortState state = FTPPortState::busy;
    if (!m_enabled)
        state = FTPPortState::off;
    else if (!m_listeningPorts.isEmpty())
        state = FTPPortState::ok;
    else if (m_portError.isEmpty())
        state = FTPPortState::starting;
    else if (m_portReopening)
        state = FTPPortState::reopening;
    if (state == m_portState)
        return;
    m_portState = state;
    emit portStateChanged();
}
