/*
 * Implements a printf-like formatter over QVariant arguments. Each % spec is parsed as optional
 * "index:", '-', width, ".precision" and a case-insensitive type letter, the next argument is
 * type-checked and converted, and the piece is padded to width. A malformed spec, a missing
 * argument or one of the wrong kind makes VelaFormat return false with result untouched, and
 * VelaFormatOrText then returns the format itself. Numbers always use '.' and ',' whatever the
 * locale.
 */
#include "frame/format.h"

#include <QLocale>

namespace {

// Char types count as integers, so a char argument is accepted by %d but rejected by %s.
bool isIntegerVariant(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isUnsignedVariant(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// The bits of an integer argument read as unsigned (%u, %x): a negative 32-bit value is its
// 32-bit word (-1 is FFFFFFFF, not sixteen F), a negative 64-bit value its 64-bit word.
qulonglong unsignedBits(const QVariant& v)
{
    if (isUnsignedVariant(v))
        return v.toULongLong();
    const qlonglong value = v.toLongLong();
    // Example: int -1 gives 4294967295 (FFFFFFFF), qlonglong -1 gives 18446744073709551615; long
    // counts as 64-bit only where it is 8 bytes.
    if (value >= 0 || v.typeId() == QMetaType::LongLong ||
        (v.typeId() == QMetaType::Long && sizeof(long) == 8))
        return qulonglong(value);
    return quint32(value);
}

bool isFloatVariant(const QVariant& v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float || isIntegerVariant(v);
}

bool isTextVariant(const QVariant& v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QChar ||
           v.typeId() == QMetaType::QByteArray;
}

QString pad(const QString& text, int width, bool left)
{
    // Padding never truncates: text at least as wide as width comes back unchanged.
    if (width <= text.size())
        return text;
    return left ? text.leftJustified(width, QLatin1Char(' ')) : text.rightJustified(width, QLatin1Char(' '));
}

// Inserts thousands groups (",") into the integer part of a fixed-notation number.
QString groupThousands(const QString& fixed)
{
    const qsizetype dot = fixed.indexOf(QLatin1Char('.'));
    QString intPart = dot < 0 ? fixed : fixed.left(dot);
    const QString rest = dot < 0 ? QString() : fixed.mid(dot);
    const bool negative = intPart.startsWith(QLatin1Char('-'));
    if (negative)
        intPart.remove(0, 1);
    // Commas are inserted from the right so earlier indices stay valid; e.g. "-1234567.89" becomes
    // "-1,234,567.89".
    for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
        intPart.insert(i, QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + intPart + rest;
}

} // namespace

bool VelaFormat(const QString& format, const QVariantList& args, QString& result)
{
    QString out;
    out.reserve(format.size() + 32);
    int nextArg = 0;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = format.at(i);
        if (c != QLatin1Char('%')) {
            out.append(c);
            continue;
        }
        // A lone '%' at the end of the format fails.
        if (++i >= n)
            return false;
        if (format.at(i) == QLatin1Char('%')) {
            out.append(QLatin1Char('%'));
            continue;
        }
        // [index:] [-] [width] [.precision] type
        auto readNumber = [&](int& value) {
            // Returns whether any digit was read; a number above 10000 returns false with i still
            // on a digit, which later fails as a type letter.
            bool any = false;
            value = 0;
            while (i < n && format.at(i).isDigit()) {
                value = value * 10 + format.at(i).digitValue();
                if (value > 10000)
                    return false;
                ++i;
                any = true;
            }
            return any;
        };
        int number = 0;
        const qsizetype start = i;
        // "%2:s" takes args[2], and later unindexed specs continue from args[3]; digits without
        // ':' are rewound and re-read as width, as in "%5d".
        if (readNumber(number) && i < n && format.at(i) == QLatin1Char(':')) {
            nextArg = number;
            ++i;
        } else {
            i = start;
        }
        bool leftAlign = false;
        if (i < n && format.at(i) == QLatin1Char('-')) {
            leftAlign = true;
            ++i;
        }
        int width = 0;
        readNumber(width);
        int precision = -1;
        if (i < n && format.at(i) == QLatin1Char('.')) {
            ++i;
            // A '.' without digits means precision 0.
            if (!readNumber(precision))
                precision = 0;
        }
        if (i >= n)
            return false;
        const QChar type = format.at(i).toLower();
        if (nextArg < 0 || nextArg >= args.size())
            return false;
        const QVariant& arg = args.at(nextArg++);
        QString piece;
        switch (type.unicode()) {
        case 's':
            if (!isTextVariant(arg))
                return false;
            piece = arg.toString();
            // For %s the precision truncates, e.g. "%.3s" of "abcdef" gives "abc".
            if (precision >= 0)
                piece = piece.left(precision);
            break;
        case 'd': {
            if (!isIntegerVariant(arg))
                return false;
            bool negative = false;
            qulonglong magnitude = 0;
            if (isUnsignedVariant(arg)) {
                magnitude = arg.toULongLong();
            } else {
                const qlonglong v = arg.toLongLong();
                negative = v < 0;
                // computed in unsigned arithmetic so that the smallest 64-bit value has a magnitude
                magnitude = negative ? 0ull - qulonglong(v) : qulonglong(v);
            }
            QString digits = QString::number(magnitude);
            // Precision pads the digits with zeros after the sign: "%.5d" of -42 gives "-00042".
            if (precision > digits.size())
                digits = digits.rightJustified(precision, QLatin1Char('0'));
            piece = (negative ? QStringLiteral("-") : QString()) + digits;
            break;
        }
        case 'u':
        case 'x': {
            if (!isIntegerVariant(arg))
                return false;
            piece = type == QLatin1Char('u') ? QString::number(unsignedBits(arg))
                                             : QString::number(unsignedBits(arg), 16).toUpper();
            if (precision > piece.size())
                piece = piece.rightJustified(precision, QLatin1Char('0'));
            break;
        }
        case 'f':
        case 'n':
        case 'm':
            if (!isFloatVariant(arg))
                return false;
            // Two decimals by default; %n and %m add thousands groups, so "%n" of 1234567.891
            // gives "1,234,567.89".
            piece = QString::number(arg.toDouble(), 'f', precision < 0 ? 2 : precision);
            if (type != QLatin1Char('f'))
                piece = groupThousands(piece);
            break;
        case 'e':
            if (!isFloatVariant(arg))
                return false;
            // Fifteen digits by default, with an uppercase exponent letter.
            piece = QString::number(arg.toDouble(), 'E', precision < 0 ? 15 : precision);
            break;
        case 'g':
            if (!isFloatVariant(arg))
                return false;
            piece = QString::number(arg.toDouble(), 'g', precision < 0 ? 15 : precision);
            break;
        case 'p':
            if (!isIntegerVariant(arg))
                return false;
            // Always sixteen uppercase hex digits, zero-padded on the left.
            piece = QString::number(arg.toULongLong(), 16).toUpper().rightJustified(16, QLatin1Char('0'));
            break;
        default:
            return false;
        }
        // Width padding uses spaces and applies to the finished piece, sign and zeros included.
        out.append(pad(piece, width, leftAlign));
    }
    result = out;
    return true;
}

QString VelaFormatOrText(const QString& format, const QVariantList& args)
{
    QString result;
    // On any failure the unformatted template is returned rather than partial text.
    return VelaFormat(format, args, result) ? result : format;
}
