// ZipArchive: reads entries of a zip archive held in memory, with caps against zip bombs.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

struct zip;

namespace zl {

// Caps on what one archive may unpack. The ratio holds for each entry and for all entries read
// from the archive together, so many small entries cannot unpack more than one large one.
struct ZipLimits {
    qint64 entryBytes = 256LL * 1024 * 1024;   // one entry, uncompressed
    qint64 totalBytes = 512LL * 1024 * 1024;   // all entries read from one archive
    qint64 ratio = 200;                        // uncompressed per compressed byte ...
    qint64 ratioFreeBytes = 4LL * 1024 * 1024; // ... checked above this size
    qint64 entries = 50000;
};

class ZipArchive {
public:
    using Limits = ZipLimits;

    // Nothing when the bytes are no zip archive or a broken one; `error` gets the reason.
    static std::unique_ptr<ZipArchive> open(QByteArray bytes, QString* error,
                                            const Limits& limits = {});
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // The bytes start like a zip archive (a local header or an empty archive's directory end).
    static bool looksLikeZip(QByteArrayView head)
    {
        return head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06");
    }

    // Entry names in archive order, with "/" as separator. Names that could point outside the
    // archive's root (absolute, with "..", with a drive letter) are left out: never extracted,
    // they are not looked up either.
    const QStringList& names() const { return names_; }
    bool contains(const QString& name) const { return index_.contains(name); }
    // An entry's name in `names()` matched without regard to ASCII case, or empty.
    QString findCaseInsensitive(const QString& name) const;

    // The whole uncompressed entry, or nothing with the reason in `error`. An entry whose
    // recorded sizes already break the caps is refused before it is unpacked.
    std::optional<QByteArray> read(const QString& name, QString* error);
    // The first `bytes` bytes of an entry (fewer when it is shorter); nothing on an error.
    std::optional<QByteArray> readHead(const QString& name, qint64 bytes);

private:
    ZipArchive() = default;
    std::optional<QByteArray> readEntry(const QString& name, qint64 cap, bool whole,
                                        QString* error);
    // `unpacked` bytes from `packed` compressed ones are past the caps of the whole archive.
    bool overTotal(qint64 unpacked, qint64 packed) const;

    QByteArray data_;
    zip* zip_ = nullptr;
    Limits limits_;
    QStringList names_;
    QHash<QString, quint64> index_;
    qint64 totalRead_ = 0;
    qint64 totalPacked_ = 0; // compressed size of the entries read whole
};

} // namespace zl
