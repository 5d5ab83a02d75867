#pragma once

#include <QString>

#include <optional>

// Makes one thumbnail of a received photo and reads the camera's identity
// from it. Safe to use off the main thread.
namespace FTPThumbMaker {

inline constexpr int edge = 600;   // the longer side, in pixels
inline constexpr int quality = 80; // JPEG quality

// The result of one thumbnail job.
struct Made {
    bool ok = false;
    std::optional<QString> model;
    std::optional<QString> serial;
    bool operator==(const Made&) const = default;
};

// Makes the thumbnail of `src` at `dst` (through a temporary file beside
// it) and reads the camera's identity. RAW files may use their embedded
// preview.
Made make(const QString& src, const QString& dst, const QString& dir, bool raw);

} // namespace FTPThumbMaker
