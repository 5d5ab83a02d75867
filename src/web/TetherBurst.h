#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>

// The latest burst of shots in the tether folder (the camera cabled to the
// machine): the modification times of its oldest and newest shot. A burst
// ends at the first gap of more than ten minutes between shots.
struct TetherBurst {
    QDateTime start;
    QDateTime newest;

    // Lower-case extensions of the files that count as shots.
    static const QSet<QString>& exts();
    // Shots of the last two hours in `dir` and in its subfolders changed in
    // that time (not those whose name begins with "_", never deeper); none
    // when there is no such shot. Pure file-system reads; any thread.
    static std::optional<TetherBurst> scan(const QString& dir, const QDateTime& now);

    bool operator==(const TetherBurst&) const = default;
};
