#pragma once

#include <QString>

// The result of reading the studio key from web storage.
struct AdminKeyRead {
    enum class Kind {
        key,      // a key was found (non-empty, trimmed)
        notReady, // the storage cannot be read now; try again later
        none,     // the storage was read and the slot is empty or missing
    };
    Kind kind = Kind::none;
    QString value; // the key, when kind is key

    static AdminKeyRead key(const QString& value) { return {Kind::key, value}; }
    static AdminKeyRead notReady() { return {Kind::notReady, {}}; }
    static AdminKeyRead none() { return {Kind::none, {}}; }

    bool operator==(const AdminKeyRead&) const = default;
};
