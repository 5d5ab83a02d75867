#pragma once

#include "web/HttpExchange.h"

#include <QByteArray>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QObject;

// One network thread of the HTTP client: a libcurl multi handle that keeps
// its connections alive between requests and writes each body as fast as
// the socket takes it. Each answer is handed to the thread of `answerOn`,
// which outlives the pump, or given on the pump's own thread where the
// request asks so; requests still running when the pump is destroyed are
// dropped without an answer.
class HttpPump {
public:
    // `trustedRoots`: PEM certificates to trust instead of the system's;
    // empty trusts the system's.
    HttpPump(QObject* answerOn, QByteArray trustedRoots);
    ~HttpPump();
    HttpPump(const HttpPump&) = delete;
    HttpPump& operator=(const HttpPump&) = delete;

    // From any thread; `done` runs on the thread of `answerOn`, or on the
    // pump's thread when `answerHere` (it must then touch nothing but what
    // it holds itself).
    void send(HttpRequest request, std::function<void(HttpExchange)> done, bool answerHere = false);
    // Requests handed in and not answered yet.
    int load() const { return m_load; }

private:
    struct Transfer;

    void run();
    bool start(Transfer& t);
    HttpExchange outcome(Transfer& t, int code);
    void finish(std::unique_ptr<Transfer> t, HttpExchange x);

    QObject* const m_answerOn;
    const QByteArray m_trustedRoots;
    void* m_multi = nullptr; // CURLM*, touched only on the pump's thread after construction
    std::atomic<int> m_load = 0;

    std::mutex m_lock;
    std::list<std::unique_ptr<Transfer>> m_incoming; // guarded by m_lock
    bool m_stopping = false;                         // guarded by m_lock

    std::list<std::unique_ptr<Transfer>> m_running; // pump thread only
    // The sockets of the pump's connections; curl opens and closes them on
    // the pump's thread, and at the end in the destructor.
    std::vector<int> m_sockets;
    std::thread m_thread;
};
