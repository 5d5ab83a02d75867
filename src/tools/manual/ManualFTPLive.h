#pragma once

#include <QString>

#include <optional>

struct FTPServerView;

// The values the manual's live FTP card shows: what to type into a camera
// right now, read from the FTP server's published values.
struct ManualFTPLive {
    // The warning shown while the receive switch is off; none while it is on.
    std::optional<QString> switchOff;
    // This computer's LAN address, or a dash and a hint when it has none.
    QString address;
    std::optional<QString> addressCopy; // none when there is no address
    // The listening ports, ascending, five digits each, joined by " หรือ ";
    // "—" while none listens (a closed port is never offered to type).
    QString ports;
    QString username;
    QString password;     // in clear while shown, else eight bullets
    QString passwordCopy; // always the real password
    bool passwordShown = false;
    // "เครื่องนี้อยู่วง 192.168.1.x — ..." when the network is known.
    std::optional<QString> subnetLine;

    bool operator==(const ManualFTPLive&) const = default;

    static ManualFTPLive make(const FTPServerView& ftp, bool showPassword);
};
