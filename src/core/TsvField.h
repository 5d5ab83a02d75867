#pragma once

#include <QString>

// The text with every TAB, CR and LF turned into a blank, so that it fits in
// one field of a tab-separated line. Writers and readers of such files key
// their records by this form, so a name holding those characters is found
// again after a restart.
inline QString tsvField(QString text)
{
    for (QChar& c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return text;
}
