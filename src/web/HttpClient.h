#pragma once

#include "web/HttpExchange.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

// Sends HTTP requests through libcurl on a thread of its own, which keeps
// the connections alive between requests and writes each body as fast as
// the socket takes it. Redirects are not followed, no cookie or cache is
// kept, and certificate errors are never ignored. The answer of each request
// comes back on the thread this object lives in; requests still running when
// it is destroyed are dropped without an answer. Each request is bounded in
// time and in the length of its reply (see HttpRequest), and none waits for
// another.
class HttpClient : public QObject {
    Q_OBJECT
public:
    // `trustedRoots`: PEM certificates to trust instead of the system's;
    // empty trusts the system's.
    explicit HttpClient(QByteArray trustedRoots = {}, QObject* parent = nullptr);
    ~HttpClient() override;

    // From any thread; `done` runs on this object's thread.
    void send(HttpRequest request, std::function<void(HttpExchange)> done);

private:
    struct Transfer;

    void pump();
    bool start(Transfer& t);
    HttpExchange outcome(Transfer& t, int code);
    void finish(std::unique_ptr<Transfer> t, HttpExchange x);

    const QByteArray m_trustedRoots;
    void* m_multi = nullptr; // CURLM*, touched only on the pump thread after construction

    std::mutex m_lock;
    std::list<std::unique_ptr<Transfer>> m_incoming; // guarded by m_lock
    bool m_stopping = false;                         // guarded by m_lock

    std::list<std::unique_ptr<Transfer>> m_running; // pump thread only
    std::thread m_thread;
};
