// The CSV coordinate reader with separator, field numbers and number format from the first bytes.
#include "imports/koord_csv.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    TKoordCSVOptions o;
    static const char seps[] = {';', ',', '\t', '|'};
    // Byte 0 bits 0-1 pick one of four separators and bit 2 sets bIgnore1; iZ takes byte 1 modulo
    // 8, and iPC its top three bits, 0 to 7.
    o.cSep = QLatin1Char(seps[data[0] & 3]);
    o.bIgnore1 = data[0] & 4;
    o.iZ = data[1] % 8;
    o.iPC = data[1] >> 5;
    o.uFormat.cDecimal = (data[2] & 1) ? QLatin1Char(',') : QLatin1Char('.');
    o.uFormat.cThousand = (data[2] & 2) ? QLatin1Char('.') : QLatin1Char(' ');
    // The file text starts at byte 3, which also supplies the merge flag below.
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 3, qsizetype(size - 3));
    const TKoordReadResult r = ReadKoordCSV(bytes, o);
    if (r.arrKoord.size() != r.arrLine.size())
        std::abort();
    TKoordArray list;
    const TKoordMergeResult m = MergeKoord(list, r, data[3] & 1);
    // Each coordinate read must be counted exactly once: as inserted, as changed or as existing.
    if (m.iInserted + m.iChanged + m.existing.size() != r.arrKoord.size())
        std::abort();
    return 0;
}
