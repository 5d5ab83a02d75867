#include "ftp/FTPPassword.h"

#include "core/Background.h"
#include "core/PrivateFile.h"
#include "platform/CredentialStore.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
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

// Readable and writable by the user alone, from its creation on.
bool writeKept(const QString& path, const QString& password)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return PrivateFile::replace(path, password.toUtf8());
}

// What the FTP page shows beside the password while the system's store does
// not keep it.
const QString kTemporary = QStringLiteral("ที่เก็บรหัสผ่านล็อกอยู่ — รหัสนี้ใช้ชั่วคราว ปลดล็อกแล้วรหัสเดิมจะกลับมา");
const QString kInFile =
    QStringLiteral("ที่เก็บรหัสผ่านไม่รับรหัส — เก็บไว้ในไฟล์ของแอพแทน ใช้ต่อได้");
const QString kNoService =
    QStringLiteral("เครื่องนี้ไม่มีที่เก็บรหัสผ่าน — เก็บไว้ในไฟล์ของแอพ ใช้ต่อได้");
const QString kNowhere =
    QStringLiteral("เก็บรหัสไม่ได้ทั้งในที่เก็บรหัสผ่านและในไฟล์ — ใช้ได้เฉพาะรอบนี้");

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
    // The password of this run, or a new one when none is known yet.
    const auto current = [this] { return m_known ? m_value : random(); };
    switch (r.status) {
    case CredentialStore::Status::ok:
        if (!r.value.isEmpty()) {
            adopt(r.value, Kept::store);
            setStoreError({}, {});
            return;
        }
        [[fallthrough]];
    case CredentialStore::Status::notFound: {
        // Nothing kept yet: this run's password (or a new one) becomes the kept one.
        const QString password = current();
        adopt(password, Kept::unsaved);
        keep(password);
        return;
    }
    case CredentialStore::Status::noService: {
        // No store in this session: the private file keeps the password,
        // and the next start uses it again.
        const QString password = current();
        adopt(password, Kept::unsaved);
        keepInFile(password, r);
        return;
    }
    case CredentialStore::Status::unavailable:
        // Never overwrite a password the store may still hold: this one
        // serves until the store can be read, and is kept nowhere.
        if (!m_known)
            adopt(random(), Kept::unread);
        setStoreError(kTemporary, r.error);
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
                                self->keepInFile(password, r);
                                return;
                            }
                            self->m_kept = Kept::store;
                            self->m_settings.remove(kLegacyPasswordKey);
                            (void)QtConcurrent::run(&fileQueue(), [path = self->m_keptFile] { QFile::remove(path); });
                            self->setStoreError({}, {});
                        });
}

void FTPPassword::keepInFile(const QString& password, const CredentialStore::Result& refused)
{
    onFileQueue(
        this, [path = m_keptFile, password] { return writeKept(path, password); },
        [this, password, refused](bool written) {
            if (password != m_value || m_kept == Kept::store)
                return; // replaced, or taken by the store meanwhile (the file goes after this write)
            if (written)
                m_settings.remove(kLegacyPasswordKey); // safely elsewhere now
            const bool none = refused.status == CredentialStore::Status::noService;
            setStoreError(!written ? kNowhere : none ? kNoService : kInFile, refused.error);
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

void FTPPassword::setStoreError(const QString& text, const QString& reason)
{
    if (text == m_storeError)
        return;
    m_storeError = text;
    if (!text.isEmpty())
        m_log(reason.isEmpty() ? text : text + QStringLiteral(" (") + reason + QLatin1Char(')'));
    emit storeErrorChanged();
}

void FTPPassword::regenerate()
{
    const QString password = random();
    adopt(password, Kept::unsaved);
    keep(password);
}
