// The Leica GSI reader over any bytes.
#include "imports/koord_gsi.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // A default TPunktCodes is passed.
    const TKoordReadResult r = ReadKoordGSI(bytes, TPunktCodes());
    // Every point read must carry a number and finite X and Y, whatever the bytes.
    for (const TKoord& k : r.arrKoord)
        if (k.sNummer.isEmpty() || !std::isfinite(k.dX) || !std::isfinite(k.dY))
            std::abort();
    return 0;
}
