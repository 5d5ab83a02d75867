#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// Scripts run in web pages, with an answer that tells a script error apart
// from a value that is not text (the engine gives both as an empty value).
namespace WebScript {

// `js` evaluated inside a guard: the page answers [text], [""] for a value
// that is not text, or null when the script raised an error.
QString guarded(const QString& js);
// The guarded script's answer: the text, or nothing after an error.
std::optional<QString> answer(const QVariant& value);
// A text as a JavaScript string literal (JSON-encoded, quotes included).
QString literal(const QString& text);

} // namespace WebScript

namespace WebScript {
// A trusted expression evaluated inside the same guard, without eval (for
// pages whose security policy forbids it).
QString guardedExpression(const QString& expression);
} // namespace WebScript
