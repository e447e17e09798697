// ZipArchive: libzip over an in-memory buffer; entries are read in pieces and stopped at the caps.
#include "formats/ZipArchive.h"

#include <QCoreApplication>

#include <zip.h>

namespace zl {

namespace {

// The caps are checked after each piece, so an entry whose recorded size is false or absent gets
// past the total and ratio limits by at most this much.
constexpr qint64 kPiece = 64 * 1024;

QString brokenText()
{
    return QCoreApplication::translate("Formats", "архив повреждён или обрезан");
}

QString bombText()
{
    return QCoreApplication::translate(
        "Formats", "распакованные данные архива слишком велики (похоже на «zip-бомбу»)");
}

// Works on whole path parts: "a/../b" is refused, "a..b" passes. Only '/' separates parts here, so
// open() turns backslashes into slashes before it asks.
bool safeName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(u'/') || (name.size() > 1 && name.at(1) == u':'))
        return false;
    for (const QStringView part : QStringView(name).split(u'/')) {
        if (part == u"..")
            return false;
    }
    return true;
}

} // namespace

// On any failure the result is null, and a half-built archive is released by its destructor.
std::unique_ptr<ZipArchive> ZipArchive::open(QByteArray bytes, QString* error, const Limits& limits)
{
    if (!looksLikeZip(bytes)) {
        if (error)
            *error = brokenText();
        return nullptr;
    }
    std::unique_ptr<ZipArchive> archive(new ZipArchive);
    // The bytes must be in their final place first: with a 0 for its free flag, libzip reads
    // straight from this buffer and neither copies nor frees it, so `data_` has to stay unchanged
    // as long as `zip_` is open.
    archive->data_ = std::move(bytes);
    archive->limits_ = limits;
    zip_error_t zerror;
    zip_error_init(&zerror);
    zip_source_t* source = zip_source_buffer_create(
        archive->data_.constData(), zip_uint64_t(archive->data_.size()), 0, &zerror);
    if (source)
        archive->zip_ = zip_open_from_source(source, ZIP_RDONLY, &zerror);
    if (!archive->zip_) {
        // A successful open takes the source over; after a failed one it still belongs to the
        // caller.
        if (source)
            zip_source_free(source);
        zip_error_fini(&zerror);
        if (error)
            *error = brokenText();
        return nullptr;
    }
    zip_error_fini(&zerror);

    const zip_int64_t count = zip_get_num_entries(archive->zip_, 0);
    if (count < 0 || count > limits.entries) {
        if (error)
            *error = count < 0
                         ? brokenText()
                         : QCoreApplication::translate("Formats", "в архиве слишком много файлов");
        return nullptr;
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive->zip_, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!raw)
            continue;
        QString name = QString::fromUtf8(raw);
        name.replace(u'\\', u'/');
        // Of entries with the same name the first wins. A skipped entry is in neither `index_` nor
        // `names_`, so read() reports it as absent.
        if (!safeName(name) || archive->index_.contains(name))
            continue;
        archive->index_.insert(name, zip_uint64_t(i));
        archive->names_ << name;
    }
    return archive;
}

ZipArchive::~ZipArchive()
{
    // Closes without writing anything back. The members go after this body, so `data_` outlives
    // the handle that reads it.
    if (zip_)
        zip_discard(zip_);
}

// An exact match wins, then the first in archive order that differs only in case; a null string
// when there is none.
QString ZipArchive::findCaseInsensitive(const QString& name) const
{
    if (index_.contains(name))
        return name;
    for (const QString& candidate : names_) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return {};
}

std::optional<QByteArray> ZipArchive::read(const QString& name, QString* error)
{
    return readEntry(name, limits_.entryBytes, true, error);
}

std::optional<QByteArray> ZipArchive::readHead(const QString& name, qint64 bytes)
{
    return readEntry(name, qMin(bytes, limits_.entryBytes), false, nullptr);
}

// Multiplying avoids dividing by a packed size of 0. With a ratio of 100 and 1000 packed bytes,
// 100000 unpacked pass and 100001 do not, once past `ratioFreeBytes`.
bool ZipArchive::overTotal(qint64 unpacked, qint64 packed) const
{
    return unpacked > limits_.totalBytes ||
           (unpacked > limits_.ratioFreeBytes && unpacked > packed * limits_.ratio);
}

std::optional<QByteArray> ZipArchive::readEntry(const QString& name, qint64 cap, bool whole,
                                                QString* error)
{
    const auto fail = [error](QString reason) -> std::optional<QByteArray> {
        if (error)
            *error = std::move(reason);
        return std::nullopt;
    };
    const auto found = index_.constFind(name);
    if (found == index_.constEnd())
        return fail(QCoreApplication::translate("Formats", "в архиве нет файла «%1»").arg(name));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip_, *found, 0, &stat) != 0)
        return fail(brokenText());
    // An unrecorded packed size counts as 0, so such an entry fails as soon as it grows past
    // `ratioFreeBytes`.
    const qint64 packed = (stat.valid & ZIP_STAT_COMP_SIZE) ? qint64(stat.comp_size) : 0;
    if (whole && (stat.valid & ZIP_STAT_SIZE)) {
        // The sizes the archive records: a bomb that tells the truth is refused unread.
        const qint64 size = qint64(stat.size);
        const bool packedTight = size > limits_.ratioFreeBytes && size > packed * limits_.ratio;
        if (size > cap || packedTight || overTotal(totalRead_ + size, totalPacked_ + packed))
            return fail(bombText());
    }

    zip_file_t* file = zip_fopen_index(zip_, *found, 0);
    if (!file) {
        const int code = zip_error_code_zip(zip_get_error(zip_));
        zip_error_clear(zip_);
        if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD)
            return fail(QCoreApplication::translate("Formats", "архив защищён паролем"));
        if (code == ZIP_ER_COMPNOTSUPP || code == ZIP_ER_ENCRNOTSUPP)
            return fail(QCoreApplication::translate("Formats", "архив сжат неизвестным способом"));
        return fail(brokenText());
    }
    // Totals run over the archive's lifetime: an entry read twice counts twice, a head read not at
    // all.
    if (whole)
        totalPacked_ += packed;
    QByteArray out;
    // The recorded size is only a hint, so the cap bounds what it can reserve.
    if (stat.valid & ZIP_STAT_SIZE)
        out.reserve(qsizetype(qMin<qint64>(qint64(stat.size), cap)));
    std::optional<QString> problem;
    for (;;) {
        // A whole read asks for one byte beyond the cap to tell a full entry from an oversized
        // one. With a cap of 100, an entry of 100 bytes ends on a read of 0, while one of 101
        // reaches 101 and is refused. A head read stops at 100 and succeeds.
        const qint64 room = qMin(kPiece, cap - out.size() + (whole ? 1 : 0));
        if (room <= 0)
            break;
        const qsizetype at = out.size();
        out.resize(at + qsizetype(room));
        const zip_int64_t got = zip_fread(file, out.data() + at, zip_uint64_t(room));
        if (got < 0) {
            problem = brokenText();
            out.resize(at);
            break;
        }
        out.resize(at + qsizetype(got));
        if (got == 0)
            break;
        if (whole) {
            totalRead_ += got;
            const bool tooBig = out.size() > cap;
            const bool tooPacked =
                out.size() > limits_.ratioFreeBytes && out.size() > packed * limits_.ratio;
            // Checked again on the bytes that really came out, as the recorded sizes may be
            // missing or untrue.
            if (tooBig || tooPacked || overTotal(totalRead_, totalPacked_)) {
                problem = bombText();
                break;
            }
        }
    }
    zip_fclose(file);
    if (problem)
        return fail(*problem);
    return out;
}

} // namespace zl
