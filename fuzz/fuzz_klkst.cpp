// K-LK-ST text of arbitrary content: the reader walks it without reading past a line, keeps
// its lists consistent with its lookups, and a second run over the same lines (every name
// known now, each question answered by the input) ends as well.
#include "imports/klkst.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = KLKSTLines(bytes);
    TKLKSTReader reader;
    reader.bOverwriteAll = size % 2 == 0;
    qsizetype asked = 0;
    static const int answers[] = {mrYes, mrNo, mrAll, mrCancel};
    reader.fAsk = [&](const QString&, TMeldButtons) { return answers[(asked++ + size) % 4]; };
    for (int run = 0; run < 2; ++run) {
        const TKLKSTRunResult result = reader.Run(lines);
        if (lines.isEmpty() != (result == krEmpty))
            std::abort();
        // Every record is found under its own name (the first of equal names wins).
        for (qsizetype i = 0; i < reader.a_K_ListSchacht.size(); ++i) {
            const int found = reader.K_SeekSchacht(reader.a_K_ListSchacht.at(i).sSchachtBezeichnung);
            if (reader.a_K_ListSchacht.at(i).sSchachtBezeichnung.trimmed().isEmpty() ? found != -1
                                                                                      : (found < 0 || found > i))
                std::abort();
        }
        for (qsizetype i = 0; i < reader.a_LK_ListStamm.size(); ++i) {
            const int found = reader.LK_SeekStamm(reader.a_LK_ListStamm.at(i).sAnschlBez);
            if (!reader.a_LK_ListStamm.at(i).sAnschlBez.isEmpty() && (found < 0 || found > i))
                std::abort();
        }
        const TKLKSTCounts& c = reader.Counts();
        if (c.iSchacht < 0 || c.iRecAB > 1 || c.iTeileinzug > 1)
            std::abort();
    }
    return 0;
}
