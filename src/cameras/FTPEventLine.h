#pragma once

#include "platform/Tint.h"
#include "ftp/FTPEvent.h"

#include <QString>

#include <optional>

// One FTP event as a friendly line for a photographer: a Thai title, a short
// detail, a symbol, a colour and a weight; common camera login mistakes are
// told apart so that the line says what to change in the camera.
struct FTPEventLine {
    enum class Tone { normal, warn, bad, muted };

    // The symbol name and colour that stand for a kind of event.
    struct Look {
        QString symbol;
        Tint color = Tint::accent;
        bool operator==(const Look&) const = default;
    };

    QString title;
    QString detail;
    QString symbol;
    Tint color = Tint::accent;
    Tone tone = Tone::normal;

    // `username` is the user name the server expects; `camera` the display
    // name of the event's camera when the caller knows it.
    static FTPEventLine of(const FTPEvent& ev, const QString& username, const std::optional<QString>& camera);
    // A failed login whose camera sent a user name other than `username`:
    // the name is wrong, whatever the password.
    static bool otherUser(const FTPEvent& ev, const QString& username);
    static Look look(FTPEventKind kind);
    // An event detail with older advice wording replaced by the current one.
    static QString friendly(const QString& text);

    bool operator==(const FTPEventLine&) const = default;
};
