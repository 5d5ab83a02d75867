#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// The symbol names the screens use, mapped to the icon font's ligature
// names. Icons are drawn as text in that font, so they scale with the text
// size and take any colour.
namespace Icons {

// The ligature for `symbol`; "help_outline" for a name the table lacks.
QString material(const QString& symbol);
// Every symbol of the table.
QStringList symbols();
// `symbol` drawn in `color` as an icon for menus.
QIcon icon(const QString& symbol, const QColor& color);

} // namespace Icons
