#pragma once

#include "status/OverviewInputs.h"
#include "status/OverviewSnapshot.h"

class FTPCameraBook;
class OverviewModel;
class ThumbStore;

// Turns the live models into the overview's snapshot on every redraw. Never
// waits: pictures come from the stores' memory (a missing one starts its
// load and arrives with a later redraw), the QR image is made only when the
// guest link changes.
namespace OverviewAdapter {

constexpr int recentPhotos = 7;

OverviewSnapshot make(const OverviewInputs& in, OverviewModel& model, ThumbStore& thumbs, const FTPCameraBook& book);

} // namespace OverviewAdapter
