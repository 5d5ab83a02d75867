#pragma once

#include <QString>

#include <optional>

// The condensed listener state that the pages read.
enum class FTPPortState {
    off,       // the server is switched off
    starting,  // on, no FTP port listens yet, no port problem
    reopening, // on, the system still holds the port; short retries
    busy,      // on, a port cannot be opened; back-off retries
    ok,        // on, at least one FTP port listens
};

QString rawValue(FTPPortState state);
std::optional<FTPPortState> parseFTPPortState(const QString& raw);
