// BookFixtures: small books made on the fly for tests and benchmarks: zip archives, FB2 and EPUB
// files, and PDFs drawn line by line with QPdfWriter.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <utility>

namespace zl::test {

using ZipEntries = QList<std::pair<QString, QByteArray>>;

// A zip archive of the entries in order, deflated (stored with `store`).
QByteArray makeZip(const ZipEntries& entries, bool store = false);

// An FB2 document around `body` (the markup inside <body>), UTF-8, with a description and a
// binary section; `extra` goes after the body (more bodies, say).
QByteArray fb2Book(const QString& body, const QString& extra = QString());

// An EPUB: mimetype, container, a package listing `chapters` (name, XHTML bytes) in the folder
// OEBPS/ with the spine in the given order; `spineExtra` is added inside <spine> after them,
// `moreEntries` to the archive.
QByteArray epubBook(const ZipEntries& chapters, const QString& spineExtra = QString(),
                    const ZipEntries& moreEntries = {});

// An EPUB of `chapters` copies of one content document of about `chapterBytes` bytes made of
// one-letter paragraphs ("<p>а</p>", or "<p>а" left open when not `wellFormed`): little to pack,
// a vast number of paragraphs to read. Deflated, or stored with `store`.
QByteArray oneLetterParagraphsEpub(int chapters, qsizetype chapterBytes, bool store = false,
                                   bool wellFormed = true);

// An XHTML content document around `body`.
QByteArray xhtml(const QString& body, const QString& head = QString());

// A line of a PDF page: its text and the left end of its baseline in points from the top left.
struct PdfLine {
    QString text;
    QPointF at;
};
using PdfPage = QList<PdfLine>;

// A PDF of A4 pages with the lines drawn in a 12-point sans font (needs a QGuiApplication).
QByteArray pdfBook(const QList<PdfPage>& pages);

// `paragraphs` laid out on A4 pages as a book does it: justified-width lines of about
// `lineChars` characters, each paragraph's first line indented, no gap between paragraphs, the
// page number at the foot of each page.
QList<PdfPage> bookPages(const QStringList& paragraphs, int lineChars = 70);

// An XML prolog whose document type declares the entity "&l10;", ten levels of tenfold
// expansion (10^10 copies of "ха"): the "billion laughs" attack on a `root` document.
QByteArray entityBombProlog(const QByteArray& root);

// Russian prose of at least `chars` characters in paragraphs of about 60 words.
QStringList russianParagraphs(qsizetype chars);

} // namespace zl::test
