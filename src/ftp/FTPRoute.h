#pragma once

#include <QHash>
#include <QString>

#include <optional>

// Where a received file goes: the Lightroom inbox, or resized straight into
// the current job's output folder.
enum class FTPRoute { lightroom, direct };

QString rawValue(FTPRoute route);
// Exactly "lightroom" or "direct"; anything else gives no value.
std::optional<FTPRoute> parseFTPRoute(const QString& raw);

inline size_t qHash(FTPRoute route, size_t seed = 0) { return qHash(rawValue(route), seed); }
