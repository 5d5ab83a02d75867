/*
 * Answers one HTTP request on an accepted connection. start() connects the signals, sets a time
 * limit and asks for data; received() collects it until a blank line or the size limit, and
 * reply() sends the page. The time limit, an end of input and the completed send can each lead to
 * close(), so m_closed lets it act once, as m_answered does for the reply.
 */
#include "ftp/FTPCheckConn.h"

#include "ftp/FTPNet.h"
#include "ftp/FTPPhoneCheck.h"
#include "ftp/TcpConnection.h"

#include <QTimer>

namespace {

constexpr qsizetype kMaxRequest = 8192;

} // namespace

FTPCheckConn::FTPCheckConn(TcpConnection* conn, FTPPhoneCheck& check)
    : QObject(&check)
    , m_conn(conn)
    , m_check(check)
{
    m_conn->setParent(this);
}

void FTPCheckConn::start()
{
    connect(m_conn, &TcpConnection::received, this, &FTPCheckConn::received);
    connect(m_conn, &TcpConnection::finished, this, &FTPCheckConn::ended);
    QTimer::singleShot(m_check.closeMs(), this, &FTPCheckConn::close);
    m_conn->setReading(true, kMaxRequest);
}

void FTPCheckConn::received(const QByteArray& bytes)
{
    if (m_closed || m_answered)
        return;
    m_req.append(bytes);
    if (m_req.contains("\r\n\r\n") || m_req.contains("\n\n") || m_req.size() >= kMaxRequest) {
        reply();
        return;
    }
    // Asks for no more than the room left: after 8000 bytes, 192.
    m_conn->setReading(true, kMaxRequest - m_req.size());
}

void FTPCheckConn::ended(int error)
{
    if (m_closed || m_answered)
        return;
    // A clean end still gets an answer for a request without its blank line.
    if (error == 0 && !m_req.isEmpty())
        reply();
    else
        close();
}

void FTPCheckConn::reply()
{
    m_answered = true;
    m_conn->setReading(false);
    // The path is the second word of the first line: "GET /x HTTP/1.1" gives "/x", a lone "GET"
    // gives "/".
    const QString text = QString::fromUtf8(m_req.left(300));
    const QStringList words = text.section(QLatin1Char('\n'), 0, 0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString path = words.size() > 1 ? words.at(1) : QStringLiteral("/");
    const QString peer = FTPNet::ip(m_conn->peerHost());
    m_check.checked(peer, path);

    const QString local = FTPNet::ip(m_conn->localHost());
    const std::optional<QString> address =
        FTPNet::isDottedQuad(local) && !FTPNet::isLoopback(local) ? std::optional<QString>(local) : std::nullopt;
    // A request from this machine's own address (loopback or LAN) gets the
    // page that says nothing about the network.
    const bool fromThisComputer = FTPNet::isLoopback(peer) || m_check.lanIPs().contains(peer);
    const QByteArray body = m_check.page(address, fromThisComputer).toUtf8();
    const QByteArray head = "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
    m_conn->send(head + body, [this] { close(); });
}

void FTPCheckConn::close()
{
    if (m_closed)
        return;
    // Set first, so that a nested call from the steps below returns at once.
    m_closed = true;
    m_conn->close();
    m_check.ended(this);
}
