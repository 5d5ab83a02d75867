// Data connections of a session: passive and active mode, the wait for a
// data connection, listings and the abort of a running transfer.
#include "ftp/FTPSession.h"

#include "ftp/FTPNet.h"
#include "ftp/FTPServer.h"
#include "ftp/TcpConnection.h"
#include "ftp/TcpListener.h"

#include <QHostAddress>
#include <QPointer>

#include <unistd.h>

// Finds each transfer its data connection. PASV, EPSV, PORT and EPRT only prepare a way to
// connect, replacing the one prepared before; withData() then gives the transfer's handler a
// connection that is already there, one still to come in at the listener, or one opened to the
// camera. Waits remember the m_xferID they began with, and abortXfer() and doneXfer() raise it, so
// a late connection or timeout sees that its transfer is over. One timer, m_timer, serves every
// wait, so arming it for one purpose ends the previous one.
bool FTPSession::abortXfer()
{
    // Read before the teardown below clears these members, so the caller learns whether there was
    // a transfer to abort.
    const bool running = m_pump || m_connecting || m_pendingData || m_openTemp;
    ++m_xferID;
    if (m_connecting) {
        m_connecting->close();
        m_connecting->deleteLater();
        m_connecting = nullptr;
    }
    m_pendingData = nullptr;
    m_timer.stop();
    discardTemp();
    return running;
}

// Closes the listener and a connection that arrived before its transfer command. The socket of a
// running upload is not touched: it left m_dataConn when the transfer started.
void FTPSession::dropPassive()
{
    if (m_pasvListener) {
        m_pasvListener->close();
        m_pasvListener->deleteLater();
        m_pasvListener = nullptr;
    }
    m_pendingData = nullptr;
    if (m_dataConn) {
        m_dataConn->close();
        m_dataConn->deleteLater();
        m_dataConn = nullptr;
    }
}

// The orderly end of a transfer. Unlike abortXfer() it leaves the temporary file alone, so
// stored() must take over m_openTemp itself.
void FTPSession::doneXfer()
{
    ++m_xferID;
    m_pump.reset();
    m_timer.stop();
}

void FTPSession::arm(int ms, std::function<void()> action)
{
    m_timer.stop();
    // Without this the actions of earlier calls would stay connected and all run at the next
    // timeout.
    m_timer.disconnect();
    connect(&m_timer, &QTimer::timeout, this, std::move(action));
    m_timer.start(ms);
}

std::optional<QString> FTPSession::localIP() const
{
    const QString host = m_conn->localHost();
    if (host.isEmpty())
        return std::nullopt;
    // Cuts off the scope of a link-local address: "fe80::1%eth0" becomes "fe80::1".
    return host.section(QLatin1Char('%'), 0, 0);
}

void FTPSession::passive(bool extended)
{
    m_activeTarget.reset();
    dropPassive();
    QString address;
    // Only the PASV reply carries an address. The camera reached the control connection's own
    // address, so that is preferred; loopback is offered only to a client on this machine, and a
    // control connection over IPv6 falls back to the first LAN address.
    if (!extended) {
        QString local = localIP().value_or(QString());
        if (local.startsWith(QLatin1String("::ffff:"), Qt::CaseInsensitive))
            local = local.mid(7);
        const bool quad = FTPNet::isDottedQuad(local);
        if (quad && !local.startsWith(QLatin1String("127.")))
            address = local;
        else if (quad && isLocal())
            address = local;
        else if (!m_server->lanIPs().isEmpty())
            address = m_server->lanIPs().first();
        else if (isLocal())
            address = QStringLiteral("127.0.0.1");
        else {
            send(QStringLiteral("425 No IPv4 address"));
            return;
        }
    }
    auto* listener = new TcpListener(this);
    if (listener->listen(0) != 0) {
        delete listener;
        send(QStringLiteral("425 Cannot open data connection"));
        return;
    }
    // The listener goes along so that acceptData() can tell a connection to a replaced listener
    // from one to the current listener.
    connect(listener, &TcpListener::accepted, this, [this, listener](int fd) { acceptData(listener, fd); });
    m_pasvListener = listener;
    const quint16 port = listener->port();
    if (extended) {
        send(QStringLiteral("229 Entering Extended Passive Mode (|||") + QString::number(port) + QStringLiteral("|)"));
        return;
    }
    // The port travels as two bytes: 50000 is sent as 195,80, since 195 * 256 + 80 = 50000.
    send(QStringLiteral("227 Entering Passive Mode (") + QString(address).replace(QLatin1Char('.'), QLatin1Char(','))
         + QLatin1Char(',') + QString::number(port >> 8) + QLatin1Char(',') + QString::number(port & 0xff)
         + QLatin1Char(')'));
}

void FTPSession::acceptData(TcpListener* listener, int fd)
{
    auto* conn = new TcpConnection(fd, this);
    // Refuses a connection from a listener already replaced, and a further one while an upload is
    // running.
    if (listener != m_pasvListener || m_pump) {
        conn->close();
        conn->deleteLater();
        return;
    }
    // Only the camera of this control connection may use its data port.
    const QString from = FTPNet::ip(conn->peerHost());
    if (!isPeer(from)) {
        m_server->log(from, QStringLiteral("refused"),
                      QStringLiteral("ช่องข้อมูลจากที่อยู่อื่น (ไม่ใช่ ") + m_remoteIP + QStringLiteral(") ถูกปิดทันที"));
        conn->close();
        conn->deleteLater();
        return;
    }
    // The newest connection wins; one parked here earlier was never used.
    if (m_dataConn) {
        m_dataConn->close();
        m_dataConn->deleteLater();
    }
    m_dataConn = conn;
    if (m_pendingData) {
        // Both members are emptied before the call, because the step takes over the connection and
        // may itself begin or end a transfer. With no step waiting, the connection stays parked in
        // m_dataConn for the next withData().
        auto start = std::move(m_pendingData);
        m_pendingData = nullptr;
        m_dataConn = nullptr;
        start(conn);
    }
}

bool FTPSession::isPeer(const QString& address) const
{
    return QHostAddress(address).isEqual(QHostAddress(m_remoteIP), QHostAddress::TolerantConversion);
}

void FTPSession::portCommand(const QString& arg)
{
    const QStringList parts = arg.split(QLatin1Char(','));
    QList<int> n;
    for (const QString& p : parts) {
        bool ok = false;
        const int v = p.trimmed().toInt(&ok, 10);
        if (!ok || v < 0 || v > 255)
            break;
        n.append(v);
    }
    if (parts.size() != 6 || n.size() != 6 || n[4] * 256 + n[5] == 0) {
        send(QStringLiteral("501 Bad PORT"));
        return;
    }
    const QString address = QStringLiteral("%1.%2.%3.%4").arg(n[0]).arg(n[1]).arg(n[2]).arg(n[3]);
    if (!isPeer(address)) {
        // No connections to third parties on a camera's behalf.
        m_server->log(m_remoteIP, QStringLiteral("refused"), QStringLiteral("PORT ไปที่อยู่อื่น: ") + address);
        send(QStringLiteral("500 Illegal PORT command"));
        return;
    }
    dropPassive();
    m_activeTarget = std::make_pair(address, quint16(n[4] * 256 + n[5]));
    send(QStringLiteral("200 PORT OK"));
}

void FTPSession::eprtCommand(const QString& arg)
{
    const QChar delimiter = arg.isEmpty() ? QLatin1Char('|') : arg.at(0);
    const QStringList parts = arg.split(delimiter, Qt::SkipEmptyParts);
    bool ok = false;
    const int port = parts.size() == 3 ? parts[2].toInt(&ok, 10) : 0;
    QString address;
    if (ok && port >= 1 && port <= 65535) {
        QHostAddress host;
        if (parts[0] == QLatin1String("1") && FTPNet::isDottedQuad(parts[1]) && host.setAddress(parts[1])
            && host.protocol() == QAbstractSocket::IPv4Protocol)
            address = host.toString();
        else if (parts[0] == QLatin1String("2") && host.setAddress(parts[1])
                 && host.protocol() == QAbstractSocket::IPv6Protocol)
            address = host.toString();
    }
    if (address.isEmpty()) {
        send(QStringLiteral("501 Bad EPRT"));
        return;
    }
    if (!isPeer(address)) {
        m_server->log(m_remoteIP, QStringLiteral("refused"), QStringLiteral("EPRT ไปที่อยู่อื่น: ") + address);
        send(QStringLiteral("500 Illegal EPRT command"));
        return;
    }
    dropPassive();
    m_activeTarget = std::make_pair(address, quint16(port));
    send(QStringLiteral("200 EPRT OK"));
}

// Returns true once the preliminary reply is sent; the handler then runs at once or when the
// connection comes, and owns that connection. On false the 425 reply has been sent and the handler
// will not run, so the caller must undo its own preparations. Callers end the previous transfer
// first, since the current m_xferID is what marks this one.
bool FTPSession::withData(const QString& preliminary, DataHandler handler)
{
    const int generation = m_xferID;
    QPointer<FTPSession> self(this);
    auto startStep = [self, generation, handler](TcpConnection* conn) {
        // The session may have gone or moved on to another transfer during the wait; nobody else
        // would close the connection then.
        if (!self || self->m_ended || self->m_xferID != generation) {
            conn->close();
            conn->deleteLater();
            return;
        }
        self->m_timer.stop();
        // A listener serves one transfer; the next one needs a new PASV or EPSV.
        if (self->m_pasvListener) {
            self->m_pasvListener->close();
            self->m_pasvListener->deleteLater();
            self->m_pasvListener = nullptr;
        }
        handler(conn, generation);
    };
    if (m_dataConn) {
        send(preliminary);
        TcpConnection* conn = m_dataConn;
        m_dataConn = nullptr;
        startStep(conn);
        return true;
    }
    if (m_pasvListener) {
        send(preliminary);
        m_pendingData = startStep;
        arm(m_server->env().dataWaitMs, [this, generation] { waitTimedOut(generation); });
        return true;
    }
    if (m_activeTarget) {
        const auto [address, port] = *m_activeTarget;
        // A PORT or EPRT target is good for one transfer, too.
        m_activeTarget.reset();
        send(preliminary);
        m_connecting = TcpConnection::connectTo(address, port, this);
        m_pendingData = startStep;
        // Identifies this attempt in the handlers below: abortXfer() clears m_connecting, so a
        // signal from an attempt already given up is ignored.
        TcpConnection* connecting = m_connecting;
        connect(connecting, &TcpConnection::connected, this, [this, connecting] {
            if (connecting != m_connecting)
                return;
            m_connecting = nullptr;
            auto start = std::move(m_pendingData);
            m_pendingData = nullptr;
            if (start)
                start(connecting);
        });
        connect(connecting, &TcpConnection::failed, this, [this, connecting] {
            if (connecting == m_connecting)
                activeFailed();
        });
        arm(m_server->env().dataWaitMs, [this, generation] { waitTimedOut(generation); });
        return true;
    }
    send(QStringLiteral("425 Use PASV or PORT first"));
    return false;
}

void FTPSession::waitTimedOut(int generation)
{
    // The connection may have come, or the transfer ended, just before the timeout was handled.
    if (m_xferID != generation || (!m_pendingData && !m_connecting))
        return;
    abortXfer();
    dropPassive();
    send(QStringLiteral("425 Data connection timed out"));
}

void FTPSession::activeFailed()
{
    // Also removes the temporary file that stor() made before the connection was tried.
    abortXfer();
    m_server->noteActiveFailed();
    note(FTPEventKind::failed, QStringLiteral("เปิดช่องข้อมูลไปหากล้องไม่ได้ (โหมด PORT)"));
    send(QStringLiteral("425 Cannot open data connection"));
}

// The listing is always empty: the data connection is closed without a byte written, which the
// client reads as the end of the list.
void FTPSession::listing()
{
    abortXfer();
    m_curName.clear();
    m_doneBytes = 0;
    m_lastByteAt = Clock::now();
    withData(QStringLiteral("150 Here comes the listing"), [this](TcpConnection* conn, int generation) {
        conn->close();
        conn->deleteLater();
        if (m_xferID != generation)
            return;
        doneXfer();
        send(QStringLiteral("226 Done"));
    });
}
