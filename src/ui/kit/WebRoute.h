#pragma once

#include <QUrl>

// Whether two addresses name the same page, apart from their fragment.
namespace WebRoute {

// Scheme and host equal ignoring letter case (two absent ones are equal, one
// absent is not), equal ports, exactly equal paths and equal queries (both
// absent, or both present and equal); the fragment is not compared.
bool sameDocument(const QUrl& a, const QUrl& b);

} // namespace WebRoute
