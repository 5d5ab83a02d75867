/*
 * Checks how SRC and REMOTE are read from the configuration, whether the remote is the expected
 * one, and how watched, configured and retired folders become either a set of roots or a list of
 * reasons to hold back. Home, default folder and mounted disks are passed in as arguments, so the
 * results do not hang on the machine's own account or disks. Configuration text goes through a
 * real temporary file, and folders that must exist are really created.
 */
#include "events/ReleaseRoots.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kHome = QStringLiteral("/home/ann");
// Expected as the source in each row below where no SRC line can be used.
const QString kDefault = QStringLiteral("/home/ann/Pictures/Vorbel_OUT");

// Gives no value when the text cannot be decoded. The file is read before the temporary folder
// goes away on return.
std::optional<ReleaseRoots::Conf> confOf(const QByteArray& text)
{
    QTemporaryDir dir;
    QFile f(dir.path() + "/vorbel-sync.conf");
    f.open(QIODevice::WriteOnly);
    f.write(text);
    // Closed before reading, so that the buffered bytes are on disk when confValues opens the
    // file.
    f.close();
    return ReleaseRoots::confValues(f.fileName(), kHome, kDefault);
}

} // namespace

TEST(ReleaseRoots, ConfigurationLines)
{
    using Conf = ReleaseRoots::Conf;
    const struct {
        const char* name;
        // Raw bytes, so curly quotes, the byte-order mark and CRLF reach the parser exactly as
        // written.
        QByteArray text;
        // The source comes first, then the remote. A # starts a comment only after a blank:
        // "/data/out#1  # note" gives "/data/out#1".
        Conf conf;
    } cases[] = {
        {"quoted home path with a comment", "SRC=\"~/Shots/OUT\"   # where it went\n", {kHome + "/Shots/OUT", std::nullopt}},
        {"$HOME and ${HOME}", "SRC=$HOME/a\nREMOTE=${HOME}/b\n", {kHome + "/a", kHome + "/b"}},
        {"unquoted value ends before a blank and #", "SRC=/data/out#1  # note\n", {"/data/out#1", std::nullopt}},
        {"curly quotes", "SRC=\xE2\x80\x9C/data/x\xE2\x80\x9D\n", {"/data/x", std::nullopt}},
        {"single quotes, blanks around =", "SRC \t= '/data/y'\n", {"/data/y", std::nullopt}},
        {"byte-order mark and CRLF", "\xEF\xBB\xBFSRC=/data/z\r\nREMOTE=r2:vorbel-photos/events/\r\n",
         {"/data/z", "r2:vorbel-photos/events/"}},
        {"unexpanded shell text is ignored", "SRC=/data/$USER\nSRC=/data/`id`\n", {kDefault, std::nullopt}},
        {"relative SRC is ignored", "SRC=data/out\n", {kDefault, std::nullopt}},
        {"remote without a name: before its first /", "REMOTE=vorbel/photos:x\nREMOTE=:x\n", {kDefault, std::nullopt}},
        {"missing closing quote skips the line", "SRC=\"/data/open\n", {kDefault, std::nullopt}},
        {"text after the closing quote skips the line", "SRC=\"/data/q\" extra\n", {kDefault, std::nullopt}},
        {"later line wins, other keys and comments ignored", "# SRC=/no\nOTHER=/x\nSRC=/one\nSRC=/two\n", {"/two", std::nullopt}},
        {"lower-case key is another key", "src=/lower\n", {kDefault, std::nullopt}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(confOf(c.text), std::optional<Conf>(c.conf)) << c.name;

    // A missing file counts as an empty one and gives the defaults, whereas text that is not UTF-8
    // gives no value at all.
    EXPECT_EQ(ReleaseRoots::confValues("/nonexistent/vorbel-sync.conf", kHome, kDefault), (Conf{kDefault, std::nullopt}));
    EXPECT_FALSE(confOf("SRC=/data/\xFF\xFE\n").has_value()) << "not UTF-8";
}

TEST(ReleaseRoots, RemoteMustBeTheExpectedOne)
{
    // No REMOTE line is accepted, and extra slashes at the end make no difference.
    EXPECT_TRUE(ReleaseRoots::remoteMatches(std::nullopt));
    EXPECT_TRUE(ReleaseRoots::remoteMatches(QStringLiteral("r2:vorbel-photos/events//")));
    EXPECT_FALSE(ReleaseRoots::remoteMatches(QStringLiteral("r2:other/events")));
}

TEST(ReleaseRoots, GatheringTheRoots)
{
    QTemporaryDir dir;
    const QString out = dir.path() + "/out";
    const QString old = dir.path() + "/old";
    QDir().mkpath(out);
    QDir().mkpath(old);
    // With nothing mounted, a path below /media counts as being on an unplugged disk.
    const QStringList noMounts;

    // The configured source equal to a watched folder is not added twice.
    ReleaseRoots::Roots r = ReleaseRoots::gatherRoots({out}, true, ReleaseRoots::Conf{out + "/", std::nullopt}, {}, noMounts);
    // The parts are the folders to search, the go-ahead, the blockers and the retired folders to
    // forget. The trailing slash of the source does not make it a second folder.
    EXPECT_EQ(r, (ReleaseRoots::Roots{{out}, true, {}, {}}));

    // A retired folder that exists joins; one gone while its parent exists is forgotten.
    r = ReleaseRoots::gatherRoots({out}, true, ReleaseRoots::Conf{out, std::nullopt}, {old, dir.path() + "/gone"}, noMounts);
    // The folder to forget does not block: the go-ahead stays true.
    EXPECT_EQ(r, (ReleaseRoots::Roots{{out, old}, true, {}, {dir.path() + "/gone"}}));

    // A retired folder on a removable disk that is not mounted blocks.
    const QString onDisk = "/media/ann/EventSSD/Vorbel_OUT";
    // What an unplugged disk holds cannot be known, so its folder is neither taken as absent nor
    // forgotten.
    r = ReleaseRoots::gatherRoots({out}, true, ReleaseRoots::Conf{out, std::nullopt}, {onDisk}, noMounts);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.blockedBy, QStringList{onDisk});

    // A missing watched folder and a missing configured source block; so does an untrusted list.
    r = ReleaseRoots::gatherRoots({dir.path() + "/nope"}, false, ReleaseRoots::Conf{dir.path() + "/src", std::nullopt}, {}, noMounts);
    // The missing watched folder stays among the roots as well as the blockers, the missing source
    // is only a blocker.
    EXPECT_EQ(r, (ReleaseRoots::Roots{{dir.path() + "/nope"}, false, {dir.path() + "/nope", dir.path() + "/src"}, {}}));

    // An unreadable configuration blocks with that one reason.
    r = ReleaseRoots::gatherRoots({out}, true, std::nullopt, {old}, noMounts);
    // The retired folder exists but is not added: without a configuration only the watched folders
    // come back.
    EXPECT_EQ(r, (ReleaseRoots::Roots{{out}, false, {"vorbel-sync.conf"}, {}}));
}

TEST(ReleaseRoots, RemovableDisks)
{
    // The entry "/" is a parent of every path, yet it must not make a disk under /media count as
    // mounted.
    const QStringList mounts{"/", "/media/ann/CARD"};
    const struct {
        const char* path;
        // "/media/ann" names no disk below the user's folder, so nothing is missing there, and
        // home folders are not looked up among the mounts.
        bool missing;
    } cases[] = {
        {"/media/ann/EventSSD/out", true}, {"/media/ann/CARD/out", false}, {"/run/media/ann/SSD/x", true},
        {"/mnt/backup/x", true},           {"/home/ann/out", false},       {"/media/ann", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReleaseRoots::volumeMissing(c.path, mounts), c.missing) << c.path;
}
