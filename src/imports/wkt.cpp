/*
 * Parses WKT line geometry into a vertex list with a small position-based scanner over a
 * QStringView. ParseWktLine reads the type word and an optional Z, M or ZM tag, which may stand
 * alone or be glued to the type. It then reads one point list for LINESTRING, or a bracketed list
 * of point lists for MULTILINESTRING, of which exactly one part is accepted. Every failure clears
 * the output and gives a German reason. Success needs at least two vertices and no text after the
 * geometry.
 */
#include "imports/wkt.h"

#include <QLocale>

#include <cmath>
#include <utility>

namespace {

// A small scanner over the text: words, numbers and the punctuation "(", ")", ",".
class TWktScanner
{
public:
    // Only a view is kept, so the text must outlive the scanner.
    explicit TWktScanner(QStringView text) : fText(text) {}

    void SkipBlanks()
    {
        while (fPos < fText.size() && fText.at(fPos).isSpace())
            ++fPos;
    }
    bool AtEnd()
    {
        SkipBlanks();
        return fPos >= fText.size();
    }
    // The next word of letters (upper-cased); empty when none follows.
    QString Word()
    {
        SkipBlanks();
        const qsizetype start = fPos;
        while (fPos < fText.size() && fText.at(fPos).isLetter())
            ++fPos;
        // Stops at the first non-letter, so "LINESTRING(" gives "LINESTRING" and a digit ends a
        // word.
        return fText.mid(start, fPos - start).toString().toUpper();
    }
    // Peeks at the next word without taking it.
    QString PeekWord()
    {
        // Restores the position, which also undoes the blanks Word skipped.
        const qsizetype saved = fPos;
        const QString w = Word();
        fPos = saved;
        return w;
    }
    bool Take(QChar c)
    {
        SkipBlanks();
        if (fPos < fText.size() && fText.at(fPos) == c) {
            ++fPos;
            return true;
        }
        return false;
    }
    bool Peek(QChar c)
    {
        SkipBlanks();
        return fPos < fText.size() && fText.at(fPos) == c;
    }
    // Takes digits, '.', signs and e/E greedily, then converts with the C locale, so the decimal
    // mark is always the point. A run such as "1-2" is taken whole, fails to convert and returns
    // false. Infinite results are rejected as well.
    bool Number(double& value)
    {
        SkipBlanks();
        const qsizetype start = fPos;
        while (fPos < fText.size()) {
            const QChar c = fText.at(fPos);
            if (c.isDigit() || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E')
                ++fPos;
            else
                break;
        }
        if (fPos == start)
            return false;
        bool ok = false;
        value = QLocale::c().toDouble(fText.mid(start, fPos - start), &ok);
        return ok && std::isfinite(value);
    }
    // Up to 20 characters after the position, used only for error messages.
    QString Rest() { return fText.mid(fPos).left(20).toString(); }

private:
    QStringView fText;
    qsizetype fPos = 0;
};

// dmXY stands for "no tag given", not for "exactly two numbers"; readPointList also allows a third
// number in that case.
enum TDims
{
    dmXY,
    dmZ,
    dmM,
    dmZM
};

// "(x y [z [m]], ...)"; the vertices are appended.
bool readPointList(TWktScanner& s, TDims dims, QList<TWktVertex>& vertices, QString& error)
{
    if (!s.Take(u'(')) {
        error = QStringLiteral("\"(\" erwartet");
        return false;
    }
    do {
        double values[4] = {0, 0, 0, 0};
        int count = 0;
        double v = 0;
        // Reads at most four numbers. A fifth is left in place, so the following Take(',') and
        // Take(')') fail with "\")\" erwartet".
        while (count < 4 && s.Number(v))
            values[count++] = v;
        if (count < 2) {
            error = QStringLiteral("Koordinaten erwartet vor \"%1\"").arg(s.Rest());
            return false;
        }
        // Untagged points accept 2 or 3 numbers, Z and M need 3, and ZM needs 4. An untagged point
        // "1 2 3 4" gives wanted 2 and the error "4 statt 2".
        const int wanted = dims == dmXY ? (count == 3 ? 3 : 2) : dims == dmZM ? 4 : 3;
        if (count != wanted) {
            error = QStringLiteral("ein Punkt hat %1 statt %2 Zahlen").arg(count).arg(wanted);
            return false;
        }
        TWktVertex vertex;
        vertex.x = values[0];
        vertex.y = values[1];
        // The M value is dropped: in M it is the third number, in ZM the fourth.
        if (dims == dmZ || dims == dmZM || (dims == dmXY && count == 3)) {
            vertex.z = values[2];
            vertex.bZ = true;
        }
        vertices.append(vertex);
    } while (s.Take(u','));
    if (!s.Take(u')')) {
        error = QStringLiteral("\")\" erwartet vor \"%1\"").arg(s.Rest());
        return false;
    }
    return true;
}

} // namespace

// The output is cleared at the start and again by fail, so a caller never sees a partial line.
bool ParseWktLine(QStringView text, QList<TWktVertex>& vertices, QString* error)
{
    vertices.clear();
    QString why;
    auto fail = [&](const QString& reason) {
        vertices.clear();
        if (error)
            *error = reason;
        return false;
    };
    TWktScanner s(text);
    if (s.AtEnd())
        return fail(QStringLiteral("Die Geometrie (WKT) ist leer."));
    const QString type = s.Word();
    if (type.isEmpty())
        return fail(QStringLiteral("Die Geometrie (WKT) \"%1\" beginnt nicht mit einem Geometrietyp.")
                        .arg(text.left(30).toString()));
    TDims dims = dmXY;
    // A tag counts only as a separate whole word, for example "LINESTRING ZM (...)".
    const QString tag = s.PeekWord();
    if (tag == QLatin1String("Z") || tag == QLatin1String("M") || tag == QLatin1String("ZM")) {
        s.Word();
        dims = tag == QLatin1String("Z") ? dmZ : tag == QLatin1String("M") ? dmM : dmZM;
    }
    QString base = type;
    // "LINESTRINGZ" as some programs write it.
    for (const auto& [suffix, d] : {std::pair{QStringLiteral("ZM"), dmZM}, std::pair{QStringLiteral("Z"), dmZ},
                                    std::pair{QStringLiteral("M"), dmM}}) {
        // Applies only when no separate tag was found. ZM is tested first, so "LINESTRINGZM" gives
        // dmZM, while "MULTILINESTRINGZ" gives base MULTILINESTRING with dmZ.
        if (dims == dmXY && base.endsWith(suffix) &&
            (base.chopped(suffix.size()) == QLatin1String("LINESTRING") ||
             base.chopped(suffix.size()) == QLatin1String("MULTILINESTRING"))) {
            base.chop(suffix.size());
            dims = d;
        }
    }
    // The message names the type as the scanner read it, upper-cased and with any glued suffix.
    if (base != QLatin1String("LINESTRING") && base != QLatin1String("MULTILINESTRING"))
        return fail(QStringLiteral("Die Geometrie ist vom Typ %1, erwartet wird eine Linie (LINESTRING).").arg(type));
    if (s.PeekWord() == QLatin1String("EMPTY"))
        return fail(QStringLiteral("Die Linie ist leer (%1 EMPTY).").arg(base));
    if (base == QLatin1String("LINESTRING")) {
        if (!readPointList(s, dims, vertices, why))
            return fail(QStringLiteral("Die Linie (WKT) ist nicht lesbar: %1.").arg(why));
    } else {
        if (!s.Take(u'('))
            return fail(QStringLiteral("Die Linie (WKT) ist nicht lesbar: \"(\" erwartet."));
        // Every part is parsed for syntax but only the first is kept; more than one part is
        // refused only after the closing bracket has been read.
        int parts = 0;
        QList<TWktVertex> part;
        do {
            part.clear();
            if (!readPointList(s, dims, part, why))
                return fail(QStringLiteral("Die Linie (WKT) ist nicht lesbar: %1.").arg(why));
            if (parts == 0)
                vertices = part;
            ++parts;
        } while (s.Take(u','));
        if (!s.Take(u')'))
            return fail(QStringLiteral("Die Linie (WKT) ist nicht lesbar: \")\" erwartet."));
        if (parts != 1)
            return fail(QStringLiteral("Die Linie besteht aus %1 Teilen (MULTILINESTRING); übernommen wird nur eine "
                                       "Linie aus einem Teil.")
                            .arg(parts));
    }
    if (!s.AtEnd())
        return fail(QStringLiteral("Die Linie (WKT) ist nicht lesbar: unerwarteter Text \"%1\" am Ende.").arg(s.Rest()));
    // "LINESTRING (1 2)" parses but is refused here.
    if (vertices.size() < 2)
        return fail(QStringLiteral("Die Linie hat nur einen Punkt."));
    return true;
}
