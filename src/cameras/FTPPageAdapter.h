#pragma once

#include "cameras/FTPPageInputs.h"
#include "cameras/FTPPageSnapshot.h"

class FTPCameraBook;
class SettingsStore;

// Turns the live models into the FTP page's snapshot. Reads only the values
// it is given and the set-up flags of the settings store; changes nothing
// (except persistDelivered, which records a set-up flag).
namespace FTPPageAdapter {

// A photo younger than this (seconds) keeps the page live.
constexpr double liveWindow = 600;
// A photo younger than this (seconds) counts as a camera connected now.
constexpr qint64 connectedWindow = 120;

FTPPageSnapshot make(const FTPPageInputs& in, const FTPCameraBook& book, const SettingsStore& settings);

FTPPageSnapshot::Stage stage(const FTPServerView& ftp, const QDateTime& now);
// The one rule every page uses for "a camera is connected now": a camera is
// logged in, or a photo arrived within connectedWindow (cameras that log out
// after each photo stay connected between shots).
bool cameraConnected(const FTPStats& stats, const QDateTime& now);
// Why the phone-check page is not ready.
QString offReason(const FTPServerView& ftp);
// The newest login event when it is a failed one of the last 15 minutes.
std::optional<FTPEvent> loginProblem(const QList<FTPEvent>& events, const QDateTime& now);
// The newest received photos (at most 5) with the thumbnails at hand.
QList<FTPPageSnapshot::Photo> photos(const FTPPageInputs& in);
// A photo received today has been passed on along the current route.
bool deliveredNow(const FTPPageInputs& in, const SettingsStore& settings);
QList<FTPPageSnapshot::Step> steps(const FTPPageInputs& in, const SettingsStore& settings);
// The deleted output folders the page warns about on a route.
QList<TrashedFolder> trashed(FTPRoute route, const QString& job, const QList<TrashedFolder>& all, const QDateTime& now);
// Enabled, some port listens, none is 21, and no camera is logged in.
bool port21Missing(bool enabled, const QList<quint16>& ports, bool connected);
// Records, once per route, that a received photo has been delivered.
void persistDelivered(const FTPPageInputs& in, SettingsStore& settings);

} // namespace FTPPageAdapter
