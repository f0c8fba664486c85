// Loading an ISYBAU document from arbitrary bytes: the parser either refuses the input with
// an EXMLError or yields a tree that we can write and read back. The first save normalises
// layout whitespace (inside mixed content too, which no ISYBAU element has); from then on
// saving what was read must give the same bytes.
#include "model/xml_document.h"
#include "model/xml_dom.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TXMLDocument doc;
    try {
        doc.loadFromBytes(bytes, QStringLiteral("fuzz.xml"));
    } catch (const EXMLError&) {
        return 0;
    }
    // Walk the tree the way the editors do.
    TXMLNode root = doc.root();
    for (TXMLNode child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        (void)GetChildStr(child, QStringLiteral("Objektbezeichnung"));
        (void)GetChildFloat(child, QStringLiteral("Rechtswert"));
        (void)ElementPath(child);
    }
    QByteArray written;
    try {
        written = doc.toBytes();
    } catch (const EXMLError&) {
        return 0; // a name that ISO-8859-1 cannot carry is refused, never written
    }
    for (int round = 0; round < 2; ++round) {
        TXMLDocument again;
        try {
            again.loadFromBytes(written);
        } catch (const EXMLError&) {
            std::abort(); // what we write must always read back
        }
        const QByteArray rewritten = again.toBytes();
        if (round == 1 && rewritten != written)
            std::abort();
        written = rewritten;
    }
    return 0;
}
