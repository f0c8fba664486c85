// The LandXML and ISYBAU point readers (first byte chooses) over any bytes.
#include "imports/koord_isybau.h"
#include "imports/koord_landxml.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    // Odd byte 0 selects ISYBAU and even selects LandXML; the rest of the bytes are the file.
    const TKoordReadResult r = (data[0] & 1) ? ReadKoordISYBAU(bytes) : ReadKoordLandXML(bytes, TPunktCodes());
    // Each point must pair with its line and carry a number; merging into an empty list must then
    // run.
    if (r.arrKoord.size() != r.arrLine.size())
        std::abort();
    for (const TKoord& k : r.arrKoord)
        if (k.sNummer.isEmpty())
            std::abort();
    TKoordArray list;
    (void)MergeKoord(list, r, false);
    return 0;
}
