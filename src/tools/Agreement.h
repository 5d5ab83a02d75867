#pragma once

#include <QString>
#include <QStringList>

// The usage agreement built into the application: the text the first set-up
// step shows and the version recorded as accepted on this machine.
namespace Agreement {

// The version the application records when the agreement is accepted.
QString version();
QString title();
QString effective();
QString intro();
// The numbered paragraphs: "<n>. <heading> — <body>".
QStringList paragraphs();

} // namespace Agreement
