#include "ftp/FTPPassword.h"

#include "core/Background.h"
#include "platform/CredentialStore.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString kLegacyPasswordKey = QStringLiteral("ftpPassword");
const QString kCredentialService = QStringLiteral("app.vorbel.vivadi");
const QString kCredentialKey = QStringLiteral("ftpPassword");

QString readKept(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

// Readable and writable by the user alone.
bool writeKept(const QString& path, const QString& password)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    f.write(password.toUtf8());
    return f.commit();
}

QString problemText(const QString& reason, bool inFile)
{
    return QStringLiteral("เก็บรหัสผ่าน FTP ในที่เก็บรหัสผ่านของระบบไม่ได้ (") + reason
        + (inFile ? QStringLiteral(") — เก็บไว้ในไฟล์ของแอพแทน จนกว่าที่เก็บรหัสผ่านจะพร้อม")
                  : QStringLiteral(") — รหัสนี้ใช้ได้เฉพาะรอบนี้"));
}

// The private file's reads, writes and removals, one after another in order.
QThreadPool& fileQueue()
{
    static QThreadPool* queue = [] {
        auto* pool = new QThreadPool;
        pool->setMaxThreadCount(1);
        return pool;
    }();
    return *queue;
}

// Runs `work` on the file queue and hands its result to `done` on the main
// thread, unless `context` is gone by then.
template <typename Work, typename Done>
void onFileQueue(QObject* context, Work work, Done done)
{
    inBackgroundVia([](auto job) { (void)QtConcurrent::run(&fileQueue(), std::move(job)); }, context, std::move(work),
                    std::move(done));
}

} // namespace

FTPPassword::FTPPassword(SettingsStore& settings, CredentialStore& credentials, QString keptFile, Log log,
                         QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_credentials(credentials)
    , m_keptFile(std::move(keptFile))
    , m_log(std::move(log))
{
    m_credentials.watch([self = QPointer<FTPPassword>(this)] {
        if (self)
            self->storeChanged();
    });
    onFileQueue(this, [path = m_keptFile] { return readKept(path); }, [this](const QString& filed) { loaded(filed); });
}

QString FTPPassword::random()
{
    static const QString kAlphabet = QStringLiteral("abcdefghjkmnpqrstuvwxyz23456789");
    QString out;
    for (int i = 0; i < 8; ++i)
        out.append(kAlphabet.at(int(QRandomGenerator::system()->bounded(quint32(kAlphabet.size())))));
    return out;
}

// The password waiting in the private file is the newest; then one an
// earlier installation left in the settings; then the store's.
void FTPPassword::loaded(const QString& filed)
{
    if (m_known)
        return; // a new password was made meanwhile
    const QString legacy = m_settings.string(kLegacyPasswordKey).value_or(QString());
    const QString waiting = filed.isEmpty() ? legacy : filed;
    if (!waiting.isEmpty()) {
        adopt(waiting, Kept::unsaved);
        keep(waiting);
        return;
    }
    readStore();
}

void FTPPassword::readStore()
{
    m_asking = true;
    m_credentials.read(kCredentialService, kCredentialKey,
                       [self = QPointer<FTPPassword>(this)](const CredentialStore::Result& r) {
                           if (!self)
                               return;
                           self->m_asking = false;
                           if (self->m_known && self->m_kept != Kept::unread)
                               return; // a new password was made meanwhile
                           self->stored(r);
                       });
}

void FTPPassword::stored(const CredentialStore::Result& r)
{
    switch (r.status) {
    case CredentialStore::Status::ok:
        if (!r.value.isEmpty()) {
            adopt(r.value, Kept::store);
            setStoreError({});
            return;
        }
        [[fallthrough]];
    case CredentialStore::Status::notFound: {
        // Nothing kept yet: this run's password (or a new one) becomes the kept one.
        const QString password = m_known ? m_value : random();
        adopt(password, Kept::unsaved);
        keep(password);
        return;
    }
    case CredentialStore::Status::unavailable:
        // Never overwrite a password the store may still hold: this one
        // serves until the store can be read.
        if (!m_known)
            adopt(random(), Kept::unread);
        setStoreError(problemText(r.error, false));
        return;
    }
}

void FTPPassword::adopt(const QString& password, Kept kept)
{
    m_kept = kept;
    if (password != m_value) {
        m_value = password;
        emit changed();
    }
    if (!m_known) {
        m_known = true;
        emit knownChanged();
    }
}

void FTPPassword::keep(const QString& password)
{
    m_asking = true;
    m_credentials.write(kCredentialService, kCredentialKey, password,
                        [self = QPointer<FTPPassword>(this), password](const CredentialStore::Result& r) {
                            if (!self)
                                return;
                            self->m_asking = false;
                            if (password != self->m_value)
                                return; // replaced meanwhile
                            if (r.status != CredentialStore::Status::ok) {
                                self->keepInFile(password, r.error);
                                return;
                            }
                            self->m_kept = Kept::store;
                            self->m_settings.remove(kLegacyPasswordKey);
                            (void)QtConcurrent::run(&fileQueue(), [path = self->m_keptFile] { QFile::remove(path); });
                            self->setStoreError({});
                        });
}

void FTPPassword::keepInFile(const QString& password, const QString& reason)
{
    onFileQueue(
        this, [path = m_keptFile, password] { return writeKept(path, password); },
        [this, password, reason](bool written) {
            if (password != m_value || m_kept == Kept::store)
                return; // replaced, or taken by the store meanwhile (the file goes after this write)
            if (written)
                m_settings.remove(kLegacyPasswordKey); // safely elsewhere now
            setStoreError(problemText(reason, written));
        });
}

// The store may take or give the password now.
void FTPPassword::storeChanged()
{
    if (m_asking || !m_known)
        return;
    if (m_kept == Kept::unread)
        readStore();
    else if (m_kept == Kept::unsaved)
        keep(m_value);
}

void FTPPassword::setStoreError(const QString& text)
{
    if (text == m_storeError)
        return;
    m_storeError = text;
    if (!text.isEmpty())
        m_log(text);
    emit storeErrorChanged();
}

void FTPPassword::regenerate()
{
    const QString password = random();
    adopt(password, Kept::unsaved);
    keep(password);
}
