/*
 * Puts the carried plug-in into Lightroom's modules folder and makes the photo folders, with the
 * disk as the only state between calls. install() runs copyPlugin() first and goes on to the
 * folders unless that failed. copyPlugin() compares versions, builds and tidies a complete
 * temporary copy beside the target, and only then renames it into place, so a failed copy leaves
 * the installed plug-in untouched. ensureLatest() answers early when there is nothing to update
 * and otherwise hands over to install().
 */
#include "tools/PluginInstaller.h"

#include "core/VersionInfo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cstdio>
#include <utility>
#include <variant>
#include <fcntl.h>

namespace PluginInstaller {

namespace {

const QString unreadableBundle = QStringLiteral("ปลั๊กอินที่แนบมากับแอพอ่านเลขรุ่นไม่ได้ — โหลดแอพใหม่จากแอดมิน");

bool isFolder(const QString& path)
{
    return QFileInfo(path).isDir();
}

// QFileInfo::exists() follows links and says no for one whose target is gone. The second test
// catches that case, since such a link still occupies the name.
bool exists(const QString& path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

std::optional<QString> bundleFolder(const AppPaths& paths)
{
    if (!paths.bundledPlugin || !isFolder(*paths.bundledPlugin))
        return std::nullopt;
    return *paths.bundledPlugin;
}

// Removes a file or a folder with everything in it. A link is removed
// itself, never what it points to: the user's own folder behind a link in
// the modules folder keeps its contents.
void removeAll(const QString& path)
{
    const QFileInfo info(path);
    // isDir() is also true for a link to a folder, so the link test is what keeps the deletion
    // from reaching the folder behind it.
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

// Copies the folder `from` to the new folder `to`, files and subfolders.
bool copyTree(const QString& from, const QString& to)
{
    // mkdir() makes one level and fails when the folder is already there, so the parent must exist
    // and `to` must be new.
    if (!QDir().mkdir(to))
        return false;
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // The path below `from` is repeated below `to`: with from = /a/P and to = /m/T,
        // /a/P/lib/x.lua goes to /m/T/lib/x.lua. A subfolder has to be listed before its contents,
        // as its mkdir() comes first.
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(info.filePath());
        const bool ok = info.isDir() && !info.isSymLink() ? QDir().mkdir(target) : QFile::copy(info.filePath(), target);
        // A half-made copy is left behind here; copyPlugin() removes it.
        if (!ok)
            return false;
    }
    return true;
}

// Finder's folder files and log files do not belong in the installed plug-in.
void dropLitter(const QString& folder)
{
    // Paths are collected first and deleted after the walk, so the iterator never runs over a tree
    // that is changing. A path already gone with its parent folder does no harm in removeAll().
    QStringList litter;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = it.fileName();
        if (name == QLatin1String(".DS_Store") || name.endsWith(QLatin1String(".log")))
            litter << path;
    }
    for (const QString& path : litter)
        removeAll(path);
}

// Clears temporary copies left by an install that ended before its own clean-up. Two installs must
// not run on the same modules folder at once, since the later one would delete the copy the
// earlier one is still building.
void dropLeftovers(const QString& modules)
{
    const QStringList names = QDir(modules).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (name.startsWith(tempPrefix))
            removeAll(modules + QLatin1Char('/') + name);
    }
}

// The carried plug-in's folder and version, or why there is none to install.
std::variant<std::pair<QString, QString>, PluginInstallResult> bundle(const AppPaths& paths)
{
    // The two refusals differ for install(): after notBundled it still makes the photo folders,
    // after a failure it stops.
    const std::optional<QString> folder = bundleFolder(paths);
    if (!folder)
        return PluginInstallResult::notBundled();
    const std::optional<QString> version = VersionInfo::pluginVersion(*folder);
    if (!version)
        return PluginInstallResult::failed(unreadableBundle);
    return std::pair(*folder, *version);
}

PluginInstallResult copyPlugin(const AppPaths& paths, bool force, const PlaceOps& ops)
{
    const auto carried = bundle(paths);
    if (const auto* refusal = std::get_if<PluginInstallResult>(&carried))
        return *refusal;
    const auto& [source, fresh] = std::get<std::pair<QString, QString>>(carried);

    const QString target = paths.installedPlugin();
    bool replace = false;
    std::optional<QString> old;
    if (isFolder(target)) {
        replace = true;
        old = VersionInfo::pluginVersion(target);
        if (old) {
            // With 2.4.0 carried, an installed 2.5.0 stays even under `force`, an installed 2.4.0
            // is replaced only under `force`, and 2.3.0 is always replaced. An installed folder
            // whose version cannot be read skips this test and is replaced.
            const int c = VersionInfo::compare(fresh, *old);
            if (c < 0 || (c == 0 && !force))
                return PluginInstallResult::upToDate(*old);
        }
    } else if (exists(target)) {
        // A plain file or a broken link holds the name. It is left for the user to remove rather
        // than deleted here.
        return PluginInstallResult::failed(QStringLiteral("มีไฟล์ชื่อ ") + folderName
                                           + QStringLiteral(" ขวางอยู่ใน Modules (ไม่ใช่โฟลเดอร์) — ลบไฟล์นั้นแล้วกดติดตั้งอีกครั้ง"));
    }

    const QString modules = paths.lrModules();
    if (!QDir().mkpath(modules) || !isFolder(modules))
        return PluginInstallResult::failed(QStringLiteral("สร้างโฟลเดอร์ปลั๊กอินของ Lightroom ไม่ได้ (") + modules
                                           + QStringLiteral(") — เช็คสิทธิ์เขียนในบัญชีผู้ใช้นี้"));
    dropLeftovers(modules);

    // The copy sits in the modules folder itself because a rename cannot cross file systems. The
    // eight characters from a new UUID keep its name apart from others.
    const QString temp = modules + QLatin1Char('/') + tempPrefix
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().left(8);
    if (!copyTree(source, temp)) {
        removeAll(temp);
        return PluginInstallResult::failed(QStringLiteral("ก๊อปปลั๊กอินไม่ได้ — ดิสก์อาจเต็ม หรือไม่มีสิทธิ์เขียนโฟลเดอร์ Lightroom"));
    }
    dropLitter(temp);

    // A swap needs both paths to exist and a move needs the target to be free, so `replace` picks
    // the one that fits. If either fails, only the temporary copy is removed and an old plug-in
    // stays where it was.
    if (!(replace ? ops.exchange(temp, target) : ops.move(temp, target))) {
        removeAll(temp);
        return PluginInstallResult::failed(
            replace ? QStringLiteral("แทนที่ปลั๊กอินตัวเก่าไม่ได้ — ปิด Lightroom ก่อน แล้วกดติดตั้งอีกครั้ง")
                    : QStringLiteral("วางปลั๊กอินลงโฟลเดอร์ Lightroom ไม่ได้ — ปิด Lightroom ก่อน แล้วกดติดตั้งอีกครั้ง"));
    }
    if (exists(temp))
        removeAll(temp); // the old plug-in, swapped out

    // The version is read back from the installed place, so the result tells what is really there
    // and not what was meant to be copied.
    const std::optional<QString> now = VersionInfo::pluginVersion(target);
    if (!now)
        return PluginInstallResult::failed(QStringLiteral("ติดตั้งแล้วแต่อ่านเลขรุ่นปลั๊กอินไม่ได้ — กดติดตั้งอีกครั้ง"));
    // A forced install over an equal version also counts as an update, with the same version on
    // both sides. An old version that could not be read is given as "รุ่นเก่า".
    return replace ? PluginInstallResult::updated(old.value_or(QStringLiteral("รุ่นเก่า")), *now)
                   : PluginInstallResult::installed(*now);
}

} // namespace

PlaceOps PlaceOps::live()
{
    PlaceOps ops;
    ops.exchange = [](const QString& a, const QString& b) {
        // The kernel swaps both names atomically, so the target name is never missing in between.
        // The encoded names are temporaries that live until the full expression ends, long enough
        // for the call.
        return ::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD, QFile::encodeName(b).constData(),
                           RENAME_EXCHANGE)
            == 0;
    };
    ops.move = [](const QString& from, const QString& to) {
        // RENAME_NOREPLACE makes the call fail if something has taken the target name since
        // copyPlugin() looked, instead of overwriting it.
        return ::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(),
                           RENAME_NOREPLACE)
            == 0;
    };
    return ops;
}

QString lightroomPrograms(const QString& home)
{
    return home + QStringLiteral("/.wine/drive_c/Program Files/Adobe");
}

bool lightroomClassicFound(const QString& programs)
{
    // A missing folder lists as empty and so counts as not found. Only the start of the name has
    // to match, so a longer name such as "Adobe Lightroom Classic CC" is accepted too.
    const QStringList names = QDir(programs).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return std::any_of(names.begin(), names.end(),
                       [](const QString& n) { return n.startsWith(QStringLiteral("Adobe Lightroom Classic")); });
}

std::optional<QString> bundledVersion(const AppPaths& paths)
{
    const std::optional<QString> folder = bundleFolder(paths);
    return folder ? VersionInfo::pluginVersion(*folder) : std::nullopt;
}

std::optional<PluginInstallResult> ensureLatest(const AppPaths& paths, const PlaceOps& ops)
{
    // Comes before the look at the carried plug-in, so the start-up check never makes a first
    // installation and reports nothing where none exists.
    if (!isFolder(paths.installedPlugin()))
        return std::nullopt;
    const auto carried = bundle(paths);
    if (const auto* refusal = std::get_if<PluginInstallResult>(&carried))
        return *refusal;
    const QString& fresh = std::get<std::pair<QString, QString>>(carried).second;
    const std::optional<QString> installed = VersionInfo::pluginVersion(paths.installedPlugin());
    // An equal or newer installed version ends the check here, without touching the photo folders.
    // An unreadable one falls through and is replaced.
    if (installed && VersionInfo::compare(fresh, *installed) <= 0)
        return PluginInstallResult::upToDate(*installed);
    return install(paths, true, ops);
}

PluginInstallResult install(const AppPaths& paths, bool force, const PlaceOps& ops)
{
    const PluginInstallResult result = copyPlugin(paths, force, ops);
    if (result.kind == PluginInstallResult::Kind::failed)
        return result;
    const QStringList made = createFolders(paths);
    // A build without a plug-in names the button it shows: it only makes the folders.
    const QString again = result.kind == PluginInstallResult::Kind::notBundled
        ? QStringLiteral(" ไม่ได้ — เช็คว่าดิสก์ไม่เต็ม แล้วกด สร้างโฟลเดอร์รูป อีกครั้ง")
        : QStringLiteral(" ไม่ได้ — เช็คว่าดิสก์ไม่เต็ม แล้วกดติดตั้งอีกครั้ง");
    // The first folder missing, in this order, names the failure and replaces the copy's own
    // result, even a successful one.
    for (const QString& folder : {paths.ftpIn(), paths.tetherIn(), paths.vorbelOut()}) {
        if (!made.contains(folder))
            return PluginInstallResult::failed(QStringLiteral("สร้างโฟลเดอร์ ") + folder + again);
    }
    return result;
}

QStringList createFolders(const AppPaths& paths)
{
    QStringList made;
    for (const QString& folder : {paths.ftpIn(), paths.tetherIn(), paths.vorbelOut()}) {
        if (!isFolder(folder))
            QDir().mkpath(folder);
        // Presence afterwards decides, not the answer of mkpath(), so folders that were already
        // there are listed as well. install() relies on this to find the missing one.
        if (isFolder(folder))
            made << folder;
    }
    return made;
}

} // namespace PluginInstaller
