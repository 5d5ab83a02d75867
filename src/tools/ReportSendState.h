#pragma once

#include <QDateTime>
#include <QString>

// Where the sending of the administrator report stands.
struct ReportSendState {
    enum class Kind { idle, sending, sent, failed };

    Kind kind = Kind::idle;
    QDateTime at;    // sent: when
    QString message; // failed: the Thai message to show

    static ReportSendState idle() { return {}; }
    static ReportSendState sending() { return {Kind::sending, {}, {}}; }
    static ReportSendState sent(const QDateTime& at) { return {Kind::sent, at, {}}; }
    static ReportSendState failed(const QString& message) { return {Kind::failed, {}, message}; }

    bool operator==(const ReportSendState&) const = default;
};
