// The fixed-column coordinate reader with the sample layout and a layout from the first bytes.
#include "imports/koord_fixed.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    TKoordFixedOptions o;
    o.uCols = KoordColDemo();
    // The sample layout from KoordColDemo stays; only the two Bem columns move, to 0 to 119, taken
    // from bytes 0 and 1.
    o.uCols.iBem1 = data[0] % 120;
    o.uCols.iBem2 = data[1] % 120;
    o.uFormat.cDecimal = (data[2] & 1) ? QLatin1Char(',') : QLatin1Char('.');
    o.uFormat.cThousand = (data[2] & 2) ? QLatin1Char('.') : QLatin1Char(' ');
    // Codes 10 and 11 are listed under pcDeckel, so point codes meet a filled list.
    o.uCodes.SetList(TPunktCodes::pcDeckel, QStringLiteral("10;11"));
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 3, qsizetype(size - 3));
    const TKoordReadResult r = ReadKoordFixed(bytes, o);
    if (r.arrKoord.size() != r.arrLine.size())
        std::abort();
    // A point read without a number ends the run.
    for (const TKoord& k : r.arrKoord)
        if (k.sNummer.isEmpty())
            std::abort();
    TKoordArray list;
    // Bit 0 of byte 3 is the merge flag; the report must then build from any read and merge
    // result.
    const TKoordMergeResult m = MergeKoord(list, r, data[3] & 1);
    (void)KoordImportReport(r, m);
    return 0;
}
