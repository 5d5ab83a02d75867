/*
 * Wraps scripts so that their outcome survives the trip back from the page, and unpacks it again.
 * Text travels in a one-item list, while an error travels as null, which answer turns into
 * nothing.
 */
#include "ui/kit/WebScript.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace WebScript {

QString literal(const QString& text)
{
    // The text goes through a one-item array whose brackets are then cut off: a"b becomes
    // ["a\"b"], then "a\"b".
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // "[" literal "]"
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString guarded(const QString& js)
{
    return QStringLiteral("(function(){try{var v=eval(") + literal(js)
        + QStringLiteral(");return [typeof v==='string'?v:''];}catch(e){return null;}})()");
}

std::optional<QString> answer(const QVariant& value)
{
    const QVariantList list = value.toList();
    if (value.typeId() != QMetaType::QVariantList || list.size() != 1)
        return std::nullopt;
    return list.first().toString();
}

} // namespace WebScript

namespace WebScript {

QString guardedExpression(const QString& expression)
{
    return QStringLiteral("(function(){try{var v=(") + expression
        + QStringLiteral(");return [typeof v==='string'?v:''];}catch(e){return null;}})()");
}

} // namespace WebScript
