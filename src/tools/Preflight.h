#pragma once

#include "tools/PluginLog.h"
#include "tools/PreflightDeps.h"
#include "tools/PreflightReport.h"
#include "tools/PreflightTestUpload.h"
#include "web/StudioInfo.h"

#include <qcoro/qcorotask.h>

// The pre-event check: asks the studio who the key belongs to, looks at the
// Lightroom plug-in and its log (in a build that carries it), power, disk,
// the output folder and the FTP server, uploads a test photo when the studio
// can take one, and returns the rows that say in Thai what works, what is at
// risk and what to do.
//
// Async style: a QCoro task. The studio answer and the test upload are
// awaited on the caller's thread; the local probes run together on a worker
// thread so the main thread never waits on the disk.
namespace Preflight {

// What a run found before it judges: everything the rows are made of.
struct Facts {
    QDateTime at;
    ApiResult<MeResult> me = ApiError{};
    QString appVersion;                   // the version text the client sends
    std::optional<QString> pluginVersion; // of the installed plug-in
    PluginLog log;
    std::optional<bool> onAC;
    std::optional<qint64> freeBytes;
    bool hasBattery = false;
    std::optional<bool> loginItem;
    enum class OutFolder { missing, notWritable, ready } outFolder = OutFolder::missing;
    // Present when the test upload ran (a usable, active studio).
    std::optional<PreflightTestUpload::Outcome> test;
};

// The studio can take photos from this machine at all.
bool usable(const StudioInfo& studio);
// The test upload runs for this answer.
bool testRuns(const ApiResult<MeResult>& me);

// One whole check.
QCoro::Task<PreflightReport> run(PreflightDeps deps);
// The local facts (plug-in, log, power, disk, output folder), read in one go.
void readLocal(const PreflightDeps& deps, Facts& facts);
// The rows and flags of a check from its facts.
PreflightReport judge(const PreflightDeps& deps, const Facts& facts);
// This machine's right to send.
PreflightItem deviceItem(const StudioDevice& device);

} // namespace Preflight
