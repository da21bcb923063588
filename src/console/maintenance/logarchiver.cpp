/*
 * Packs a log folder into a zip archive with libzip and then removes what was packed. archive()
 * scans the folder into a list of entries, adds them to a .part file and closes it, which is when
 * libzip reads and compresses the data while reporting progress and polling for cancellation
 * through the callbacks. It then reopens the file to check names and sizes, syncs it, hard-links
 * it to the final name, stamps it with the newest source time, and only then deletes the sources
 * that did not change meanwhile. A failure before the link removes the partial file and leaves
 * every source in place.
 */
#include "console/maintenance/logarchiver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace qv {

namespace {

namespace fs = std::filesystem;

enum class Kind
{
    file,
    link,
    folder
};

// One scanned item; the order of the entries is the order of the archive, of the verification and
// of the removal.
struct Entry
{
    Kind kind;
    QByteArray path; // full path, local encoding
    QString name;    // the name inside the archive, '/' separated
    qint64 size = 0; // file size, or the length of a link's target
    // The lstat modification time, used for the archive's time stamps and to notice a change
    // before the source is deleted.
    timespec mtime{};
    // The full st_mode, type bits included, stored as the entry's Unix external attributes.
    mode_t mode = 0;
    QByteArray target; // a link's target
};

// files counts links and regular files, bytes only regular files; folders and kept items count in
// neither.
struct Scan
{
    std::vector<Entry> entries;
    QStringList kept;
    QString error;
    qint64 files = 0;
    qint64 bytes = 0;
};

bool samestamp(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

QString syserror(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Read permission is tested by really opening the file, so ownership and access lists are taken
// into account.
bool readable(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

Scan scanfolder(const QString &logfolder)
{
    Scan scan;
    // cleanPath drops a trailing slash and . or .. parts before the path becomes the base of every
    // entry name.
    const fs::path root(QFile::encodeName(QDir::cleanPath(logfolder)).toStdString());
    std::error_code error;
    // With directory_options::none, links to folders are not followed, so such a link is archived
    // as a link.
    fs::recursive_directory_iterator it(root, fs::directory_options::none, error);
    if (error) {
        scan.error = QStringLiteral("The log folder %1 cannot be read: %2")
                         .arg(logfolder, QString::fromStdString(error.message()));
        return scan;
    }
    // increment(error) stores a failure instead of throwing; a failure still in error after the
    // loop turns the whole scan into an error.
    for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
        const QByteArray path = QByteArray::fromStdString(it->path().string());
        struct stat info;
        // lstat rather than stat, so a link is described itself and not its target; one failing
        // lstat ends the scan with an error.
        if (::lstat(path.constData(), &info) != 0) {
            scan.error = QStringLiteral("%1: %2").arg(QFile::decodeName(path), syserror(errno));
            return scan;
        }
        Entry entry;
        entry.path = path;
        entry.name = QFile::decodeName(
            QByteArray::fromStdString(it->path().lexically_relative(root).generic_string()));
        entry.mtime = info.st_mtim;
        entry.mode = info.st_mode;
        if (S_ISDIR(info.st_mode)) {
            entry.kind = Kind::folder;
            entry.name += QLatin1Char('/');
        } else if (S_ISLNK(info.st_mode)) {
            entry.kind = Kind::link;
            // For a link, st_size is the length of its target; one more byte is given to readlink.
            QByteArray target(int(info.st_size) + 1, '\0');
            const ssize_t length = ::readlink(path.constData(), target.data(), target.size());
            if (length < 0) {
                // An unreadable link gets no entry, so it is neither archived nor removed.
                scan.kept << QStringLiteral("%1 (link not readable)").arg(entry.name);
                continue;
            }
            target.truncate(int(length));
            entry.target = target;
            entry.size = length;
            // Links count as files for the progress, but add nothing to the byte total.
            ++scan.files;
        } else if (S_ISREG(info.st_mode)) {
            if (!readable(path)) {
                scan.kept << QStringLiteral("%1 (not readable)").arg(entry.name);
                continue;
            }
            entry.kind = Kind::file;
            entry.size = info.st_size;
            ++scan.files;
            scan.bytes += info.st_size;
        } else {
            // Anything else, such as a pipe, socket or device, is reported as kept and never
            // archived.
            scan.kept << QStringLiteral("%1 (not a file)").arg(entry.name);
            continue;
        }
        scan.entries.push_back(std::move(entry));
    }
    // A failure during the walk makes the scan an error, and archive() then writes nothing.
    if (error)
        scan.error = QStringLiteral("The log folder %1 cannot be read: %2")
                         .arg(logfolder, QString::fromStdString(error.message()));
    return scan;
}

// State shared by both libzip callbacks; reported starts at -1, so the first progress call reports
// even a count of 0.
struct Callbacks
{
    const LogArchiver::Events *events;
    qint64 files;
    qint64 reported = -1;
};

void progresscallback(zip_t *, double fraction, void *state)
{
    auto *callbacks = static_cast<Callbacks *>(state);
    // libzip's fraction becomes a file count: with 200 files, 0.4237 gives 84. The count is capped
    // at the total and passed on only when it changes.
    const qint64 done = std::min(callbacks->files, qint64(std::floor(fraction * callbacks->files)));
    if (done != callbacks->reported && callbacks->events->filesdone) {
        callbacks->reported = done;
        callbacks->events->filesdone(done);
    }
}

// A non-zero return asks libzip to stop; zip_close then fails with ZIP_ER_CANCELLED, which
// archive() checks for.
int cancelcallback(zip_t *, void *state)
{
    const auto *callbacks = static_cast<Callbacks *>(state);
    return callbacks->events->cancelled && callbacks->events->cancelled() ? 1 : 0;
}

QString ziperror(zip_t *archive)
{
    return QString::fromLocal8Bit(zip_strerror(archive));
}

// Adds one entry; returns an error text or an empty one.
QString addentry(zip_t *archive, const Entry &entry)
{
    // Names are passed as UTF-8 and flagged so with ZIP_FL_ENC_UTF_8.
    const QByteArray name = entry.name.toUtf8();
    if (entry.kind == Kind::folder) {
        const zip_int64_t index = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
        if (index < 0)
            return ziperror(archive);
        // A folder entry only gets a time, and the result of setting it is not checked.
        zip_file_set_mtime(archive, zip_uint64_t(index), entry.mtime.tv_sec, 0);
        return QString();
    }
    zip_source_t *source =
        entry.kind == Kind::link
            ? zip_source_buffer(archive, entry.target.constData(), zip_uint64_t(entry.size), 0)
            : zip_source_file(archive, entry.path.constData(), 0, entry.size);
    if (!source)
        return ziperror(archive);
    const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // When zip_file_add fails the source still belongs to the caller and must be freed; once
        // added, libzip owns it.
        zip_source_free(source);
        return ziperror(archive);
    }
    const auto at = zip_uint64_t(index);
    const bool store =
        entry.kind == Kind::link || LogArchiver::storedwithoutcompression(entry.name);
    if (zip_set_file_compression(archive, at, store ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 store ? 0 : 9) < 0 ||
        zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX,
                                         zip_uint32_t(entry.mode) << 16) < 0 ||
        zip_file_set_mtime(archive, at, entry.mtime.tv_sec, 0) < 0)
        return ziperror(archive);
    return QString();
}

bool syncfile(const QByteArray &path)
{
    // Also used on a folder path: on Linux a folder opened read-only can be fsynced, which makes a
    // new name in it durable.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Reopens the archive and compares it with what was added.
QString verify(const QByteArray &path, const std::vector<Entry> &entries)
{
    int code = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency while opening it.
    zip_t *archive = zip_open(path.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        return text;
    }
    QString problem;
    if (zip_get_num_entries(archive, 0) != zip_int64_t(entries.size()))
        problem = QStringLiteral("the archive holds %1 entries instead of %2")
                      .arg(zip_get_num_entries(archive, 0))
                      .arg(entries.size());
    // Index i is compared with the i-th entry because entries were added in scan order; folders
    // have no size to compare.
    for (zip_uint64_t i = 0; problem.isEmpty() && i < entries.size(); ++i) {
        zip_stat_t stat;
        const Entry &entry = entries[i];
        if (zip_stat_index(archive, i, 0, &stat) != 0 ||
            QString::fromUtf8(stat.name) != entry.name ||
            (entry.kind != Kind::folder && stat.size != zip_uint64_t(entry.size)))
            problem = QStringLiteral("%1 differs in the archive").arg(entry.name);
    }
    zip_discard(archive);
    return problem;
}

// The source is removed only while it is still what went into the archive.
bool unchanged(const Entry &entry)
{
    struct stat info;
    if (::lstat(entry.path.constData(), &info) != 0)
        return false;
    // For a link only that it is still a link is checked; its target and time are not compared.
    if (entry.kind == Kind::link)
        return S_ISLNK(info.st_mode);
    // A regular file must have the same size and the same nanosecond modification time as when
    // scanned; a file written to meanwhile is kept.
    return S_ISREG(info.st_mode) && info.st_size == entry.size &&
           samestamp(info.st_mtim, entry.mtime);
}

void removesources(const std::vector<Entry> &entries, QStringList &kept)
{
    for (const Entry &entry : entries) {
        if (entry.kind == Kind::folder)
            continue;
        if (!unchanged(entry))
            kept << QStringLiteral("%1 (changed while it was archived)").arg(entry.name);
        else if (::unlink(entry.path.constData()) != 0)
            kept << QStringLiteral("%1 (%2)").arg(entry.name, syserror(errno));
    }
    // Deepest folders first; a folder that still holds something stays.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        // Reverse scan order puts a folder's contents before the folder. rmdir fails on a folder
        // that still holds something and its result is ignored; the root itself is not an entry
        // and is never removed.
        if (it->kind == Kind::folder)
            ::rmdir(it->path.constData());
    }
}

void settime(const QByteArray &path, const std::vector<Entry> &entries)
{
    // The newest time among files and links; folders are skipped. Without any, the archive keeps
    // its own time.
    timespec newest{};
    for (const Entry &entry : entries) {
        if (entry.kind != Kind::folder &&
            (entry.mtime.tv_sec > newest.tv_sec ||
             (entry.mtime.tv_sec == newest.tv_sec && entry.mtime.tv_nsec > newest.tv_nsec)))
            newest = entry.mtime;
    }
    if (newest.tv_sec == 0)
        return;
    // Access and modification time are both set to the newest source time.
    const timespec times[2] = {newest, newest};
    ::utimensat(AT_FDCWD, path.constData(), times, 0);
}

// zlib allocates and frees its large deflate state for every entry. With glibc's defaults that
// memory goes back to the system each time and is faulted in again, which made an archive of
// many small files a hundred times slower; keeping freed memory in the process avoids it.
void keepfreedmemory()
{
#ifdef __GLIBC__
    // Applied once per process: allocations below 16 MiB come from the heap, and free heap memory
    // goes back to the system only above 64 MiB.
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 16 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
    });
#endif
}

} // namespace

bool LogArchiver::storedwithoutcompression(const QString &filename)
{
    static const QSet<QString> suffixes = {
        QStringLiteral("gif"), QStringLiteral("png"), QStringLiteral("z"),   QStringLiteral("zip"),
        QStringLiteral("zoo"), QStringLiteral("arc"), QStringLiteral("lzh"), QStringLiteral("arj"),
        QStringLiteral("taz"), QStringLiteral("tgz"), QStringLiteral("lha"), QStringLiteral("rar"),
        QStringLiteral("ace"), QStringLiteral("cab"), QStringLiteral("gz"),  QStringLiteral("gzip"),
        QStringLiteral("jar")};
    // Only a dot after the last '/' counts, so logs.gz/file has no suffix; the match ignores case,
    // so A.GZ is stored.
    const qsizetype dot = filename.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = filename.lastIndexOf(QLatin1Char('/'));
    return dot > slash && suffixes.contains(filename.mid(dot + 1).toLower());
}

QString LogArchiver::temporaryname(const QString &archivepath)
{
    // The partial archive lies next to the final one, so the later hard link stays within one file
    // system.
    return archivepath + QStringLiteral(".part");
}

LogArchiver::Result LogArchiver::archive(const QString &logfolder, const QString &archivepath,
                                         const Events &events)
{
    keepfreedmemory();
    Result result;
    const auto say = [&events](const QString &text) {
        if (events.message)
            events.message(text);
    };
    Scan scan = scanfolder(logfolder);
    // Items left out by the scan are reported even when the scan failed.
    result.kept = scan.kept;
    if (!scan.error.isEmpty()) {
        result.error = scan.error;
        return result;
    }
    // Both totals are announced before anything is written.
    if (events.totalfiles)
        events.totalfiles(scan.files);
    if (events.totalsize)
        events.totalsize(scan.bytes);

    const QByteArray temporary = QFile::encodeName(temporaryname(archivepath));
    int code = 0;
    // ZIP_TRUNCATE starts over any .part file that already exists.
    zip_t *archive = zip_open(temporary.constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        result.error = QStringLiteral("%1: %2").arg(
            QFile::decodeName(temporary), QString::fromLocal8Bit(zip_error_strerror(&error)));
        zip_error_fini(&error);
        return result;
    }
    Callbacks callbacks{&events, scan.files};
    // Progress is reported at steps of 0.1 % of the work. callbacks lives on this stack frame and
    // must outlive the archive, which zip_close or zip_discard ends within this function.
    zip_register_progress_callback_with_state(archive, 0.001, progresscallback, nullptr,
                                              &callbacks);
    zip_register_cancel_callback_with_state(archive, cancelcallback, nullptr, &callbacks);

    // Adding only queues entries; their data is read and compressed in zip_close.
    for (const Entry &entry : scan.entries) {
        const QString problem = addentry(archive, entry);
        if (!problem.isEmpty()) {
            zip_discard(archive);
            ::unlink(temporary.constData());
            result.error = QStringLiteral("%1: %2").arg(entry.name, problem);
            return result;
        }
    }
    // A cancel from cancelcallback surfaces here as ZIP_ER_CANCELLED and is told apart from other
    // failures.
    if (zip_close(archive) != 0) {
        result.cancelled = zip_error_code_zip(zip_get_error(archive)) == ZIP_ER_CANCELLED;
        result.error = result.cancelled ? QStringLiteral("Cancelled") : ziperror(archive);
        // zip_close failed, so the handle is still open and must be discarded.
        zip_discard(archive);
        ::unlink(temporary.constData());
        return result;
    }
    // An empty folder makes no archive file at all.
    if (scan.entries.empty()) {
        result.archived = true;
        return result;
    }

    // The written .part file is read back before anything depends on it.
    const QString problem = verify(temporary, scan.entries);
    // errno is used only when verify found no problem, that is, when opening or syncing the file
    // failed.
    if (!problem.isEmpty() || !syncfile(temporary)) {
        result.error = QStringLiteral("The archive could not be verified: %1")
                           .arg(problem.isEmpty() ? syserror(errno) : problem);
        ::unlink(temporary.constData());
        return result;
    }
    const QByteArray final = QFile::encodeName(archivepath);
    // link() never replaces an existing file, unlike rename().
    if (::link(temporary.constData(), final.constData()) != 0) {
        // An existing archive of that name stays untouched and every source is kept.
        result.error = QStringLiteral("%1: %2").arg(archivepath, syserror(errno));
        ::unlink(temporary.constData());
        return result;
    }
    ::unlink(temporary.constData());
    // Syncing the folder makes the new name durable; the result is ignored.
    syncfile(QFile::encodeName(QFileInfo(archivepath).absolutePath()));
    settime(final, scan.entries);
    result.archived = true;
    // filesadded counts links as files, as the scan did.
    result.filesadded = scan.files;
    say(QStringLiteral("Archive written: %1").arg(archivepath));

    // Sources are removed only once the archive is written, verified, synced and in place;
    // whatever stays is added to kept.
    removesources(scan.entries, result.kept);
    return result;
}

} // namespace qv
