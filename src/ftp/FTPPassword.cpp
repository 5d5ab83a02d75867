/*
 * Finds the camera's password, serves it at once and gets it kept, in the system's credential
 * store or, where there is none to use, in a private file. The constructor asks the store;
 * stored() then adopts its password, serves a temporary one, or goes on through fromFile() to
 * keep() and keepInFile(). Answers come later, so each chain of requests carries a round number
 * and an answer from an older round is dropped. While m_asking is true, storeChanged() and check()
 * start nothing. File work runs on a queue of one thread and reports back on the main thread.
 */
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

#include <cstdio>

namespace {

// Same text as kCredentialKey but another place: this is a key in the application's settings, that
// one an entry in the credential store.
const QString kLegacyPasswordKey = QStringLiteral("ftpPassword");
const QString kCredentialService = QStringLiteral("app.vorbel.vivadi");
const QString kCredentialKey = QStringLiteral("ftpPassword");

// A password is a few characters: anything longer at the file's path is not ours.
constexpr qint64 kFileLimit = 1024;
// Where a file that is not taken as the private file is moved, beside it.
const QString kSetAsideSuffix = QStringLiteral(".set-aside");

// What the FTP page shows beside the password while the system's store does
// not keep it.
const QString kNotKept = QStringLiteral(
    "ที่เก็บรหัสผ่านยังไม่รับรหัสนี้ — ใช้ได้จนกว่าจะปิดแอพ ปลดล็อกที่เก็บรหัสผ่านแล้วแอพจะเก็บให้เอง");
// Shown when the file holds the password because there is no store; kNowhere takes its place when
// writing the file failed too.
const QString kNoService =
    QStringLiteral("เครื่องนี้ไม่มีที่เก็บรหัสผ่าน — เก็บไว้ในไฟล์ของแอพ ใช้ต่อได้");
const QString kNotKeptUnreachable = QStringLiteral(
    "ติดต่อที่เก็บรหัสผ่านไม่ได้ — รหัสนี้ใช้ได้จนกว่าจะปิดแอพ ที่เก็บรหัสผ่านกลับมาทำงานแล้วแอพจะเก็บให้เอง");
const QString kNotKeptNoAnswer = QStringLiteral(
    "ที่เก็บรหัสผ่านไม่ตอบ — รหัสนี้ใช้ได้จนกว่าจะปิดแอพ ที่เก็บรหัสผ่านตอบแล้วแอพจะเก็บให้เอง");
const QString kNowhere =
    QStringLiteral("เก็บรหัสไม่ได้ทั้งในที่เก็บรหัสผ่านและในไฟล์ — ใช้ได้เฉพาะรอบนี้");

// Lines of the FTP log about where the password comes from.
const QString kStaleLegacy =
    QStringLiteral("ลบรหัสในการตั้งค่าของแอพรุ่นก่อน — ที่เก็บรหัสผ่านมีรหัสกล้องอยู่แล้ว");
const QString kLegacyBesideFile =
    QStringLiteral("ลบรหัสในการตั้งค่าของแอพรุ่นก่อน — ไฟล์ของแอพมีรหัสกล้องอยู่แล้ว");
const QString kStaleFile = QStringLiteral("ลบไฟล์รหัสของแอพที่ค้างไว้ — ที่เก็บรหัสผ่านมีรหัสกล้องอยู่แล้ว");

QString refusalText(PrivateFile::Refusal why)
{
    switch (why) {
    case PrivateFile::Refusal::link: return QStringLiteral("เป็นลิงก์");
    case PrivateFile::Refusal::notRegular: return QStringLiteral("ไม่ใช่ไฟล์ธรรมดา");
    case PrivateFile::Refusal::otherOwner: return QStringLiteral("เป็นไฟล์ของผู้ใช้อื่น");
    case PrivateFile::Refusal::openMode: return QStringLiteral("สิทธิ์ของไฟล์ไม่ใช่ 0600");
    // The size in this text is kFileLimit (1024 bytes) written out, so the two have to change
    // together.
    case PrivateFile::Refusal::tooBig: return QStringLiteral("ใหญ่เกิน 1 KB");
    case PrivateFile::Refusal::unreadable: return QStringLiteral("เปิดอ่านไม่ได้");
    }
    return {};
}

// Readable and writable by the user alone, from its creation on.
bool writeKept(const QString& path, const QString& password)
{
    // The result of mkpath() is not used: replace() alone decides the answer. The UTF-8 written
    // here is what Filed::password() decodes.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return PrivateFile::replace(path, password.toUtf8());
}

// The private file's reads, writes and removals, one after another in order.
QThreadPool& fileQueue()
{
    // The single thread is what gives the order: a removal queued by dropFile() ends before a
    // write queued later by keepInFile() begins, so it cannot delete the newer file. The pool is
    // never deleted, so no static destructor waits for its jobs at exit.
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

const QString FTPPassword::standInNote =
    QStringLiteral("ที่เก็บรหัสผ่านล็อกอยู่ — รหัสนี้ใช้ชั่วคราว ปลดล็อกแล้วรหัสเดิมจะกลับมา");
const QString FTPPassword::unreachableNote = QStringLiteral(
    "ติดต่อที่เก็บรหัสผ่านไม่ได้ — รหัสนี้ใช้ชั่วคราว ที่เก็บรหัสผ่านกลับมาทำงานแล้วรหัสเดิมจะกลับมาเอง");
const QString FTPPassword::noAnswerNote = QStringLiteral(
    "ที่เก็บรหัสผ่านไม่ตอบ — รหัสนี้ใช้ชั่วคราว ที่เก็บรหัสผ่านตอบแล้วรหัสเดิมจะกลับมาเอง");
const QString FTPPassword::noCollectionNote =
    QStringLiteral("ที่เก็บรหัสผ่านของเครื่องนี้ยังไม่ได้ตั้งค่า — เก็บไว้ในไฟล์ของแอพ ใช้ต่อได้");
const QString FTPPassword::keyringKey = QStringLiteral("ftpPasswordWasInKeyring");

// What was found at the private file's path; a file that is not taken is
// moved aside at once, so that nothing reads or replaces it later.
struct FTPPassword::Filed {
    PrivateFile::Read read;
    bool setAside = false; // a refused file was moved aside
    // Set only by dropFile(), once it has deleted a file that could be read.
    bool removed = false;

    QString password() const
    {
        // A missing, refused or blank file gives an empty string, which fromFile() takes as no
        // password. White space around it is cut, so a file holding "abc" and a line break gives
        // "abc".
        return read.status == PrivateFile::Read::Status::ok ? QString::fromUtf8(read.bytes).trimmed() : QString();
    }

    // On the file queue.
    static Filed take(const QString& path)
    {
        Filed f;
        f.read = PrivateFile::read(path, kFileLimit);
        // Only a refused file is moved. rename() moves a link itself and not its target, and
        // replaces an ordinary file set aside earlier under the same name.
        if (f.read.status == PrivateFile::Read::Status::refused)
            f.setAside = std::rename(QFile::encodeName(path).constData(),
                                     QFile::encodeName(path + kSetAsideSuffix).constData())
                == 0;
        return f;
    }
};

FTPPassword::FTPPassword(SettingsStore& settings, CredentialStore& credentials, QString keptFile, Log log, Log tell,
                         QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_credentials(credentials)
    , m_keptFile(std::move(keptFile))
    , m_log(std::move(log))
    , m_tell(std::move(tell))
{
    // The store may call back after this object is gone; the QPointer is then null and the call
    // does nothing.
    m_credentials.watch([self = QPointer<FTPPassword>(this)] {
        if (self)
            self->storeChanged();
    });
    // Until this read is answered m_known stays false, and nobody is given a password that the
    // store's own would replace a moment later.
    readStore(&CredentialStore::read);
}

QString FTPPassword::random()
{
    // The letters i, l and o and the digits 0 and 1 are left out, as they are easily misread. That
    // leaves 31 characters, so bounded() gives 0 to 30, and eight picks make 31^8, about 850
    // billion, possible passwords.
    static const QString kAlphabet = QStringLiteral("abcdefghjkmnpqrstuvwxyz23456789");
    QString out;
    for (int i = 0; i < 8; ++i)
        out.append(kAlphabet.at(int(QRandomGenerator::system()->bounded(quint32(kAlphabet.size())))));
    return out;
}

int FTPPassword::begin()
{
    // Starts a new chain of requests. Raising the number makes answers still on their way to an
    // older chain fail current(), so they cannot undo what the new chain decides.
    m_asking = true;
    return ++m_round;
}

void FTPPassword::done(int round)
{
    // A late call for an older round must not clear the flag while a newer chain is still waiting.
    if (current(round))
        m_asking = false;
}

// `how` is read() or check() of the store; both ask for the same entry and have their answer
// handled by stored().
void FTPPassword::readStore(void (CredentialStore::*how)(const QString&, const QString&, CredentialStore::Reply))
{
    const int round = begin();
    (m_credentials.*how)(kCredentialService, kCredentialKey,
                         [self = QPointer<FTPPassword>(this), round](const CredentialStore::Result& r) {
                             if (self && self->current(round))
                                 self->stored(r);
                         });
}

void FTPPassword::check()
{
    // A request under way is left to finish, since a new one would raise the round and throw its
    // answer away.
    if (!m_asking && standIn())
        readStore(&CredentialStore::check);
}

std::optional<StandInReason> FTPPassword::standInOf(Source source)
{
    switch (source) {
    case Source::standIn: return StandInReason::locked;
    case Source::unreachable: return StandInReason::unreachable;
    case Source::noAnswer: return StandInReason::noAnswer;
    case Source::none:
    case Source::keyring:
    case Source::file:
    case Source::settings:
    case Source::made: return std::nullopt;
    }
    return std::nullopt;
}

// The keyring's password wins; only a store that holds none (or no store at
// all) looks at the private file and the settings.
void FTPPassword::stored(const CredentialStore::Result& r)
{
    const int round = m_round;
    switch (r.status) {
    case CredentialStore::Status::ok:
        // An empty password in the store counts as none: it falls through both cases below to the
        // search in the file and the settings.
        if (!r.value.isEmpty()) {
            done(round);
            adopt(r.value, Source::keyring);
            setStoreError({}, {});
            dropLegacy(kStaleLegacy);
            dropFile();
            return;
        }
        [[fallthrough]];
    case CredentialStore::Status::noService:
        // The status is tested again because an empty `ok` result also arrives here, and it must
        // not be mistaken for a missing service.
        if (r.status == CredentialStore::Status::noService && hadKeyring()) {
            serveStandIn(Source::unreachable, unreachableNote, r);
            return;
        }
        [[fallthrough]];
    case CredentialStore::Status::notFound:
    case CredentialStore::Status::noCollection: // keeps nothing, as one that holds none
        onFileQueue(
            this, [path = m_keptFile] { return Filed::take(path); },
            [this, round, r](const Filed& filed) {
                // Reported even when the round is over, because take() has already moved the file
                // by then.
                setAside(filed);
                if (current(round))
                    fromFile(filed, r);
            });
        return;
    case CredentialStore::Status::unavailable:
        serveStandIn(Source::standIn, standInNote, r);
        return;
    case CredentialStore::Status::noAnswer:
        serveStandIn(Source::noAnswer, noAnswerNote, r);
        return;
    }
}

// Never overwrite a password the store may still hold: a stand-in serves
// until the store can be read, and is kept nowhere.
void FTPPassword::serveStandIn(Source source, const QString& note, const CredentialStore::Result& r)
{
    done(m_round);
    if (!m_known)
        adopt(random(), source);
    else if (standIn())
        adopt(m_value, source);
    setStoreError(note, r.error);
}

bool FTPPassword::hadKeyring() const
{
    return m_settings.boolean(keyringKey);
}

void FTPPassword::fromFile(const Filed& filed, const CredentialStore::Result& r)
{
    const int round = m_round;
    const bool noService = r.status == CredentialStore::Status::noService;
    const QString inFile = filed.password();
    const QString legacy = m_settings.string(kLegacyPasswordKey).value_or(QString());
    // Without a store the file is already the right place, so its password is adopted and nothing
    // is written. With a store that holds none, the same password goes on to keep(), which removes
    // the file once the store has taken it.
    if (noService && !inFile.isEmpty()) {
        done(round);
        adopt(inFile, Source::file);
        dropLegacy(kLegacyBesideFile);
        setStoreError(kNoService, r.error);
        return;
    }
    if (!inFile.isEmpty())
        adopt(inFile, Source::file);
    else if (!legacy.isEmpty())
        adopt(legacy, Source::settings);
    else if (!m_known || m_source == Source::standIn)
        adopt(m_known ? m_value : random(), Source::made); // a stand-in becomes the kept password
    if (noService)
        keepInFile(m_value, r);
    else
        keep(m_value);
}

void FTPPassword::adopt(const QString& password, Source source)
{
    const Source before = m_source;
    // Recorded also after a successful write by keep(), since that too adopts the password as the
    // keyring's.
    if (source == Source::keyring && !hadKeyring())
        m_settings.setValue(keyringKey, true);
    if (source != m_source) {
        m_source = source;
        switch (source) {
        case Source::none: break;
        case Source::keyring: m_log(QStringLiteral("รหัสกล้องมาจาก: ที่เก็บรหัสผ่านของระบบ")); break;
        case Source::file: m_log(QStringLiteral("รหัสกล้องมาจาก: ไฟล์ของแอพ")); break;
        case Source::settings: m_log(QStringLiteral("รหัสกล้องมาจาก: การตั้งค่าของแอพรุ่นก่อน")); break;
        case Source::made: m_log(QStringLiteral("รหัสกล้องมาจาก: สุ่มใหม่")); break;
        case Source::standIn: m_log(QStringLiteral("รหัสกล้องมาจาก: รหัสชั่วคราว (ที่เก็บรหัสผ่านล็อกอยู่)")); break;
        case Source::unreachable:
            m_log(QStringLiteral("รหัสกล้องมาจาก: รหัสชั่วคราว (ติดต่อที่เก็บรหัสผ่านไม่ได้)"));
            break;
        case Source::noAnswer: m_log(QStringLiteral("รหัสกล้องมาจาก: รหัสชั่วคราว (ที่เก็บรหัสผ่านไม่ตอบ)")); break;
        }
    }
    // The value is stored before any signal, so a listener reads the new one. On the first
    // adoption changed() comes before knownChanged(), while m_known is still false.
    if (password != m_value) {
        m_value = password;
        emit changed();
    }
    if (!m_known) {
        m_known = true;
        emit knownChanged();
    }
    // Reasons are compared, not sources: going from made to keyring is silent, going from locked
    // to unreachable is signalled.
    if (standInOf(before) != standInOf(m_source))
        emit standInChanged();
}

void FTPPassword::keep(const QString& password)
{
    // Goes on with the caller's round instead of starting one; a caller that begins a new chain,
    // such as regenerate(), calls begin() first.
    const int round = m_round;
    m_asking = true;
    m_credentials.write(kCredentialService, kCredentialKey, password,
                        [self = QPointer<FTPPassword>(this), password, round](const CredentialStore::Result& r) {
                            if (!self || !self->current(round))
                                return;
                            using Status = CredentialStore::Status;
                            const bool noService = r.status == Status::noService;
                            // The file is used only where no keyring has ever served or the store
                            // has no collection. The round stays open, and keepInFile() ends it.
                            if ((noService && !self->hadKeyring()) || r.status == Status::noCollection) {
                                self->keepInFile(password, r);
                                return;
                            }
                            self->done(round);
                            if (r.status != Status::ok) {
                                // Tried again whenever the store may take it; a file
                                // beside a keyring would lose to it at the next start.
                                const QString& why = noService                      ? kNotKeptUnreachable
                                                     : r.status == Status::noAnswer ? kNotKeptNoAnswer
                                                                                    : kNotKept;
                                self->setStoreError(why, r.error);
                                return;
                            }
                            // Removed only now that the store has the password, so a failed write
                            // loses nothing. It has to come before adopt(), which changes
                            // m_source, and it leaves dropLegacy() nothing to report as stale.
                            if (self->m_source == Source::settings)
                                self->m_settings.remove(kLegacyPasswordKey); // moved
                            self->adopt(password, Source::keyring);
                            self->setStoreError({}, {});
                            self->dropLegacy(kStaleLegacy);
                            self->dropFile();
                        });
}

void FTPPassword::keepInFile(const QString& password, const CredentialStore::Result& refused)
{
    const int round = m_round;
    m_asking = true;
    onFileQueue(
        this, [path = m_keptFile, password] { return writeKept(path, password); },
        [this, password, refused, round](bool written) {
            if (!current(round))
                return;
            done(round);
            // A failed write leaves the source and the old setting untouched: the password goes on
            // serving, and the next start can still find the one in the settings.
            if (written) {
                if (m_source == Source::settings)
                    m_settings.remove(kLegacyPasswordKey); // moved
                adopt(password, Source::file);
            }
            const QString kept = refused.status == CredentialStore::Status::noCollection ? noCollectionNote : kNoService;
            setStoreError(written ? kept : kNowhere, refused.error);
        });
}

// The store holds the password: whatever sits at the file's path goes; a
// file that held another password is worth a line.
void FTPPassword::dropFile()
{
    onFileQueue(
        this,
        [path = m_keptFile] {
            // take() moves a refused file aside instead of deleting it; only a file that was read
            // in full is removed here.
            Filed f = Filed::take(path);
            if (f.read.status == PrivateFile::Read::Status::ok)
                f.removed = QFile::remove(path);
            return f;
        },
        [this, kept = m_value](const Filed& filed) {
            // `kept` is the password at the time of the call, so a change made while the job was
            // queued does not make the file look like it held another one.
            setAside(filed);
            if (filed.removed && filed.password() != kept)
                m_log(kStaleFile);
        });
}

void FTPPassword::dropLegacy(const QString& why)
{
    if (!m_settings.contains(kLegacyPasswordKey))
        return;
    // An empty setting is removed without a line in the log.
    if (!m_settings.string(kLegacyPasswordKey).value_or(QString()).isEmpty())
        m_log(why);
    m_settings.remove(kLegacyPasswordKey);
}

void FTPPassword::setAside(const Filed& filed)
{
    if (filed.read.status != PrivateFile::Read::Status::refused)
        return;
    const QString why = refusalText(filed.read.refusal);
    const QString text = filed.setAside
        ? QStringLiteral("ไฟล์รหัสผ่าน FTP ของแอพใช้ไม่ได้ (") + why + QStringLiteral(") — ย้ายไปไว้เป็น ")
            + QFileInfo(m_keptFile).fileName() + kSetAsideSuffix + QStringLiteral(" แล้ว ไม่ได้นำรหัสในไฟล์มาใช้")
        : QStringLiteral("ไฟล์รหัสผ่าน FTP ของแอพใช้ไม่ได้ (") + why
            + QStringLiteral(") และย้ายออกไม่ได้ — ไม่ได้นำรหัสในไฟล์มาใช้");
    m_log(text);
    m_tell(text);
}

// The store may take or give the password now.
void FTPPassword::storeChanged()
{
    // A chain under way already ends in a decision, and before the first answer there is no
    // password to keep or compare.
    if (m_asking || !m_known)
        return;
    switch (m_source) {
    case Source::standIn:
    case Source::unreachable:
    case Source::noAnswer:
    case Source::file:
        readStore(&CredentialStore::read);
        return;
    case Source::settings:
    case Source::made:
        // These passwords are still waiting to be kept, so they are written without reading first.
        begin();
        keep(m_value);
        return;
    case Source::none:
    case Source::keyring:
        return;
    }
}

void FTPPassword::setStoreError(const QString& text, const QString& reason)
{
    // The same text again is neither logged nor signalled, even with another reason, so repeated
    // attempts do not fill the log.
    if (text == m_storeError)
        return;
    m_storeError = text;
    if (!text.isEmpty())
        m_log(reason.isEmpty() ? text : text + QStringLiteral(" (") + reason + QLatin1Char(')'));
    emit storeErrorChanged();
}

void FTPPassword::regenerate()
{
    // The new round comes first, or the answer to an earlier read could put the old password back.
    // If the store refuses the write, the new password stays in use as made, and storeChanged()
    // tries again.
    begin();
    adopt(random(), Source::made);
    keep(m_value);
}
