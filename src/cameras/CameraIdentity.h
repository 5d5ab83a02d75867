#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Which camera body took a photo, from the photo's metadata.
namespace CameraIdentity {

// Metadata keys (exiv2 names) that may hold the body serial, in the order
// they are tried: the Exif body serial, the Nikon and Canon maker notes,
// the auxiliary serial.
extern const char* const kSerialKeys[4];

// The camera's display name from the Make and Model tags: none when the
// model is missing or blank; "NIKON " becomes "Nikon "; otherwise the make's
// first word (capitalised) goes in front unless the model starts with it; a
// trailing "_3" or "_2" becomes "III" or "II".
std::optional<QString> prettyModel(const std::optional<QString>& make, const std::optional<QString>& model);

// A serial tag's value, cleaned: its text (a number as decimal), without
// blanks and control characters at either end, at most 40 characters; none
// when nothing is left or it is all zeros.
std::optional<QString> cleanSerial(const QVariant& value);

// The first serial among kSerialKeys in `tags` that survives cleaning.
std::optional<QString> bodySerial(const QVariantMap& tags);

} // namespace CameraIdentity
