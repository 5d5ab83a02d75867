#pragma once

// This run's full photos sent to one event, as a read of the studio's photo
// count must know them: a photo is in the studio's count from the moment the
// studio takes it, which this computer learns only when the answer comes.
struct UploadTally {
    int added = 0;   // photos taken by the studio that it had no full photo of under that name from here
    int started = 0; // full-photo uploads begun
    int open = 0;    // of those, still on their way: neither written down nor given up

    // Whether no full photo was on its way at any moment from `before` to
    // `after`: a count the studio gave in between holds exactly the
    // `before.added` photos of this run, no more and no fewer.
    static bool stillBetween(const UploadTally& before, const UploadTally& after)
    {
        return before.open == 0 && after.started == before.started;
    }

    bool operator==(const UploadTally&) const = default;
};
