#pragma once

// The process's limit on open file descriptors. Every camera connection,
// data connection, file and worker thread takes descriptors; running out
// makes thread starts fail, which ends the process.
namespace OpenFileLimit {

// The soft limit now.
long soft();

// Raises the soft limit to the hard limit (done once at start); returns
// the soft limit afterwards.
long raiseToHard();

} // namespace OpenFileLimit
