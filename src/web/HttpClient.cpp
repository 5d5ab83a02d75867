#include "web/HttpClient.h"

#include "web/HttpPump.h"

#include <algorithm>

namespace {

// Network threads: as many transfers as a photographer runs at once most
// often, each writing its own bodies.
constexpr int kPumps = 4;

} // namespace

HttpClient::HttpClient(QByteArray trustedRoots, QObject* parent)
    : QObject(parent)
{
    for (int i = 0; i < kPumps; ++i)
        m_pumps.push_back(std::make_unique<HttpPump>(this, trustedRoots));
}

HttpClient::~HttpClient()
{
    // The pumps end first: no answer reaches a client half destroyed.
    m_pumps.clear();
}

void HttpClient::send(HttpRequest request, std::function<void(HttpExchange)> done)
{
    // The least busy thread, the first of equals: requests one after the
    // other keep to one thread and so to its kept-alive connection.
    const auto pump = std::min_element(m_pumps.begin(), m_pumps.end(),
                                       [](const auto& a, const auto& b) { return a->load() < b->load(); });
    (*pump)->send(std::move(request), std::move(done));
}
