#pragma once

#include "core/Upload.h"

#include <QImage>
#include <QStringList>

// Where a sent photo's image files may lie, and a small picture of the first
// readable one. Pure file reads; any thread.
namespace ThumbPaths {

// For every source folder the thumbnail copy ("<folder>/<job>/thumbs/<name>"),
// then for every source folder the photo itself.
QStringList candidates(const Upload& upload, const QStringList& sources);
// The first file that decodes, scaled so that its longer side is at most
// `maxPixel` (never enlarged) and turned upright; null when none does.
QImage load(const QStringList& paths, int maxPixel = 320);

} // namespace ThumbPaths
