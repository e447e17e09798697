// LocalText: numbers, dates and times as the interface language writes them.
#include "ui/widgets/LocalText.h"

#include "ui/widgets/InterfaceLanguage.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace zl {

namespace {

bool english()
{
    return interfaceLanguage() == InterfaceLanguage::English;
}

const QLocale& numberLocale()
{
    static const QLocale russian(QLocale::Russian, QLocale::Russia);
    static const QLocale englishLocale(QLocale::English, QLocale::UnitedStates);
    return english() ? englishLocale : russian;
}

} // namespace

QString groupedNumber(qint64 value)
{
    return numberLocale().toString(value);
}

QString decimalText(double value, int decimals)
{
    return numberLocale().toString(value, 'f', decimals);
}

QString dateText(const QDate& day)
{
    // English readers get the unambiguous ISO order the CSV export uses too.
    return day.toString(english() ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("dd.MM.yyyy"));
}

QString dateTimeText(const QDateTime& at)
{
    return at.toLocalTime().toString(english() ? QStringLiteral("yyyy-MM-dd HH:mm")
                                               : QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString axisDateText(const QDate& day, bool months)
{
    if (english())
        return day.toString(months ? QStringLiteral("yyyy-MM") : QStringLiteral("MM-dd"));
    return day.toString(months ? QStringLiteral("MM.yyyy") : QStringLiteral("dd.MM"));
}

} // namespace zl
