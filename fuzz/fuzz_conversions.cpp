// The readers of numbers, dates and field lists, with both working decimal separators.
#include "frame/conversions.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // InitDateEpoch runs once per process, before the first date is read; the comma expression
    // turns the call into a bool initializer.
    static const bool epoch = (InitDateEpoch(2026), true);
    (void)epoch;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    // Byte 0 only sets options and is left out of the text: bit 0 picks the separator, and bits 4
    // to 7 give minItems from 0 to 15, so 0x31 gives ',' and 3.
    FormatSettings().DecimalSeparator = (data[0] & 1) ? QLatin1Char(',') : QLatin1Char('.');
    const int minItems = data[0] >> 4;

    (void)StringToFloat(text, 0.0);
    (void)StringToFloatPoints(text, QStringLiteral("."), 0.0);
    (void)StringToFloatPointsExt(text, QLatin1Char(','), QLatin1Char('.'), 0.0);
    (void)StringToInteger(text, 0);
    const TDateTime date = StringToDate(text);
    if (date != 0.0)
        (void)DateToString(date);
    // Both list readers must return at least minItems entries for any text.
    if (TokenToStringList(text, QLatin1Char(';'), minItems).size() < minItems)
        std::abort();
    if (CSStoStringList(text, minItems).size() < minItems)
        std::abort();
    (void)MakeValidFileName(text);
    (void)StringToDigits(text);

    // A number written for a file reads back as itself.
    const double value = StringToFloat(text, 0.0);
    // The round trip is checked only for finite values below 1e12, against FloatRound(3, value),
    // the value that three decimals can carry.
    if (std::isfinite(value) && std::fabs(value) < 1e12) {
        const double back = StringToFloatPoints(FloatToStringPoints(3, value), QStringLiteral("."), -1.0);
        if (std::fabs(back - FloatRound(3, value)) > 1e-6)
            std::abort();
    }
    return 0;
}
