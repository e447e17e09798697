// BenchSupport: pieces the benchmark programs share.
#include "bench/BenchSupport.h"

#include <QFile>
#include <QStringEncoder>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace zl::bench {

const QStringList& proseWords()
{
    // Each piece of the literal but the last ends in a space, or the words on either side of the
    // join would merge.
    static const QStringList words =
        QStringLiteral("глаз схватывает слово целиком и строка за строкой текст становится "
                       "понятнее чтение ускоряется когда внимание не отвлекается на "
                       "проговаривание ёмкие фразы запоминаются лучше длинных книга журнал")
            .split(u' ');
    return words;
}

// Writes every byte from 0x80 up as a four-character escape, so the letter г, 0xE3 in
// windows-1251, becomes \'e3. Other bytes except the newline are copied unchanged, so backslashes
// and braces in the text act as RTF syntax.
QByteArray hexEscapedRtf(const QString& text)
{
    QStringEncoder encoder("windows-1251");
    const QByteArray bytes = encoder.encode(text);
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204 "
                     "Sans Serif;}}\n\\viewkind4\\uc1\n\\pard {";
    rtf.reserve(bytes.size() * 4);
    static constexpr char hex[] = "0123456789abcdef";
    for (const char ch : bytes) {
        // Where char is signed, these bytes would be negative and index outside hex.
        const auto b = static_cast<unsigned char>(ch);
        if (b == '\n') {
            // Closes the open paragraph group and opens the next; the last one is closed after the
            // loop.
            rtf += "}\\par\n\\pard {";
        } else if (b >= 0x80) {
            rtf += "\\'";
            rtf += hex[b >> 4];
            rtf += hex[b & 0xF];
        } else {
            rtf += ch;
        }
    }
    rtf += "}\\par\n}\n";
    return rtf;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// User and system time together, for the calling thread or the whole process.
qint64 cpuTimeNs(CpuOf who)
{
    rusage usage{};
    getrusage(who == CpuOf::Thread ? RUSAGE_THREAD : RUSAGE_SELF, &usage);
    const auto ns = [](const timeval& t) {
        return qint64(t.tv_sec) * 1'000'000'000 + qint64(t.tv_usec) * 1000;
    };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

long currentRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The line holds the label, padding, a number and a unit; the number alone is kept. The
        // result is -1 when the file or the line is absent.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives this in kilobytes. It is the highest value since the process began and never
    // falls, so a later measurement includes earlier peaks.
    return usage.ru_maxrss;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // v must not be empty. An even count gives the upper of the two middle values: 1, 2, 3, 4
    // gives 3.
    return v[v.size() / 2];
}

void report(const char* what, const std::vector<double>& ms, int width)
{
    std::printf("  %-*s median %7.1f ms   min %7.1f   max %7.1f\n", width, what, median(ms),
                *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()));
}

QByteArray russianProse(qsizetype bytes, std::uint32_t seed)
{
    WordPicker words(proseWords(), seed);
    QByteArray out;
    out.reserve(bytes + 64);
    int inParagraph = 0;
    // The size is checked before each word, so the text may run past bytes but is not cut inside a
    // UTF-8 character; zero gives an empty text.
    while (out.size() < bytes) {
        out += words.next().toUtf8();
        // A full stop follows when bits 8 to 10 of the seed are all zero, as in 0x1800 but not
        // 0x1900.
        out += (words.seed() & 0x700) == 0 ? ". " : "";
        out += ++inParagraph % 60 == 0 ? '\n' : ' ';
    }
    return out;
}

} // namespace zl::bench
