#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// Defensive readers for values that arrive from the studio's web back end or
// from stored JSON. A missing, null or mistyped value gives "nothing" (or the
// caller's default), and no number, however large or fractional, is ever
// converted in a way that is undefined.
namespace JsonRead {

// A JSON number that is a whole value within the signed 64-bit range.
std::optional<qint64> integer(const QJsonValue& v);

// A JSON number truncated toward zero; nothing when it is not finite or its
// integer part lies outside the signed 64-bit range.
std::optional<qint64> truncated(const QJsonValue& v);

// A JSON number that is finite.
std::optional<double> number(const QJsonValue& v);

// Lenient integer: a whole number, else a truncated number, else a string of
// an optional sign and decimal digits that fits 64 bits; otherwise `fallback`.
qint64 lenientInteger(const QJsonValue& v, qint64 fallback);

// A JSON string, else `fallback`.
QString text(const QJsonValue& v, const QString& fallback = {});

// A JSON string, else nothing. With `emptyIsAbsent` an empty string is nothing too.
std::optional<QString> optionalText(const QJsonValue& v, bool emptyIsAbsent = false);

// JSON true or false, else `fallback`.
bool flag(const QJsonValue& v, bool fallback);

// Parses a whole byte array as a JSON object; nothing when it is not one.
std::optional<QJsonObject> object(const QByteArray& bytes);

// The compact JSON text of an object.
QByteArray compact(const QJsonObject& object);

} // namespace JsonRead
