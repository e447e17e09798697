// RtfWriter: font and colour tables, then the paragraphs: 8-bit Windows-1251 text, a \pard where
// the alignment changes, a group per run of a format other than the default.
#include "formats/RtfWriter.h"

#include <QColor>
#include <QHash>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <cmath>
#include <vector>

namespace zl {

namespace {

// Unicode to Windows-1251 bytes: one lookup per character; 0 where the character has none.
class Cp1251Table {
public:
    Cp1251Table() : bytes_(0x10000, 0)
    {
        QByteArray all(128, '\0');
        for (int b = 0; b < 128; ++b)
            all[b] = static_cast<char>(0x80 + b);
        QStringDecoder decoder("windows-1251");
        const QString chars = decoder.decode(all);
        if (chars.size() != 128)
            return;
        for (int b = 0; b < 128; ++b) {
            const char16_t ch = chars.at(b).unicode();
            // 0x98 is unassigned; it decodes to a C1 control and must not be written for one.
            if (ch >= 0x80 && ch < 0xA0)
                continue;
            bytes_[ch] = static_cast<unsigned char>(0x80 + b);
        }
    }

    unsigned char byteFor(char16_t ch) const { return bytes_[ch]; }

private:
    std::vector<unsigned char> bytes_;
};

const Cp1251Table& cp1251()
{
    static const Cp1251Table table;
    return table;
}

class Writer {
public:
    explicit Writer(const QTextDocument& document) : document_(document) {}

    QByteArray run()
    {
        collectTables();
        QByteArray body;
        for (QTextBlock block = document_.begin(); block.isValid(); block = block.next())
            writeBlock(block, body);

        out_.reserve(body.size() + 512);
        // No \deff: text without a face of its own gets none when read back; other readers take
        // \f0, the document's default font.
        out_ += "{\\rtf1\\ansi\\ansicpg1251\\deflang1049{\\fonttbl";
        for (qsizetype i = 0; i < fonts_.size(); ++i) {
            out_ += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset204 ";
            QString name = fonts_.at(i);
            name.remove(u';');
            writeText(name, out_);
            out_ += ";}";
        }
        out_ += "}\n";
        if (!colors_.empty()) {
            out_ += "{\\colortbl ;";
            for (const QColor& c : colors_) {
                out_ += "\\red" + QByteArray::number(c.red()) + "\\green" +
                        QByteArray::number(c.green()) + "\\blue" + QByteArray::number(c.blue()) +
                        ';';
            }
            out_ += "}\n";
        }
        out_ += "\\viewkind4\\uc1\n";
        out_ += body;
        out_ += "}\n";
        return out_;
    }

private:
    static QStringList families(const QTextCharFormat& format)
    {
        QStringList list = format.fontFamilies().toStringList();
        list.removeAll(QString());
        return list;
    }

    void collectTables()
    {
        fonts_.append(document_.defaultFont().family());
        for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                const QStringList names = families(format);
                if (!names.isEmpty() && !fontIndex_.contains(names.first())) {
                    fontIndex_.insert(names.first(), static_cast<int>(fonts_.size()));
                    fonts_.append(names.first());
                }
                if (format.hasProperty(QTextFormat::ForegroundBrush))
                    colorIndex(format.foreground().color());
                if (format.hasProperty(QTextFormat::BackgroundBrush))
                    colorIndex(format.background().color());
            }
        }
    }

    int colorIndex(const QColor& color)
    {
        const QRgb rgb = color.rgb();
        const auto found = colorIndex_.constFind(rgb);
        if (found != colorIndex_.cend())
            return *found;
        colors_.push_back(QColor::fromRgb(rgb));
        const auto index = static_cast<int>(colors_.size());
        colorIndex_.insert(rgb, index);
        return index;
    }

    // Paragraph properties last until the next \pard, so one is written only where the
    // alignment changes. Runs of the default format are written bare, all others in a group.
    void writeBlock(const QTextBlock& block, QByteArray& out)
    {
        const Qt::Alignment alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        const QByteArray paragraph = alignment & Qt::AlignHCenter   ? "\\qc"
                                     : alignment & Qt::AlignJustify ? "\\qj"
                                     : alignment & Qt::AlignRight   ? "\\qr"
                                                                    : "";
        if (paragraph != paragraph_) {
            out += "\\pard" + paragraph + ' ';
            paragraph_ = paragraph;
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const qsizetype start = out.size();
            out += '{';
            writeFormat(fragment.charFormat(), out);
            if (out.size() == start + 1) {
                out.chop(1);
                writeText(fragment.text(), out);
                continue;
            }
            out += ' '; // ends the last control word
            writeText(fragment.text(), out);
            out += '}';
        }
        out += "\\par\n";
    }

    void writeFormat(const QTextCharFormat& format, QByteArray& out)
    {
        const QStringList names = families(format);
        if (!names.isEmpty())
            out += "\\f" + QByteArray::number(fontIndex_.value(names.first()));
        if (format.hasProperty(QTextFormat::FontPointSize)) {
            const long halfPoints = std::lround(format.fontPointSize() * 2);
            if (halfPoints > 0)
                out += "\\fs" + QByteArray::number(halfPoints);
        }
        if (format.fontWeight() > QFont::Normal)
            out += "\\b";
        if (format.fontItalic())
            out += "\\i";
        if (format.fontUnderline())
            out += "\\ul";
        if (format.fontStrikeOut())
            out += "\\strike";
        if (format.hasProperty(QTextFormat::ForegroundBrush))
            out += "\\cf" + QByteArray::number(colorIndex(format.foreground().color()));
        if (format.hasProperty(QTextFormat::BackgroundBrush))
            out += "\\highlight" + QByteArray::number(colorIndex(format.background().color()));
    }

    // Characters of Windows-1251 as their bytes (the document's code page), others as \\uN.
    static void writeText(QStringView text, QByteArray& out)
    {
        const Cp1251Table& table = cp1251();
        out.reserve(out.size() + text.size() + 16);
        for (const QChar qc : text) {
            const char16_t ch = qc.unicode();
            if (ch >= 0x20 && ch < 0x7F) {
                if (ch == u'\\' || ch == u'{' || ch == u'}')
                    out += '\\';
                out += static_cast<char>(ch);
                continue;
            }
            switch (ch) {
            case u'\t':
                out += "\\tab ";
                continue;
            case u'\u2028':
                out += "\\line ";
                continue;
            case u'\u00A0':
                out += "\\~";
                continue;
            case u'\u00AD':
                out += "\\-";
                continue;
            case u'\u2011':
                out += "\\_";
                continue;
            default:
                break;
            }
            if (const unsigned char b = table.byteFor(ch); b != 0) {
                out += static_cast<char>(b);
                continue;
            }
            out += "\\u" + QByteArray::number(static_cast<short>(ch)) + '?';
        }
    }

    const QTextDocument& document_;
    // The font table (the document's default font first) and the colour table, with the index
    // of every entry; a face equal to the default font's still gets an entry of its own.
    QStringList fonts_;
    QHash<QString, int> fontIndex_;
    std::vector<QColor> colors_;
    QHash<QRgb, int> colorIndex_;
    QByteArray paragraph_; // the alignment words in force
    QByteArray out_;
};

} // namespace

QByteArray RtfWriter::write(const QTextDocument& document)
{
    return Writer(document).run();
}

} // namespace zl
