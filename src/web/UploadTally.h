#pragma once

// This run's full photos sent to one event, as a read of the studio's photo
// count must know them: a photo is in the studio's count from the moment the
// studio takes it, which this computer learns only when the answer comes.
struct UploadTally {
    int added = 0;   // photos taken by the studio that it had no full photo of under that name from here
    int started = 0; // full-photo uploads begun
    int open = 0;    // of those, still on their way: neither written down nor given up

    // How many full photos were on their way at some moment from `before`
    // to `after`: of this run's photos, a count the studio gave in between
    // holds those of `before.added` still in the gallery and any number up
    // to this many more.
    static int inDoubt(const UploadTally& before, const UploadTally& after)
    {
        return before.open + (after.started - before.started);
    }

    bool operator==(const UploadTally&) const = default;
};
