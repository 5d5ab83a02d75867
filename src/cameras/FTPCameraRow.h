#pragma once

#include "cameras/CameraSignal.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One camera of the day as the FTP page, the overview and the sidebar show it.
struct FTPCameraRow {
    // A photo younger than this (seconds) makes the camera "sending".
    static constexpr double sendingWindow = 120;

    QString id;      // the camera key
    QString letter;  // the letter text of colorIndex (letterOf)
    int colorIndex = 0;
    QString name;    // the nickname, else the default name
    bool customName = false;
    std::optional<QString> model;
    std::optional<QString> serial;
    QString ip;      // the address of the counters shown (the one seen last)
    bool live = false;    // a session of the camera is logged in now
    bool sending = false; // live, or a photo within sendingWindow
    int quietMinutes = 0; // since the last activity; 0 while sending
    qint64 receivedToday = 0;
    std::optional<double> avgSeconds;
    std::optional<qint64> kbps;
    qint64 drops = 0;
    std::optional<QDateTime> lastReceived;
    QDateTime lastSeen;
    CameraSignal signal = CameraSignal::unknown;
    bool recent = false; // a photo within sendingWindow

    // A, B, ... Z, then A2, B2, ... Z2, A3, ...
    static QString letterOf(int index);
    // "เงียบ N นาที" (at least 1) or "เงียบ N ชม." from 60 minutes on.
    static QString quietText(int minutes);
    static QString defaultName(const QString& letter);
    // "ส่งอยู่", "ต่ออยู่" or the quiet text.
    QString statusText() const;

    bool operator==(const FTPCameraRow&) const = default;
};
