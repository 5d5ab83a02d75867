/*
 * Uploads one file over FTP as a chain of callbacks. Each step sends a command and passes expect()
 * the reply code and the step to run next; control bytes gather in m_buf, where check() looks for
 * a reply and runs that step. The chain goes from the greeting through login() to openData(),
 * which connects the data channel and stores the file. Success, errors and the time limit all end
 * in finish(), which reports once and deletes the object.
 */
#include "ftp/FTPClientProbe.h"

#include "core/AsciiText.h"
#include "ftp/TcpConnection.h"

#include <QTimer>

void FTPClientProbe::store(const QString& host, quint16 port, const QString& user, const QString& pass,
                           const QString& name, const QByteArray& data, int limitMs,
                           std::function<void(const QString&)> done, QObject* parent)
{
    // No pointer is kept here: the probe lives until finish() deletes it, or until its parent
    // goes.
    auto* probe = new FTPClientProbe(host, port, user, pass, name, data, parent);
    probe->run(limitMs, std::move(done));
}

FTPClientProbe::FTPClientProbe(QString host, quint16 port, QString user, QString pass, QString name,
                               QByteArray data, QObject* parent)
    : QObject(parent)
    , m_host(std::move(host))
    , m_port(port)
    , m_user(std::move(user))
    , m_pass(std::move(pass))
    , m_name(std::move(name))
    , m_data(std::move(data))
{
}

void FTPClientProbe::run(int limitMs, std::function<void(const QString&)> done)
{
    m_done = std::move(done);
    m_c = TcpConnection::connectTo(m_host, m_port, this);
    connect(m_c, &TcpConnection::failed, this, [this] { finish(QStringLiteral("ต่อไม่ได้")); });
    connect(m_c, &TcpConnection::connected, this, [this] {
        m_c->setReading(true, 4096);
        expect(QStringLiteral("220"), [this] { login(); });
    });
    connect(m_c, &TcpConnection::received, this, [this](const QByteArray& bytes) {
        m_buf += QString::fromUtf8(bytes);
        check();
    });
    // An orderly end without a reply is left to the time limit.
    connect(m_c, &TcpConnection::finished, this, [this](int error) {
        if (error != 0)
            finish(QStringLiteral("ต่อไม่ได้"));
    });
    QTimer::singleShot(limitMs, this, [this] { finish(QStringLiteral("หมดเวลา (15 วิ)")); });
}

void FTPClientProbe::login()
{
    sendLine(QStringLiteral("USER ") + m_user);
    expect(QStringLiteral("331"), [this] {
        sendLine(QStringLiteral("PASS ") + m_pass);
        expect(QStringLiteral("230"), [this] {
            sendLine(QStringLiteral("TYPE I"));
            expect(QStringLiteral("200"), [this] {
                sendLine(QStringLiteral("EPSV"));
                expect(QStringLiteral("229"), [this] { openData(); });
            });
        });
    });
}

void FTPClientProbe::openData()
{
    // For "229 ... (|||50000|)" the digits begin four characters after the "(", and the scan stops
    // at the next "|".
    const qsizetype at = m_lastReply.indexOf(QLatin1String("(|||"));
    if (at < 0) {
        finish(QStringLiteral("อ่านพอร์ตไม่ได้"));
        return;
    }
    qsizetype end = at + 4;
    while (end < m_lastReply.size() && AsciiText::isDigit(m_lastReply.at(end)))
        ++end;
    bool ok = false;
    const uint port = m_lastReply.mid(at + 4, end - at - 4).toUInt(&ok);
    // With no digits the conversion fails, so ok covers an empty port as well.
    if (!ok || port > 65535) {
        finish(QStringLiteral("อ่านพอร์ตไม่ได้"));
        return;
    }
    m_dc = TcpConnection::connectTo(m_host, quint16(port), this);
    connect(m_dc, &TcpConnection::failed, this, [this] { finish(QStringLiteral("ต่อช่องข้อมูลไม่ได้")); });
    connect(m_dc, &TcpConnection::connected, this, [this] {
        // STOR waits until the data connection stands, so that the file can follow the 150 reply
        // directly.
        sendLine(QStringLiteral("STOR ") + m_name);
        expect(QStringLiteral("150"), [this] {
            m_dc->send(m_data, [this] {
                // The zero timer lets the send callback return before its connection is closed.
                // Closing marks the end of the file in FTP's stream mode, which is why 226 is
                // awaited after it.
                QTimer::singleShot(0, this, [this] {
                    if (m_dc)
                        m_dc->close();
                    expect(QStringLiteral("226"), [this] {
                        sendLine(QStringLiteral("QUIT"));
                        finish(QStringLiteral("สำเร็จ: ส่ง ") + m_name + QStringLiteral(" (")
                               + QString::number(m_data.size() / 1024) + QStringLiteral(" KB)"));
                    });
                });
            });
        });
    });
}

void FTPClientProbe::expect(const QString& code, std::function<void()> then)
{
    m_expected = code;
    m_then = std::move(then);
    // The reply may already be in m_buf, and then no further signal need come to trigger the
    // check.
    check();
}

// Takes one complete reply (up to its final "NNN " line) from the buffer
// when one is expected.
void FTPClientProbe::check()
{
    if (!m_then || !m_done)
        return;
    const QStringList pieces = m_buf.split(QStringLiteral("\r\n"));
    // Searches backwards for a line with a space as its fourth character: in "220-Hi", "220 Ready"
    // it takes the second, as "220-" marks a reply that goes on.
    for (auto it = pieces.crbegin(); it != pieces.crend(); ++it) {
        if (it->size() <= 3 || it->at(3) != QLatin1Char(' '))
            continue;
        const QString line = *it;
        const QString reply = m_buf;
        m_buf.clear();
        auto then = std::move(m_then);
        // Cleared before then() runs, because that step usually calls expect() and stores its own
        // successor here.
        m_then = nullptr;
        if (!line.startsWith(m_expected)) {
            finish(QStringLiteral("ตอบ: ") + line);
            return;
        }
        m_lastReply = reply;
        then();
        return;
    }
}

void FTPClientProbe::sendLine(const QString& line)
{
    if (m_c)
        m_c->send((line + QStringLiteral("\r\n")).toUtf8());
}

void FTPClientProbe::finish(const QString& text)
{
    if (!m_done)
        return;
    auto done = std::move(m_done);
    // Emptied before the closes and the report, so that a nested finish() stops at the guard
    // above.
    m_done = nullptr;
    if (m_c)
        m_c->close();
    if (m_dc)
        m_dc->close();
    done(text);
    // Deferred, because this often runs inside a signal from a connection that the probe owns.
    deleteLater();
}
