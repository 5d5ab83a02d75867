#pragma once

#include <QChar>
#include <QStringView>

#include <algorithm>

// ASCII character classes, for identifiers, codes and version texts that must
// not take letters or digits of other scripts.
namespace AsciiText {

inline bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
inline bool isLower(QChar c) { return c >= u'a' && c <= u'z'; }
inline bool isLetterOrDigit(QChar c) { return isLower(c) || (c >= u'A' && c <= u'Z') || isDigit(c); }

// Every character is an ASCII letter or digit or one of `extra`.
inline bool onlyLettersDigitsAnd(QStringView s, QStringView extra)
{
    return std::all_of(s.begin(), s.end(), [extra](QChar c) { return isLetterOrDigit(c) || extra.contains(c); });
}

} // namespace AsciiText
