/*
 * Converts numbers, dates, colours and file data to and from text for the whole program. Every
 * conversion reads one process-wide TFormatSettings object; TDecimalSeparatorScope swaps its
 * decimal separator for a while. Number output rounds on the shortest decimal text of a value
 * (roundDecimalText). Number input is turned into point notation and checked character by
 * character (readPointNumber) before QLocale::c converts it. Dates are doubles that count days
 * from dateBase, with the time of day as the fraction; splitDateTime decodes them for every date
 * output. Colours are packed 24-bit words.
 */
#include "frame/conversions.h"

#include "frame/log.h"
#include "frame/messages.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QSysInfo>
#include <QTime>
#include <QUuid>

#include <cmath>
#include <limits>

// ---- process-wide format settings ------------------------------------------------------

TFormatSettings& FormatSettings()
{
    // A function-local static, built on the first call and then shared by every caller in the
    // process.
    static TFormatSettings settings;
    return settings;
}

// Saves the current separator before changing it. The destructor restores it, so nested scopes
// must end in reverse order of creation for the outer value to come back.
TDecimalSeparatorScope::TDecimalSeparatorScope(QChar separator) : fSaved(FormatSettings().DecimalSeparator)
{
    FormatSettings().DecimalSeparator = separator;
}

TDecimalSeparatorScope::~TDecimalSeparatorScope()
{
    FormatSettings().DecimalSeparator = fSaved;
}

namespace {

// 24 * 60 * 60 * 1000 milliseconds.
constexpr qint64 ciMSecsPerDay = 86400000;
// Beyond this many days from 1899 a value is no date any calendar of ours can show.
constexpr double crMaxDays = 3.0e6;

// Values from 10^18 on no longer fit the integer digits a fixed text is meant for; they are
// written like the general format does, with an exponent.
constexpr double crFixedLimit = 1e18;

const QDate& dateBase()
{
    // Day 0 of every TDateTime value.
    static const QDate base(1899, 12, 30);
    return base;
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isTrimChar(QChar c)
{
    // Space and every control code up to 0x20 count as blank; a non-breaking space does not.
    return c.unicode() <= 0x20;
}

// Rounds the decimal text "digits[.fraction]" (no sign) to `decimals` places, half away from
// zero, and pads the fraction to exactly that many digits.
QString roundDecimalText(const QString& magnitude, int decimals)
{
    // Worked example: "9.96" to 1 place gives fraction "96", truncated to "9". The dropped '6'
    // sets roundUp, digits "99" carry to "00", and a leading "1" gives "100", which is returned as
    // "10.0".
    const qsizetype dot = magnitude.indexOf(QLatin1Char('.'));
    QString intPart = dot < 0 ? magnitude : magnitude.left(dot);
    QString frac = dot < 0 ? QString() : magnitude.mid(dot + 1);
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    bool roundUp = false;
    if (frac.size() > decimals) {
        // Only the first dropped digit decides. The text has no sign, so rounding up here becomes
        // half away from zero once the caller adds the sign back.
        roundUp = frac.at(decimals) >= QLatin1Char('5');
        frac.truncate(decimals);
    }
    // The fraction is padded with zeros when it is short: "3.5" to 3 places becomes "3500", and
    // the point goes back in at the end.
    QString digits = intPart + frac.leftJustified(decimals, QLatin1Char('0'));
    if (roundUp) {
        qsizetype i = digits.size() - 1;
        for (; i >= 0; --i) {
            if (digits.at(i) == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
            } else {
                digits[i] = QChar(digits.at(i).unicode() + 1);
                break;
            }
        }
        // Every digit was 9, so the carry runs out at the front and adds one more digit.
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
    }
    if (decimals == 0)
        return digits;
    return digits.left(digits.size() - decimals) + QLatin1Char('.') + digits.right(decimals);
}

// Fixed notation of x with `decimals` places and the point as separator; empty when x is no
// number. Rounding works on the shortest text that reads back as x, so 2.675 (stored as
// 2.67499999...) is written 2.68 as the user typed it, not 2.67.
QString fixedText(int decimals, double x)
{
    if (!std::isfinite(x))
        return QString();
    decimals = qBound(0, decimals, 15);
    if (std::fabs(x) >= crFixedLimit) {
        // Above the limit the value is written in 'g' form with 15 significant digits, upper-case
        // and without "+": 1e20 becomes "1E20".
        QString text = QString::number(x, 'g', 15).toUpper();
        text.replace(QLatin1String("E+"), QLatin1String("E"));
        return text;
    }
    // Works on the magnitude; the sign is added back at the end, and only if something nonzero is
    // left.
    QString shortest = QString::number(std::fabs(x), 'f', QLocale::FloatingPointShortest);
    const QString rounded = roundDecimalText(shortest, decimals);
    bool allZero = true;
    for (QChar c : rounded)
        if (c != QLatin1Char('0') && c != QLatin1Char('.'))
            allZero = false;
    // A value that rounds to zero is written without a sign: "-0.00" reads badly.
    return (x < 0 && !allZero) ? QLatin1Char('-') + rounded : rounded;
}

// Reads a complete number written with the point: sign, digits, point and exponent.
bool readPointNumber(const QString& text, double& value)
{
    // Scans the grammar first, so that QLocale::c only ever sees a complete number. Text with
    // blanks or trailing characters is rejected, and so are ".", "1e" and "1.2.3"; ".5" and "5."
    // are accepted.
    const qsizetype n = text.size();
    qsizetype i = 0;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    qsizetype mantissaDigits = 0;
    while (i < n && isDigit(text.at(i))) {
        ++i;
        ++mantissaDigits;
    }
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigit(text.at(i))) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
            ++i;
        qsizetype exponentDigits = 0;
        while (i < n && isDigit(text.at(i))) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(text, &ok);
    // Text that passes the scan can still overflow, like "1e400", and is then rejected.
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// Reads a number written with the working decimal separator (and no thousands separators).
bool readWorkingNumber(const QString& text, double& value)
{
    const QChar dec = FormatSettings().DecimalSeparator;
    // With a separator other than the point, a point in the text is refused rather than read as a
    // decimal point.
    if (dec != QLatin1Char('.') && text.contains(QLatin1Char('.')))
        return false;
    QString pointText = text;
    pointText.replace(dec, QLatin1Char('.'));
    return readPointNumber(pointText, value);
}

// The calendar day and the milliseconds of the day of a date-time value. A negative value
// counts its whole days backwards from 1899 and its fraction forwards within that day.
bool splitDateTime(TDateTime t, QDate& date, qint64& msecs)
{
    if (!std::isfinite(t) || std::fabs(t) > crMaxDays)
        return false;
    // Truncates toward zero. For example t = -1.25 gives days -1 and msecs 21600000, which is
    // 06:00 on the day before the base.
    qint64 days = qint64(std::trunc(t));
    msecs = std::llround(std::fabs(t - double(days)) * double(ciMSecsPerDay));
    // Rounding can reach a full day (t = 0.9999999999 gives 86400000 ms); the value then moves to
    // midnight of the next day away from zero.
    if (msecs >= ciMSecsPerDay) {
        msecs -= ciMSecsPerDay;
        days += t < 0 ? -1 : 1;
    }
    date = dateBase().addDays(days);
    return date.isValid();
}

int computeEpochYear(int currentYear)
{
    // For years 2000 to 2093 this is the last two digits of the year plus six; a year ending in 24
    // gives 30. StringToDate puts two-digit years below it in the later century.
    int year = currentYear - 1900 + 6;
    if (year >= 100)
        year -= 100;
    return year;
}

} // namespace

// ---- numbers ---------------------------------------------------------------------------

bool EqualsZero(double x)
{
    // A strict open interval: a value equal to ±FloatZero is not zero.
    return x > -FloatZero && x < FloatZero;
}

double FloatRound(int decimals, double x)
{
    // NaN and infinities become 0.
    if (!std::isfinite(x))
        return 0.0;
    if (std::fabs(x) >= crFixedLimit)
        return x; // no fraction left to round
    // Half away from zero, decided on the decimal text of x rather than on x * 10^decimals:
    // 2.675 is stored as 2.67499999..., and the product would round the value the user typed
    // down. Ties that the binary value holds exactly (2.25, -2.25) round the same either way.
    const QString magnitude = QString::number(std::fabs(x), 'f', QLocale::FloatingPointShortest);
    bool ok = false;
    // Places are limited to 0..9 here, while fixedText allows up to 15.
    const double rounded = QLocale::c().toDouble(roundDecimalText(magnitude, qBound(0, decimals, 9)), &ok);
    if (!ok || !std::isfinite(rounded))
        return 0.0;
    const double result = x < 0 ? -rounded : rounded;
    // Also turns -0.0 into 0.0: -0.004 to 2 places rounds to "0.00", then -0.0, which EqualsZero
    // maps to 0.0.
    return EqualsZero(result) ? 0.0 : result;
}

// Checks a value against a decimal column of `total` digits, `fraction` of them after the point.
// With 5 and 2, 999.994 rounds to 999.99 and fits; 999.995 rounds to 1000.00, which is not below
// 10^3, so it does not fit. maxExclusive limits only the signed upper side.
bool DecimalFits(double x, int total, int fraction, double maxExclusive)
{
    if (!std::isfinite(x))
        return false;
    const double rounded = FloatRound(fraction, x);
    return std::fabs(rounded) < std::pow(10.0, total - fraction) && rounded < maxExclusive;
}

QString FloatToString(int decimals, double x)
{
    // FloatRound first maps NaN and infinities to 0, so the text here is never empty and reads as
    // zero.
    QString text = fixedText(decimals, FloatRound(decimals, x));
    const QChar dec = FormatSettings().DecimalSeparator;
    if (dec != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), dec);
    return text;
}

QString FloatToStringPoints(int decimals, double x)
{
    // Unlike FloatToString, nothing is rounded beforehand, so a value that is no number comes back
    // as "0.0" whatever the number of places.
    const QString text = fixedText(decimals, x);
    return text.isEmpty() ? QStringLiteral("0.0") : text;
}

double StringToFloat(const QString& text, double def)
{
    QString pointText = AllTrim(text);
    // Only the working separator is replaced, so with a comma separator both "1,5" and "1.5" read
    // as 1.5. Blank or invalid text gives def.
    pointText.replace(FormatSettings().DecimalSeparator, QLatin1Char('.'));
    double value = def;
    return readPointNumber(pointText, value) ? value : def;
}

double StringToFloatPoints(const QString& text, const QString& separator, double def)
{
    QString work = AllTrim(text);
    if (work.isEmpty())
        return def;
    // The separator may be several characters. With a comma as working separator and separator
    // ".", "1.5" becomes "1,5", which readWorkingNumber reads as 1.5.
    if (!separator.isEmpty())
        work.replace(separator, QString(FormatSettings().DecimalSeparator));
    double value = def;
    return readWorkingNumber(work, value) ? value : def;
}

double StringToFloatPointsExt(const QString& text, QChar oldSeparator, QChar newSeparator, double def)
{
    QString work = AllTrim(text);
    if (work.isEmpty())
        return def;
    // readWorkingNumber expects the working separator. If newSeparator is not that character, a
    // text with a fraction falls back to def.
    work.replace(oldSeparator, newSeparator);
    double value = def;
    return readWorkingNumber(work, value) ? value : def;
}

int StringToInteger(const QString& text, int def)
{
    const QString work = AllTrim(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < work.size() && (work.at(i) == QLatin1Char('+') || work.at(i) == QLatin1Char('-'))) {
        negative = work.at(i) == QLatin1Char('-');
        ++i;
    }
    bool hex = false;
    // "$" and "0x" both mark hexadecimal, after an optional sign: "-$10" gives -16.
    if (i < work.size() && work.at(i) == QLatin1Char('$')) {
        hex = true;
        ++i;
    } else if (i + 1 < work.size() && work.at(i) == QLatin1Char('0') &&
               (work.at(i + 1) == QLatin1Char('x') || work.at(i + 1) == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    const QString digits = work.mid(i);
    if (digits.isEmpty())
        return def;
    bool ok = false;
    if (hex) {
        // Colours and flags are written as 32-bit hexadecimal words ($FFFFFFFF is -1), so
        // every value up to eight hex digits is taken and wraps like the 32-bit integer.
        for (QChar c : digits)
            if (!isDigit(c) && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
                return def;
        const qulonglong v = digits.toULongLong(&ok, 16);
        if (!ok || v > 0xFFFFFFFFull)
            return def;
        const qint32 word = qint32(quint32(v));
        if (negative)
            return word == std::numeric_limits<qint32>::min() ? def : -word;
        return word;
    }
    // Decimal text takes digits only, so "12.0" and "1e3" give def.
    for (QChar c : digits)
        if (!isDigit(c))
            return def;
    const qlonglong v = digits.toLongLong(&ok, 10);
    if (!ok)
        return def;
    const qlonglong signedValue = negative ? -v : v;
    // Values outside the range of int give def rather than wrapping.
    if (signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max())
        return def;
    return int(signedValue);
}

QString IntegerToZeroString(qint64 value, int length)
{
    // The sign stays in front of the zeros: -5 to four places is "-005".
    const bool negative = value < 0;
    // Negating as an unsigned value also works for the smallest qint64.
    QString digits = QString::number(negative ? -quint64(value) : quint64(value));
    // The minus sign takes one of the places. A number longer than `length` is never cut.
    const int width = negative ? length - 1 : length;
    if (digits.size() < width)
        digits = digits.rightJustified(width, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + digits : digits;
}

QString FillWithZero(const QString& text, int length)
{
    // Blank text stays empty rather than becoming zeros; "  7" to 3 places gives "007".
    const QString work = AllTrim(text);
    if (work.isEmpty())
        return QString();
    return work.size() < length ? work.rightJustified(length, QLatin1Char('0')) : work;
}

QString VersionStr(int main, int sub, int release)
{
    // 1, 2, 3 gives "1.02.03". The width is a minimum, so a release number of 100 stays "100".
    return QStringLiteral("%1.%2.%3")
        .arg(main)
        .arg(sub, 2, 10, QLatin1Char('0'))
        .arg(release, 2, 10, QLatin1Char('0'));
}

// ---- cleaning text ---------------------------------------------------------------------

QString StringToDigitsOnly(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text)
        if (isDigit(c))
            result.append(c);
    return result;
}

QString MakeValidNumStr(const QString& text)
{
    // Keeps digits only, dropping signs and separators as well: "-1,5" gives "15".
    return StringToDigitsOnly(text);
}

QString StringToDigits(const QString& text)
{
    const QChar dec = FormatSettings().DecimalSeparator;
    QString result;
    result.reserve(text.size());
    // Leading blanks do not count: " -3" is still a negative number.
    qsizetype first = 0;
    while (first < text.size() && isTrimChar(text.at(first)))
        ++first;
    for (qsizetype i = first; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A minus survives only as the first non-blank character: "3-4" gives "34". Inner blanks
        // are dropped.
        if (isDigit(c) || c == dec || (i == first && c == QLatin1Char('-')))
            result.append(c);
    }
    return result;
}

QString MakeValidFloatStr(const QString& text)
{
    const QChar dec = FormatSettings().DecimalSeparator;
    const QChar thousands = FormatSettings().ThousandSeparator;
    QString result;
    result.reserve(text.size());
    // Keeps thousands separators but drops any minus sign.
    for (QChar c : text)
        if (isDigit(c) || c == dec || c == thousands)
            result.append(c);
    return result;
}

QString DelChars(const QString& text, QChar c)
{
    QString result = text;
    result.remove(c);
    return result;
}

QString StripSign(const QString& text, QChar c)
{
    return DelChars(text, c);
}

QString DelSpace(const QString& text)
{
    return DelChars(text, QLatin1Char(' '));
}

QString ReplaceSigns(const QString& text, QChar c, QChar d)
{
    if (c == d)
        return text;
    QString result = text;
    result.replace(c, d);
    return result;
}

QString StrTran(const QString& text, const QString& seek, const QString& replacement)
{
    if (seek.isEmpty())
        return text;
    // Replaces only the first occurrence: "a-b-c" with "-" to "+" gives "a+b-c".
    const qsizetype pos = text.indexOf(seek);
    if (pos < 0)
        return text;
    QString result = text;
    result.replace(pos, seek.size(), replacement);
    return result;
}

bool SameString(const QString& a, const QString& b)
{
    return AllTrim(a).compare(AllTrim(b), Qt::CaseInsensitive) == 0;
}

bool Empty(const QString& text)
{
    return AllTrim(text).isEmpty();
}

QString AllTrim(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimChar(text.at(begin)))
        ++begin;
    while (end > begin && isTrimChar(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString LeftStr(const QString& text, int n)
{
    // n <= 0 gives an empty text; an n past the end gives the whole text.
    return n <= 0 ? QString() : text.left(n);
}

QString RightStr(const QString& text, int n)
{
    return n <= 0 ? QString() : text.right(n);
}

QString SubStr(const QString& text, int index, int count)
{
    // Positions count from 1, and an index below 1 counts as 1: SubStr("Kanal", 2, 3) gives "ana".
    // An index past the end gives an empty text.
    if (count <= 0)
        return QString();
    if (index < 1)
        index = 1;
    if (index > text.size())
        return QString();
    return text.mid(index - 1, count);
}

QString RestStr(const QString& text, int index)
{
    if (index < 1)
        index = 1;
    if (index > text.size())
        return QString();
    // RestStr("Kanal", 3) gives "nal".
    return text.mid(index - 1);
}

QString Replicate(QChar c, int n)
{
    return n <= 0 ? QString() : QString(n, c);
}

QString Space(int n)
{
    return Replicate(QLatin1Char(' '), n);
}

QString MakeValidFileName(const QString& name)
{
    // The forbidden characters are dropped, not replaced: "a b/c" becomes "abc".
    static const QString forbidden = QStringLiteral(" <>?\":|\\/*&%$\u00A7!\u00B4`=(){}[]+~#;,^\u00B0");
    QString result;
    result.reserve(name.size());
    for (QChar c : name)
        if (!forbidden.contains(c))
            result.append(c);
    // Never hand back an empty name: the caller would write to the folder's own path.
    return result.isEmpty() ? QStringLiteral("_") : result;
}

// ---- tokens and key=value texts --------------------------------------------------------

QString Token(QString& text, QChar separator)
{
    // Takes the text before the first separator and removes it and the separator from `text`:
    // "a;b" returns "a" and leaves "b". Without a separator it returns the whole text and empties
    // it.
    const qsizetype pos = text.indexOf(separator);
    if (pos < 0) {
        const QString result = text;
        text.clear();
        return result;
    }
    const QString result = text.left(pos);
    text.remove(0, pos + 1);
    return result;
}

QString TokenAt(const QString& text, QChar separator, int index)
{
    if (index < 0)
        return QString();
    // Fields count from 0 and empty fields are kept: "a;;c" at index 2 gives "c".
    const QStringList fields = text.split(separator, Qt::KeepEmptyParts);
    return index < fields.size() ? fields.at(index) : QString();
}

void TokenToStrings(QString text, QChar separator, QStringList& list)
{
    list.clear();
    for (;;) {
        const QString field = Token(text, separator);
        // Stops at the first empty field, so "a;;c" yields only "a", and a leading separator
        // yields an empty list. The text is taken by value, so the caller's copy is unchanged.
        if (field.isEmpty())
            break;
        list.append(field);
    }
}

int TokenPos(const QString& text, const QString& token, QChar separator)
{
    const QStringList fields = text.split(separator, Qt::KeepEmptyParts);
    // Position from 0 of the first field that equals `token` exactly (case-sensitive), or -1.
    return int(fields.indexOf(token));
}

namespace {

// A quote switches protection on and off, and a separator inside quotes stays in the field.
// `a,"b,c",d` splits into a, "b,c" and d; with keepQuotes the quotes stay in the middle field. An
// unbalanced quote protects the rest of the text.
QStringList splitProtected(const QString& text, QChar separator, int minItems, bool keepQuotes)
{
    QStringList result;
    QString field;
    bool isProtected = false;
    for (QChar c : text) {
        if (c == QLatin1Char('"')) {
            isProtected = !isProtected;
            if (keepQuotes)
                field.append(c);
        } else if (c == separator && !isProtected) {
            result.append(field);
            field.clear();
        } else {
            field.append(c);
        }
    }
    // The last field is always added, so an empty text gives one empty field and a trailing
    // separator a trailing empty one.
    result.append(field);
    while (result.size() < minItems)
        result.append(QString());
    return result;
}

} // namespace

QStringList TokenToStringList(const QString& text, QChar separator, int minItems)
{
    return splitProtected(text, separator, minItems, true);
}

QStringList CSStoStringList(const QString& text, int minItems)
{
    return splitProtected(text, QLatin1Char(','), minItems, false);
}

QString GetIdent(const QString& text)
{
    const qsizetype pos = text.indexOf(QLatin1Char('='));
    // Splits at the first '=', without trimming: "a=b=c" gives ident "a" and value "b=c". Text
    // without '=' is all ident with an empty value.
    return pos < 0 ? text : text.left(pos);
}

QString GetValue(const QString& text)
{
    const qsizetype pos = text.indexOf(QLatin1Char('='));
    return pos < 0 ? QString() : text.mid(pos + 1);
}

// ---- dates and times -------------------------------------------------------------------

int DateEpochBase = 19;
// Set from the current date when the program starts; InitDateEpoch can set it again.
int DateEpochYear = computeEpochYear(QDate::currentDate().year());

void InitDateEpoch(int currentYear)
{
    DateEpochBase = 19;
    DateEpochYear = computeEpochYear(currentYear);
}

TDateTime DateTimeFromQt(const QDateTime& dt)
{
    if (!dt.isValid())
        return 0.0;
    // Converted to local time first, so a UTC value yields the local wall-clock day and time.
    const QDateTime local = dt.toLocalTime();
    const qint64 days = dateBase().daysTo(local.date());
    const double frac = double(local.time().msecsSinceStartOfDay()) / double(ciMSecsPerDay);
    // For negative days the fraction is subtracted, matching splitDateTime: the day before the
    // base at 06:00 gives -1.25 and decodes back to the same day and time.
    return days >= 0 ? double(days) + frac : double(days) - frac;
}

QDateTime DateTimeToQt(TDateTime t)
{
    QDate date;
    qint64 msecs = 0;
    if (!splitDateTime(t, date, msecs))
        return QDateTime();
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

TDateTime EncodeDate(int year, int month, int day)
{
    const QDate date(year, month, day);
    // An invalid date gives 0.0, the same as the base day itself, which the date texts treat as no
    // date.
    if (!date.isValid())
        return 0.0;
    return double(dateBase().daysTo(date));
}

TDateTime Now()
{
    return DateTimeFromQt(QDateTime::currentDateTime());
}

QString DateToString(TDateTime t)
{
    QDate date;
    qint64 msecs = 0;
    if (t == 0.0 || !splitDateTime(t, date, msecs))
        return QString();
    int year = date.year();
    // A year before 1910 is shown one century later: a value in 1905 is shown as 2005.
    if (year < 1910)
        year += 100;
    const QChar sep = FormatSettings().DateSeparator;
    return QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')) + sep +
           QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')) + sep +
           QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
}

QString DateToStrMySQL2(TDateTime t)
{
    QDate date;
    qint64 msecs = 0;
    if (t == 0.0 || !splitDateTime(t, date, msecs))
        return QString();
    // Year first, without the century shift used in DateToString.
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString TimeToStrSec(TDateTime t)
{
    QDate date;
    qint64 msecs = 0;
    if (!splitDateTime(t, date, msecs))
        return QStringLiteral("00:00:00");
    // Straight from the fraction, not through a local QDateTime: on the day the clocks go
    // forward 02:30 does not exist locally and would come back as 03:30.
    const qint64 seconds = msecs / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString CurrentDayStr()
{
    return QStringLiteral("%1").arg(QDate::currentDate().day(), 2, 10, QLatin1Char('0'));
}

TDateTime StringToDate(const QString& text)
{
    const QString work = AllTrim(text);
    const QChar sep = FormatSettings().DateSeparator;
    if (work.count(sep) != 2)
        return 0.0;
    // 1-based positions as the rule is stated: day of at most two digits, month of at most two.
    const qsizetype first = work.indexOf(sep) + 1;
    const qsizetype last = work.lastIndexOf(sep) + 1;
    // Positions from 1: the day has at most two characters, and so does the month. With '.' as
    // separator, "1.2.24" gives first 2 and last 4, so day "1", month "2", year "24".
    if (first > 3 || last > 6 || last - first > 3)
        return 0.0;
    const QString dayText = work.left(first - 1);
    const QString monthText = work.mid(first, last - first - 1);
    const QString yearText = work.mid(last);
    for (const QString* part : {&dayText, &monthText, &yearText}) {
        if (part->isEmpty() || part->size() > 4)
            return 0.0;
        for (QChar c : *part)
            if (!isDigit(c))
                return 0.0;
    }
    int year = yearText.toInt();
    // With DateEpochYear 30, "29" becomes 2029 and "30" becomes 1930. A day or month out of range
    // makes EncodeDate return 0.0.
    if (year < 100)
        year += (year < DateEpochYear ? DateEpochBase + 1 : DateEpochBase) * 100;
    return EncodeDate(year, monthText.toInt(), dayText.toInt());
}

// ---- colours (24-bit, red in the low byte) ---------------------------------------------

quint32 ColorNumToColor(int n)
{
    // Sixteen indexed colours in the packed layout, blue in the high byte, so red is 0x0000FF.
    static constexpr quint32 standard[16] = {
        0x000000, // black
        0x000080, // maroon
        0x008000, // green
        0x008080, // olive
        0x800000, // navy
        0x800080, // purple
        0x808000, // teal
        0xC0C0C0, // silver
        0x808080, // grey
        0x0000FF, // red
        0x00FF00, // lime
        0x00FFFF, // yellow
        0xFF0000, // blue
        0xFF00FF, // fuchsia
        0xFFFF00, // aqua
        0xFFFFFF, // white
    };
    if (n >= 0 && n < 16)
        return standard[n];
    // Other numbers are packed colours themselves, cut to 24 bits; -1 gives 0xFFFFFF.
    return quint32(n) & 0xFFFFFFu;
}

quint32 KomplementaerColor(quint32 c)
{
    const quint32 r = c & 0xFF;
    const quint32 g = (c >> 8) & 0xFF;
    const quint32 b = (c >> 16) & 0xFF;
    // Inverting a mid grey gives another mid grey, unreadable on it; black reads on all of them.
    if (r == g && g == b && r >= 11 && r <= 244)
        return 0x000000;
    return (c & 0xFFFFFFu) ^ 0xFFFFFFu;
}

QColor ColorToQColor(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

quint32 QColorToColor(const QColor& c)
{
    // An invalid QColor gives 0 (black). toRgb converts other colour specs first, and alpha is
    // dropped.
    if (!c.isValid())
        return 0;
    const QColor rgb = c.toRgb();
    return quint32(rgb.red()) | (quint32(rgb.green()) << 8) | (quint32(rgb.blue()) << 16);
}

// ---- files, paths and identifiers ------------------------------------------------------

QString AppendPath(const QString& path, const QString& name)
{
    // An empty path gives the name alone, and a slash or backslash already at the end is kept.
    if (path.isEmpty())
        return name;
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return path + name;
    return path + QLatin1Char('/') + name;
}

QString NormalizeDirectory(const QString& directory)
{
    if (directory.isEmpty() || directory.endsWith(QLatin1Char('/')) || directory.endsWith(QLatin1Char('\\')))
        return directory;
    return directory + QLatin1Char('/');
}

TDateTime GetFileDate(const QString& file)
{
    const QFileInfo info(file);
    if (!info.exists())
        return 0.0;
    return DateTimeFromQt(info.lastModified());
}

namespace {

// Copies through a temporary file beside the target that replaces it only when complete, so
// a failed copy leaves any earlier target as it was. Like the platform copy, the target takes
// the source's permissions and last-write time.
bool copyFileSafely(const QString& source, const QString& target, QString& error)
{
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly)) {
        error = in.errorString();
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        error = out.errorString();
        return false;
    }
    QByteArray buffer;
    for (;;) {
        // Reads in 1 MiB chunks. An empty read ends the loop both at end of file and on an error;
        // the check below tells the two apart.
        buffer = in.read(1 << 20);
        if (buffer.isEmpty())
            break;
        if (out.write(buffer) != buffer.size()) {
            error = out.errorString();
            out.cancelWriting();
            return false;
        }
    }
    if (in.error() != QFileDevice::NoError) {
        error = in.errorString();
        out.cancelWriting();
        return false;
    }
    // Taken from the source before it is closed, to be applied after the commit.
    const QDateTime modified = QFileInfo(source).lastModified();
    const QFileDevice::Permissions permissions = in.permissions();
    in.close();
    if (!out.commit()) {
        error = out.errorString();
        return false;
    }
    // Permissions and file time are set only after the commit; if either fails, the copy still
    // counts as done.
    QFile::setPermissions(target, permissions);
    QFile written(target);
    // ExistingOnly keeps this open from creating an empty file if the target is gone.
    if (written.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        written.setFileTime(modified, QFileDevice::FileModificationTime);
    return true;
}

} // namespace

bool VelaCopyFile(const QString& source, const QString& target, bool failIfExists, bool logIt, bool report)
{
    // The paths go in as arguments so that a "%" in a file name is never read as a placeholder.
    const QString quote = QStringLiteral("\"");
    const bool sourceMissing = !QFileInfo::exists(source);
    if (report && sourceMissing)
        MeldeProt0(QStringLiteral("%s"),
                   {QString(QStringLiteral("Fehler beim Kopieren der Datei! Die Quelldatei ") + quote +
                            source + quote + QStringLiteral(" existiert nicht!"))});

    bool ok = false;
    bool targetExisted = false;
    QString error;
    // With failIfExists the existing target is left untouched. Otherwise copyFileSafely replaces
    // it only once the new copy is complete.
    if (failIfExists && QFileInfo::exists(target)) {
        targetExisted = true;
        error = QStringLiteral("target exists");
    } else {
        ok = copyFileSafely(source, target, error);
    }

    if (ok) {
        if (logIt)
            Prot0(QStringLiteral("Datei kopiert: ") + source + QStringLiteral(" -->") + target, esProg);
        return true;
    }
    if (report) {
        if (targetExisted)
            MeldeProt0(QStringLiteral("%s"),
                       {QString(QStringLiteral("Fehler beim Kopieren der Datei! Die Zieldatei ") + quote +
                                target + quote + QStringLiteral(" existiert bereits!"))});
        else if (!sourceMissing)
            MeldeProt0(QStringLiteral("Unbekannter Fehler beim Kopieren der Datei!"));
    }
    if (logIt)
        Prot0(QStringLiteral("Datei nicht kopiert: ") + source + QStringLiteral(" -->") + target +
                  QStringLiteral(" (") + error + QStringLiteral(")"),
              esErr);
    return false;
}

QString NewGUID()
{
    // Id128 gives 32 hex digits without braces or hyphens, then upper-cased.
    const QString guid = QUuid::createUuid().toString(QUuid::Id128).toUpper();
    Prot0(QStringLiteral("NewGUID %s"), {guid}, esDebug);
    return guid;
}

QString GetWinUser()
{
    // USER first, then USERNAME; if both are unset the result is empty.
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    return user;
}

QString GetComputerNetName()
{
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? QStringLiteral("Unkown") : name;
}
