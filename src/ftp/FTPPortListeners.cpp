/*
 * Opens the FTP ports and the check port, and turns each outcome into ready ports, a problem text
 * and one state. A port moves from open() or a retry timer to listen(), whose result reaches
 * listenerState() through the event loop; that marks the port ready or hands it to retry(), whose
 * timer calls listen() again. setActive(true) has to come before open(), which does nothing while
 * the switch is off. syncState() derives the state afresh from the other members, so it runs after
 * they change.
 */
#include "ftp/FTPPortListeners.h"

#include "ftp/FTPEventLog.h"
#include "ftp/FTPNet.h"
#include "ftp/TcpListener.h"

#include <QPointer>
#include <QSet>
#include <QTimer>

#include <cerrno>
#include <unistd.h>

FTPPortListeners::FTPPortListeners(QList<quint16> ports, quint16 checkPort, std::function<QDateTime()> now,
                                   FTPEventLog& log, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
    , m_checkPort(checkPort)
    , m_now(std::move(now))
    , m_log(log)
{
}

FTPPortListeners::~FTPPortListeners()
{
    // Timers and listeners are also children of this object; deleting them here takes them off its
    // child list, so QObject's destructor does not delete them again.
    qDeleteAll(m_retries);
    qDeleteAll(m_listeners);
}

void FTPPortListeners::setActive(bool active)
{
    m_active = active;
    syncState(); // "starting" from the switch on, even before the ports are opened
}

QString FTPPortListeners::portList() const
{
    QStringList ports;
    for (quint16 p : m_ports)
        ports.append(QString::number(p));
    return ports.join(QLatin1Char('/'));
}

void FTPPortListeners::open()
{
    if (!m_active)
        return;
    QList<quint16> toOpen;
    // A port in m_retries keeps its timer, so calling open() again does not cut a back-off short.
    for (quint16 port : m_ports + QList<quint16>{m_checkPort})
        if (!m_listeners.contains(port) && !m_retries.contains(port))
            toOpen.append(port);
    if (!toOpen.isEmpty())
        m_log.line(QStringLiteral("-"), QStringLiteral("server"),
                   QStringLiteral("เปิดตู้รับไฟล์ พอร์ต ") + portList() + QStringLiteral(" · หน้าเช็ค ")
                       + QString::number(m_checkPort));
    syncState();
    for (quint16 port : toOpen)
        listen(port);
}

void FTPPortListeners::listen(quint16 port)
{
    if (QTimer* pending = m_retries.take(port))
        delete pending;
    if (!m_active || m_listeners.contains(port))
        return;
    auto* listener = new TcpListener(this);
    const int error = listener->listen(port);
    // Entered whatever the result. A port in m_listeners but not yet in m_listeningPorts counts as
    // still opening, which retry() relies on.
    m_listeners.insert(port, listener);
    connect(listener, &TcpListener::accepted, this, [this, port](int fd) { accept(port, fd); });
    // The outcome is reported from the event loop, as a listener's state
    // change would be, so that every port is opening before any reports.
    QPointer<TcpListener> guard(listener);
    // The listener may be deleted before this runs, by close() for example; the guard is then null
    // and the outcome is dropped.
    QTimer::singleShot(0, this, [this, port, guard, error] {
        if (guard)
            listenerState(port, guard, error);
    });
}

void FTPPortListeners::close()
{
    qDeleteAll(m_retries);
    m_retries.clear();
    m_backoff.clear();
    m_busySince.clear();
    qDeleteAll(m_listeners);
    m_listeners.clear();
    // A stopped port has no last attempt to speak of, so the missing right is forgotten along with
    // the retries.
    for (quint16 port : m_ports)
        setDenied(port, false);
    if (!m_listeningPorts.isEmpty()) {
        m_listeningPorts.clear();
        emit listeningPortsChanged();
        emit listeningChanged();
    }
    if (m_checkListening || m_checkFailed) {
        m_checkListening = false;
        m_checkFailed = false;
        emit checkListeningChanged();
    }
    dropProblem();
    syncState();
}

void FTPPortListeners::forgetProblem()
{
    // Unlike dropProblem(), this emits no problemCleared. With no port open the state goes from
    // busy or reopening to starting, until the next failed retry sets a text again.
    m_problem.clear();
    syncState();
}

void FTPPortListeners::accept(quint16 port, int fd)
{
    // The descriptor reaches no receiver in this case, so it has to be closed here or it would
    // leak.
    if (!m_active) {
        ::close(fd);
        return;
    }
    if (port == m_checkPort)
        emit phoneConnected(fd);
    else
        emit cameraConnected(port, fd);
}

void FTPPortListeners::listenerState(quint16 port, TcpListener* listener, int error)
{
    if (m_listeners.value(port) != listener)
        return; // a replaced or removed listener
    if (port != m_checkPort)
        setDenied(port, error == EACCES || error == EPERM);
    if (error != 0) {
        // The port leaves m_listeners and the ready list before retry() looks at both; otherwise
        // listen() would take it for open and the problem text could be held back.
        m_listeners.remove(port);
        listener->deleteLater();
        setReady(port, false);
        retry(port, error, qt_error_string(error));
        return;
    }
    m_backoff.remove(port);
    m_busySince.remove(port);
    setReady(port, true);
}

void FTPPortListeners::retry(quint16 port, int error, const QString& text)
{
    if (!m_active)
        return;
    const QDateTime now = m_now();
    // The time of the first failure in a row stays until the port opens or close() runs, so the
    // minute of short steps is counted from there and not from the latest attempt.
    const QDateTime since = m_busySince.value(port, now);
    m_busySince.insert(port, since);
    const bool waiting =
        FTPNet::isAddrInUse(error) && since.msecsTo(now) < 60'000 && !FTPNet::someoneListens(port);
    double delay = 2;
    if (!waiting) {
        // The first back-off is 3 s, then 6, 12 and 24; doubling 24 gives 48, which is capped at
        // 30. The 2 s steps of a waiting port are not stored, so they do not lengthen it.
        delay = m_backoff.contains(port) ? qMin(m_backoff.value(port) * 2, 30.0) : 3.0;
        m_backoff.insert(port, delay);
    }
    m_log.line(QStringLiteral("-"), QStringLiteral("server"),
               QStringLiteral("เปิดพอร์ต ") + QString::number(port) + QStringLiteral(" ไม่ได้ (") + text
                   + QLatin1Char(')') + (waiting ? QStringLiteral(" · รอระบบคืนพอร์ต") : QString())
                   + QStringLiteral(" · ลองใหม่ใน ") + QString::number(qint64(delay)) + QStringLiteral(" วิ"));

    // With two FTP ports failing together, the first sees the second still opening and raises
    // nothing; the second finds no other hope and raises the problem once for both.
    bool otherOpening = false;
    for (quint16 p : m_ports)
        if (p != port && m_listeners.contains(p) && !m_listeningPorts.contains(p))
            otherOpening = true;
    if (port != m_checkPort && m_listeningPorts.isEmpty() && !otherOpening) {
        m_problem = waiting ? QStringLiteral("กำลังเปิดพอร์ตใหม่ (รอระบบคืนพอร์ต ~30 วิ)…")
                            : QStringLiteral("เปิดพอร์ต ") + portList()
                + QStringLiteral(" ไม่ได้ — มีโปรแกรมอื่นใช้อยู่? กำลังลองใหม่");
        m_reopening = waiting;
        emit problemRaised(m_problem);
        syncState();
    }

    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, port] { listen(port); });
    timer->start(int(delay * 1000));
    m_retries.insert(port, timer);
}

void FTPPortListeners::setReady(quint16 port, bool ready)
{
    if (port == m_checkPort) {
        // Both flags are compared: a first failure leaves m_checkListening false but turns
        // m_checkFailed true, and must be announced; a second changes neither and stays quiet.
        if (m_checkListening != ready || m_checkFailed == ready) {
            m_checkListening = ready;
            m_checkFailed = !ready;
            emit checkListeningChanged();
        }
        return;
    }
    QSet<quint16> open(m_listeningPorts.begin(), m_listeningPorts.end());
    if (ready)
        open.insert(port);
    else
        open.remove(port);
    // Rebuilt by walking m_ports, since a QSet has no order of its own.
    QList<quint16> now;
    for (quint16 p : m_ports)
        if (open.contains(p))
            now.append(p);
    const bool wasListening = listening();
    if (now != m_listeningPorts) {
        m_listeningPorts = now;
        emit listeningPortsChanged();
    }
    if (wasListening != listening())
        emit listeningChanged();
    // One open FTP port is enough to receive photos, so the text goes even if another port still
    // fails.
    if (!now.isEmpty())
        dropProblem();
    syncState();
}

void FTPPortListeners::setDenied(quint16 port, bool denied)
{
    const bool was = lowPortDenied();
    if (denied)
        m_denied.insert(port);
    else
        m_denied.remove(port);
    // Listeners hear only of the first port denied and the last one cleared, not of each port
    // between.
    if (was != lowPortDenied())
        emit lowPortDeniedChanged();
}

void FTPPortListeners::dropProblem()
{
    m_reopening = false;
    if (m_problem.isEmpty())
        return;
    // The text is copied because the member is cleared before the signal, so a receiver that reads
    // problem() finds it empty.
    const QString text = m_problem;
    m_problem.clear();
    emit problemCleared(text);
}

void FTPPortListeners::syncState()
{
    FTPPortState state = FTPPortState::busy;
    if (!m_active)
        state = FTPPortState::off;
    else if (!m_listeningPorts.isEmpty())
        state = FTPPortState::ok;
    else if (m_problem.isEmpty())
        state = FTPPortState::starting;
    else if (m_reopening)
        state = FTPPortState::reopening;
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged();
}
