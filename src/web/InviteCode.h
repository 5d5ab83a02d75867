#pragma once

#include <QString>

#include <cstddef>
#include <optional>

// The rules of a studio key (an invite code handed out by the studio's
// administrator) as the user types or pastes it. The key is a secret: nothing
// here logs or shows it.
namespace InviteCode {

inline constexpr int length = 24;

// The normalised 24-character key (ASCII digits and lower-case letters) of a
// typed or pasted text, or nothing when the text does not hold exactly one.
std::optional<QString> normalize(const QString& text);

// True for a normalised key: exactly 24 ASCII digits and lower-case letters.
bool isKey(const QString& text);

// A hash of a key that stays the same during one run of the application
// (never stored or sent); it lets callers notice that the key changed.
size_t hash(const QString& key);

} // namespace InviteCode
