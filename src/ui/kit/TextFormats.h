#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QFont;

// Small text formats shared by the pages (times: core/ThaiTime.h, sizes: core/Fmt.h).
namespace TextFormats {

// "—" without a value, else the grouped decimal number.
QString num(const std::optional<qint64>& n);

// `text` as rich text with `pieces`, each found after the one before it, set
// in `font` (family and size); everything else keeps the label's own font.
QString withPiecesIn(const QString& text, const QStringList& pieces, const QFont& font);

} // namespace TextFormats
