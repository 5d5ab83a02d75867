/*
 * Keeps the list of newest photos, their images in memory and their thumbnail files in step.
 * noteReceived() lists a photo at once without a picture and queues the thumbnail job; the job
 * posts its result back to this object's thread, where finish() looks the item up again by id. The
 * list and the images are touched only on that thread, so they need no lock. An item can be
 * replaced or pushed out while its job runs, so results are checked against the current list
 * before they are stored.
 */
#include "cameras/FTPThumbCache.h"

#include "cameras/FTPThumbMaker.h"

#include "ftp/FTPInboxPlan.h"
#include "ftp/FTPNet.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>

namespace {

// Thumbnails loaded into memory at start.
constexpr int kLoadedAtStart = 5;

// Lower case lets names that differ only in case match in noteReceived().
QString lowerStem(const QString& name)
{
    return FTPInboxPlan::stem(name).toLower();
}

// An item from a thumbnail's file name "<milliseconds>_<name>.jpg".
std::optional<FTPThumbCache::Item> fromFileName(const QString& dir, const QString& entry)
{
    if (entry.startsWith(QLatin1Char('.')) || !entry.endsWith(QStringLiteral(".jpg")))
        return std::nullopt;
    // "1700000000000_IMG_1.JPG.jpg" loses its last four characters and splits at index 13 into the
    // time and "IMG_1.JPG". The first underscore is the one that counts, since the photo's own
    // name may hold more.
    const QString base = entry.chopped(4);
    const qsizetype cut = base.indexOf(QLatin1Char('_'));
    if (cut <= 0)
        return std::nullopt;
    const QString millis = base.left(cut);
    // toLongLong() would also take a sign, so the digits are checked first; after that it can fail
    // only on a number too large for 64 bits.
    if (!std::all_of(millis.begin(), millis.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const qint64 ms = millis.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    FTPThumbCache::Item item;
    item.name = base.mid(cut + 1);
    item.time = QDateTime::fromMSecsSinceEpoch(ms);
    item.file = dir + QLatin1Char('/') + entry;
    return item;
}

} // namespace

QString FTPThumbCache::Item::id() const
{
    return QString::number(time.toMSecsSinceEpoch()) + QLatin1Char('_') + name;
}

FTPThumbCache::FTPThumbCache(QString dir, std::function<QDateTime()> now, QObject* parent)
    : QObject(parent)
    , m_dir(std::move(dir))
    , m_now(std::move(now))
{
    // A single thread runs the jobs in the order they were queued, so they never work on the
    // folder at the same time.
    m_queue.setMaxThreadCount(1);
    m_queue.setThreadPriority(QThread::LowPriority);

    QList<Item> found;
    const QStringList entries = QDir(m_dir).entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QString& entry : entries) {
        if (auto item = fromFileName(m_dir, entry))
            found.append(*item);
    }
    std::stable_sort(found.begin(), found.end(), [](const Item& a, const Item& b) { return a.time > b.time; });
    m_items = found.mid(0, keep);
    // These items come from fromFileName(), so their file is set; files whose names it refused
    // stay in the folder.
    for (const Item& extra : found.mid(keep))
        QFile::remove(*extra.file);

    // Restored items after the first five get no image in memory, and image() gives a null one for
    // them.
    QStringList files;
    for (const Item& item : m_items.mid(0, kLoadedAtStart))
        files.append(*item.file);
    if (!files.isEmpty())
        loadImages(files);
}

FTPThumbCache::~FTPThumbCache()
{
    // Queued jobs hold `this` and post to it, so they must finish while the object still exists.
    // Results posted but not yet delivered are dropped by Qt with the object.
    drain();
}

void FTPThumbCache::drain()
{
    m_queue.waitForDone();
}

QImage FTPThumbCache::image(const Item& item) const
{
    return item.file ? m_images.value(*item.file) : QImage();
}

void FTPThumbCache::loadImages(const QStringList& files)
{
    m_queue.start([this, files] {
        QHash<QString, QImage> loaded;
        for (const QString& f : files) {
            QImage image(f);
            if (!image.isNull())
                loaded.insert(f, image);
        }
        QMetaObject::invokeMethod(this, [this, loaded] {
            bool any = false;
            for (auto it = loaded.begin(); it != loaded.end(); ++it) {
                // The item may have left the list during loading. Storing its image then would
                // leave an entry that forget() never comes back to remove.
                const bool held = std::any_of(m_items.begin(), m_items.end(),
                                              [&](const Item& i) { return i.file == it.key(); });
                if (held) {
                    m_images.insert(it.key(), it.value());
                    any = true;
                }
            }
            if (any)
                emit changed();
        }, Qt::QueuedConnection);
    });
}

void FTPThumbCache::noteReceived(const QString& path, const std::optional<QString>& ip)
{
    const QString name = path.section(QLatin1Char('/'), -1);
    const bool raw = FTPInboxPlan::isRaw(name);
    if (!raw && !FTPInboxPlan::isImage(name))
        return;
    const QString stem = lowerStem(name);
    const auto same = std::find_if(m_items.begin(), m_items.end(),
                                   [&](const Item& i) { return lowerStem(i.name) == stem; });
    if (same != m_items.end()) {
        // A RAW file and the JPEG of the same shot: the JPEG is shown.
        if (raw)
            return;
        // A non-RAW image replaces the listed item of the same stem, whether that was a RAW file
        // or an earlier image. The copy is needed because erase() ends the iterator before
        // forget() uses the item.
        const Item old = *same;
        m_items.erase(same);
        forget(old);
    }
    Item item;
    item.name = name;
    item.time = m_now();
    item.ip = ip;
    insert(item);

    // The id serves as the file name so that fromFileName() can rebuild the name and time at the
    // next start.
    const QString thumb = m_dir + QLatin1Char('/') + item.id() + QStringLiteral(".jpg");
    m_queue.start([this, path, thumb, raw, item, dir = m_dir] {
        const FTPThumbMaker::Made made = FTPThumbMaker::make(path, thumb, dir, raw);
        const QImage image = made.ok ? QImage(thumb) : QImage();
        QMetaObject::invokeMethod(this, [=, this] {
            finish(item, made.ok ? std::optional<QString>(thumb) : std::nullopt, image, made.model, made.serial);
        }, Qt::QueuedConnection);
    });
}

void FTPThumbCache::insert(const Item& item)
{
    m_items.prepend(item);
    while (m_items.size() > keep)
        forget(m_items.takeLast());
    emit changed();
}

// Drops what belongs to an item that left the list.
void FTPThumbCache::forget(const Item& item)
{
    // An item whose job is still running has no file yet; finish() deletes the thumbnail when it
    // arrives and finds no item.
    if (!item.file)
        return;
    m_images.remove(*item.file);
    m_queue.start([file = *item.file] { QFile::remove(file); });
}

void FTPThumbCache::finish(const Item& item, const std::optional<QString>& file, const QImage& image,
                           const std::optional<QString>& model, const std::optional<QString>& serial)
{
    bool changedAny = false;
    // A photo without a readable model leaves the last known one in place.
    if (model && m_cameraModel != model) {
        m_cameraModel = model;
        changedAny = true;
    }
    // Comes before the list lookup, so a photo already pushed out still reports its camera. Photos
    // sent from this machine itself are left out, as their address names no camera on the network.
    if (item.ip && !FTPNet::isLoopback(*item.ip) && (model || serial))
        emit identityRead(*item.ip, model, serial);

    // The item passed in is a copy from when the job was queued, and positions may have shifted
    // since. The id depends on time and name only, so it still matches.
    const QString id = item.id();
    const auto it = std::find_if(m_items.begin(), m_items.end(), [&](const Item& i) { return i.id() == id; });
    if (it == m_items.end()) {
        // Newer photos pushed the item out meanwhile.
        if (file)
            m_queue.start([f = *file] { QFile::remove(f); });
    } else if (file) {
        if (!image.isNull())
            m_images.insert(*file, image);
        it->file = file;
        it->serial = serial;
        changedAny = true;
    } else if (serial) {
        // No thumbnail could be made, but the serial read from the metadata is still kept.
        it->serial = serial;
        changedAny = true;
    }
    if (changedAny)
        emit changed();
}
