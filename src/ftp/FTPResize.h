#pragma once

#include "platform/PosixFileWriter.h"

#include <QString>

// The direct route's resize: a web-sized JPEG (long edge 2048, quality 80)
// and a thumbnail (long edge 480, quality 70) from a received photo (JPEG,
// PNG, HEIC/HEIF), upright, with the photo's camera and Exif tags. Runs on a
// worker thread; calls for different files may run side by side.
namespace FTPResize {

constexpr int kFullEdge = 2048;
constexpr int kFullQuality = 80;
constexpr int kThumbEdge = 480;
constexpr int kThumbQuality = 70;

enum class Made {
    ok,          // both files written
    undecodable, // not a photo that can be read (or far too large): nothing written
    noSpace,     // decoded, but the disk had no room for an output
    unwritten,   // decoded, but an output could not be put in place otherwise
};

// Each output is written whole to a hidden ".ftp-out-…tmp" file beside it
// and then renamed into place, the thumbnail first: a full-size photo never
// stands under its name without its thumbnail, whenever the process stops.
// Unless ok, neither output of this call remains (the thumbnail is removed
// again when the full-size photo fails) and no temporary file is left.
Made make(const QString& src, const QString& dstFull, const QString& dstThumb,
          FileWriter& files = PosixFileWriter::shared());

} // namespace FTPResize
