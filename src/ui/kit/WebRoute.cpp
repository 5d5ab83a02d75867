/*
 * Compares addresses part by part; testing hasQuery separately tells "/a" from "/a?", whose
 * query() is empty in both cases.
 */
#include "ui/kit/WebRoute.h"

namespace WebRoute {

bool sameDocument(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port() == b.port() && a.path() == b.path()
        && a.hasQuery() == b.hasQuery() && a.query() == b.query();
}

} // namespace WebRoute
