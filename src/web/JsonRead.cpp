/*
 * Turns JSON values into C++ values by checking the type before each conversion, so a mismatch
 * becomes nothing or the fallback. The number readers build on each other: lenientInteger() tries
 * truncated(), which tries integer() and then number(), and only strings reach decimalText().
 * Whole JSON texts go through object() and compact().
 */
#include "web/JsonRead.h"

#include "core/AsciiText.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <cmath>
#include <limits>

namespace JsonRead {

std::optional<qint64> integer(const QJsonValue& v)
{
    if (!v.isDouble())
        return std::nullopt;
    // toInteger() answers its default for fractional or out-of-range values;
    // asking with two defaults tells a real 0 from "not an integer".
    const qint64 value = v.toInteger(0);
    // For 1.5 the two calls give 0 and 1, so the result is nothing; for a real 0 both give 0, so 0
    // is returned.
    if (value != 0 || v.toInteger(1) == 0)
        return value;
    return std::nullopt;
}

std::optional<double> number(const QJsonValue& v)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (!std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<qint64> truncated(const QJsonValue& v)
{
    // Whole values go first to avoid the detour through double, which is exact only up to 2^53:
    // 9007199254740993 would come back as 9007199254740992.
    if (const auto whole = integer(v))
        return whole;
    const auto d = number(v);
    if (!d)
        return std::nullopt;
    const double t = std::trunc(*d);
    // -2^63 is representable exactly; 2^63 is the first value out of range.
    constexpr double lowest = -9223372036854775808.0;
    constexpr double beyond = 9223372036854775808.0;
    // Must precede the cast, which is undefined outside the range. The upper test is >= because
    // 2^63 itself does not fit.
    if (t < lowest || t >= beyond)
        return std::nullopt;
    return static_cast<qint64>(t);
}

static std::optional<qint64> decimalText(const QString& s)
{
    if (s.isEmpty())
        return std::nullopt;
    int i = 0;
    const bool negative = s.at(0) == QLatin1Char('-');
    if (negative || s.at(0) == QLatin1Char('+'))
        i = 1;
    if (i == s.size())
        return std::nullopt;
    // toLongLong() would ignore surrounding spaces, so this test is what refuses " 12 "; "+7"
    // passes because the scan starts after the sign.
    if (!std::all_of(s.begin() + i, s.end(), AsciiText::isDigit))
        return std::nullopt;
    bool ok = false;
    const qint64 value = s.toLongLong(&ok, 10); // accepts the sign, rejects overflow
    if (!ok)
        return std::nullopt;
    return value;
}

qint64 lenientInteger(const QJsonValue& v, qint64 fallback)
{
    if (const auto t = truncated(v))
        return *t;
    // Reached by a number whose integer part does not fit, such as 1e30.
    if (v.isDouble())
        return fallback;
    if (v.isString()) {
        if (const auto t = decimalText(v.toString()))
            return *t;
    }
    return fallback;
}

QString text(const QJsonValue& v, const QString& fallback)
{
    return v.isString() ? v.toString() : fallback;
}

std::optional<QString> optionalText(const QJsonValue& v, bool emptyIsAbsent)
{
    if (!v.isString())
        return std::nullopt;
    QString s = v.toString();
    if (emptyIsAbsent && s.isEmpty())
        return std::nullopt;
    return s;
}

bool flag(const QJsonValue& v, bool fallback)
{
    return v.isBool() ? v.toBool() : fallback;
}

std::optional<QJsonObject> object(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace JsonRead
