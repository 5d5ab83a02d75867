/*
 * Turns a photo's metadata into a camera display name and a body serial. prettyModel joins make
 * and model, while bodySerial tries the serial keys in order and takes the first value that
 * cleanSerial accepts. The functions keep no state, and missing data gives an empty result, not an
 * error.
 */
#include "cameras/CameraIdentity.h"

#include "core/Graphemes.h"

#include <QStringList>

namespace {

bool outerJunk(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control || c.isNull();
}

QString stripEnds(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && outerJunk(text.at(begin)))
        ++begin;
    while (end > begin && outerJunk(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString capitalised(const QString& word)
{
    return word.left(1).toUpper() + word.mid(1).toLower();
}

} // namespace

namespace CameraIdentity {

const char* const kSerialKeys[4] = {
    "Exif.Photo.BodySerialNumber",
    "Exif.Nikon3.SerialNumber",
    "Exif.Canon.SerialNumber",
    "Xmp.aux.SerialNumber",
};

std::optional<QString> prettyModel(const std::optional<QString>& make, const std::optional<QString>& model)
{
    if (!model)
        return std::nullopt;
    QString name = model->trimmed();
    if (name.isEmpty())
        return std::nullopt;
    if (name.startsWith(QStringLiteral("NIKON "), Qt::CaseInsensitive)) {
        name = QStringLiteral("Nikon ") + name.mid(6);
    } else if (make) {
        const QStringList words = make->split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Make "ACME CORP" with model "X1" gives "Acme X1"; model "acme X1" already starts with
        // the make and stays as written.
        if (!words.isEmpty() && !name.startsWith(words.first(), Qt::CaseInsensitive))
            name = capitalised(words.first()) + QLatin1Char(' ') + name;
    }
    if (name.endsWith(QStringLiteral("_3")))
        name = name.chopped(2) + QStringLiteral("III");
    else if (name.endsWith(QStringLiteral("_2")))
        name = name.chopped(2) + QStringLiteral("II");
    return name;
}

std::optional<QString> cleanSerial(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const QString text = stripEnds(value.toString());
    // The ends are stripped first, so " 000 " counts as all zeros and gives none, while "0012"
    // keeps its leading zeros.
    if (text.isEmpty() || text.count(QLatin1Char('0')) == text.size())
        return std::nullopt;
    return Graphemes::first(text, 40);
}

std::optional<QString> bodySerial(const QVariantMap& tags)
{
    for (const char* key : kSerialKeys) {
        // A missing key gives an invalid QVariant, which cleanSerial answers with none, so the
        // search moves on to the next key.
        if (auto serial = cleanSerial(tags.value(QString::fromLatin1(key))))
            return serial;
    }
    return std::nullopt;
}

} // namespace CameraIdentity
