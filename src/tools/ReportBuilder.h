#pragma once

#include "tools/ReportContext.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

// The administrator report: one plain text of labelled lines (versions,
// device, studio, uploader state), the in-app and uploader logs and the
// plug-in log's tail, at most 65,024 bytes of UTF-8. Every line is cleaned
// before anything is cut: lines naming the key header are dropped, the home
// folder becomes "~", and the given secrets and every studio-key-shaped word
// become "[ซ่อน]", whatever their letter case. Pure functions.
namespace ReportBuilder {

inline constexpr int maxBytes = 65024;
inline const QString redacted = QStringLiteral("[ซ่อน]");

// Words shaped like a studio key: 24 ASCII letters or digits standing alone.
const QRegularExpression& token();

QString build(const ReportContext& ctx);
// The cleaned line, or none when the whole line must go.
std::optional<QString> redact(const QString& line, const QStringList& secrets);
// The longest beginning of whole characters of at most `bytes` bytes of UTF-8.
QString cut(const QString& text, int bytes);

} // namespace ReportBuilder
