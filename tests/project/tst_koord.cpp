/*
 * Checks the free coordinate helpers on small lists built here: SortKoord, the lookups GetKoord
 * and GetKoordNr, IncKoordNr, and both EmptyKoord variants. Point, List and Numbers turn plain
 * number texts into TKoordArray records and back, so each data-driven row can state its input and
 * its expected result as string lists. The sort rows fix an order by raw UTF-16 code units that
 * keeps equal numbers in their input order. The lookup rows fix trimming, case-insensitive
 * matching, position tolerance and the emptied record returned on a miss.
 */
#include <QtTest>

#include "model/xml_document.h"
#include "project/koord.h"
#include "project/projekt.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

// Sets only the number and the three coordinates; every other field keeps the value a
// default-constructed TKoord has.
TKoord Point(const QString& nummer, double x = 0.0, double y = 0.0, double z = 0.0)
{
    TKoord k;
    k.sNummer = nummer;
    k.dX = x;
    k.dY = y;
    k.dZ = z;
    return k;
}

// One record per text, in the given order, all placed at the origin, so only the numbers tell the
// records apart.
TKoordArray List(const QStringList& numbers)
{
    TKoordArray list;
    for (const QString& n : numbers)
        list.append(Point(n));
    return list;
}

// Reads the numbers back in list order, so a sorted list can be compared with an expected string
// list.
QStringList Numbers(const TKoordArray& list)
{
    QStringList numbers;
    for (const TKoord& k : list)
        numbers.append(k.sNummer);
    return numbers;
}

} // namespace

class TestKoord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sortOrder_data();
    void sortOrder();
    void sortKeepsRecordsAndOrderOfEqualNumbers();
    void sortLargeList();
    void getKoord_data();
    void getKoord();
    void getKoordNotFound();
    void getKoordNr_data();
    void getKoordNr();
    void incKoordNr_data();
    void incKoordNr();
    void emptyKoordStartsAPoint();
    void emptyKoordNotFoundKeepsTheRest();
};

void TestKoord::sortOrder_data()
{
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("sorted");

    // Digits sort as characters, not as values: '1' is below '9', so "10" comes before "9".
    // Capitals (P = 0x50) come before small letters (p = 0x70).
    QTest::newRow("numbers as texts, capitals before small letters")
        << QStringList{"9", "10", "P2", "p1", "A7"} << QStringList{"10", "9", "A7", "P2", "p1"};
    // A blank (0x20) is below '0' (0x30), so " 2" comes before "0". The empty text is a prefix of
    // every other text, so it comes first.
    QTest::newRow("empty number first, blanks count")
        << QStringList{"1", " 2", "", "0"} << QStringList{"", " 2", "0", "1"};
    // Ä is U+00C4, which lies above every ASCII letter, including 'z' at 0x7A.
    QTest::newRow("umlaut after every ASCII letter")
        << QStringList{QStringLiteral("Ä1"), "z1", "Z1"} << QStringList{"Z1", "z1", QStringLiteral("Ä1")};
    // U+1F600 is stored as D83D DE00, which comes before FF01 in code units although the
    // code point is larger.
    QTest::newRow("UTF-16 code units, not code points")
        << QStringList{QStringLiteral("\uFF01"), QStringLiteral("\U0001F600")}
        << QStringList{QStringLiteral("\U0001F600"), QStringLiteral("\uFF01")};
    // When one text is a prefix of another, the shorter one comes first: "S1" < "S10" < "S10a".
    QTest::newRow("prefix before longer text")
        << QStringList{"S10a", "S10", "S1"} << QStringList{"S1", "S10", "S10a"};
    QTest::newRow("already sorted") << QStringList{"1", "2", "3"} << QStringList{"1", "2", "3"};
    // An empty list must come back empty without error.
    QTest::newRow("empty list") << QStringList{} << QStringList{};
}

void TestKoord::sortOrder()
{
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, sorted);
    TKoordArray list = List(numbers);
    SortKoord(list);
    QCOMPARE(Numbers(list), sorted);
}

// Six records alternate between the numbers A and B, and their coordinates are scaled by the
// index. sBem holds the index, so each record can be traced after sorting, and only index 3
// carries IstSohle.
void TestKoord::sortKeepsRecordsAndOrderOfEqualNumbers()
{
    TKoordArray list;
    for (int i = 0; i < 6; ++i) {
        TKoord k = Point(i % 2 ? QStringLiteral("B") : QStringLiteral("A"), i, 2.0 * i, 3.0 * i);
        k.sBem = QString::number(i);
        k.IstSohle = i == 3;
        list.append(k);
    }
    SortKoord(list);
    QStringList order;
    for (const TKoord& k : list) {
        // Every record moved as a whole.
        const int i = k.sBem.toInt();
        // If the sort moved only the numbers, dY would no longer match the index that sBem
        // carries.
        QCOMPARE(k.dY, 2.0 * i);
        QCOMPARE(k.IstSohle, i == 3);
        order.append(k.sNummer + k.sBem);
    }
    // The sort is stable: the records numbered A keep their input order 0, 2, 4, and the records
    // numbered B keep 1, 3, 5.
    QCOMPARE(order, (QStringList{"A0", "A2", "A4", "B1", "B3", "B5"}));
}

void TestKoord::sortLargeList()
{
    // Tens of thousands of points sort like the plain code-unit order of their numbers.
    QRandomGenerator random(17);
    QStringList numbers;
    for (int i = 0; i < 50000; ++i) {
        QString n = QString::number(random.bounded(100000));
        // Every seventh number gets a leading 'a', 'b' or 'c'. Letters then sort after all the
        // digits, which mixes both kinds of text in one list.
        if (i % 7 == 0)
            n.prepend(QChar(u'a' + random.bounded(3)));
        numbers.append(n);
    }
    TKoordArray list = List(numbers);
    SortKoord(list);
    // The reference order compares QChar::unicode values one by one. That is the plain UTF-16
    // code-unit order the rows above expect from SortKoord.
    std::stable_sort(numbers.begin(), numbers.end(), [](const QString& a, const QString& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](QChar x, QChar y) { return x.unicode() < y.unicode(); });
    });
    QCOMPARE(Numbers(list), numbers);
}

void TestKoord::getKoord_data()
{
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<double>("x"); // of the coordinate found

    // The data column x tells which record was found, because each record's dX differs.
    QTest::newRow("exact") << "P7" << 7.0;
    // The wanted text is trimmed and compared without regard to case, so "  p7 " finds "P7".
    QTest::newRow("small letters and blanks around") << "  p7 " << 7.0;
    // The blanks around the list's number " 18 " are ignored as well.
    QTest::newRow("blanks in the list's number") << "18" << 18.0;
    // "A1" (x 1) and "a1" (x 2) match "a1" alike. The first in list order wins, so the expected x
    // is 1, not 2.
    QTest::newRow("first of two that differ only in case") << "a1" << 1.0;
}

void TestKoord::getKoord()
{
    QFETCH(QString, wanted);
    QFETCH(double, x);
    const TKoordArray list{Point("A1", 1.0), Point("a1", 2.0), Point("P7", 7.0), Point(" 18 ", 18.0)};
    const TKoord found = GetKoord(list, wanted);
    QCOMPARE(found.dX, x);
}

void TestKoord::getKoordNotFound()
{
    // IstAll is set on the only record, so an emptied result cannot be mistaken for a copy of it.
    TKoordArray list{Point("1", 1.0, 2.0, 3.0)};
    list[0].IstAll = true;
    TdmProjekt projekt;
    projekt.arrKoord = list;
    // Both the free GetKoord and TdmProjekt::GetKoord are expected to return the same emptied
    // record when no number matches.
    for (const TKoord& k : {GetKoord(list, QStringLiteral("2")), projekt.GetKoord(QStringLiteral("2"))}) {
        QVERIFY(k.sNummer.isEmpty());
        QCOMPARE(k.dX, crXEmpty);
        // On a miss the coordinates hold crXEmpty, the diameters hold crIntEmpty, both accuracy
        // classes hold -1, and all the kind flags are false.
        QCOMPARE(k.dY, crXEmpty);
        QCOMPARE(k.dZ, crXEmpty);
        QCOMPARE(k.dZ2, crXEmpty);
        QCOMPARE(k.dTiefe, crXEmpty);
        QCOMPARE(k.iDM, crIntEmpty);
        QCOMPARE(k.iDDM, crIntEmpty);
        QCOMPARE(k.iHD, crIntEmpty);
        QCOMPARE(k.iLagegenauigkeitsstufe, -1);
        QCOMPARE(k.iHoehengenauigkeitsstufe, -1);
        QVERIFY(!k.IstAll && !k.IstDeckel && !k.IstSohle && !k.IstAP && !k.IstBauwerk && !k.IstHaltung &&
                !k.IstLeitung && !k.IstRinne && !k.IstGerinne);
    }
}

void TestKoord::getKoordNr_data()
{
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<double>("z");
    QTest::addColumn<QString>("nummer");

    // The rows move the searched position by dx and dy. The matching tolerance lies above
    // 0.000000005 m and below 0.00001 m in either axis.
    QTest::newRow("same position") << 0.0 << 0.0 << 54.321 << "S1";
    QTest::newRow("0.000000005 m east") << 0.000000005 << 0.0 << 54.321 << "S1";
    QTest::newRow("0.00001 m east") << 0.00001 << 0.0 << 54.321 << "";
    QTest::newRow("0.00001 m north") << 0.0 << -0.00001 << 54.321 << "";
    // A height that differs by 0.001 m finds no point, even at the same position.
    QTest::newRow("other height") << 0.0 << 0.0 << 54.322 << "";
    // A search without height (crFloatEmpty) matches only the point that also has no height, which
    // is S2.
    QTest::newRow("no height finds the point without height") << 0.0 << 0.0 << crFloatEmpty << "S2";
}

void TestKoord::getKoordNr()
{
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(double, z);
    QFETCH(QString, nummer);
    // Realistic projected coordinates in the tens of millions test the tolerance where doubles
    // have their coarsest steps in this range.
    const double x = 32500123.456, y = 5800123.789;
    // S1 and S3 are identical, and rows that match expect S1, so the first match in list order
    // wins.
    const TKoordArray list{Point("S1", x, y, 54.321), Point("S2", x, y, crFloatEmpty),
                           Point("S3", x, y, 54.321)};
    QCOMPARE(GetKoordNr(list, Point(QString(), x + dx, y + dy, z)), nummer);
}

void TestKoord::incKoordNr_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("next");

    // IncKoordNr returns the next whole number only when a record holds exactly that text;
    // otherwise it returns an empty text.
    const QStringList both{"17", "18"};
    QTest::newRow("17 with 18 in the list") << both << "17"
                                            << "18";
    QTest::newRow("18 without 19") << both << "18"
                                   << "";
    // " 17 " and "017" both parse as 17, so the search is for "18".
    QTest::newRow("blanks around") << both << " 17 "
                                   << "18";
    QTest::newRow("leading zero") << both << "017"
                                  << "18";
    // A text that is not a plain whole number ("H17", "17.5", empty) gives no successor.
    QTest::newRow("letters") << both << "H17"
                             << "";
    // A negative number gives no successor, although "-2" is in the list.
    QTest::newRow("negative") << QStringList{"-3", "-2"} << "-3"
                              << "";
    QTest::newRow("empty") << both << ""
                           << "";
    QTest::newRow("decimal") << both << "17.5"
                             << "";
    // Only the exact text "18" counts; "018" and " 18 " do not.
    QTest::newRow("next number only spelt otherwise") << QStringList{"17", "018", " 18 "} << "17"
                                                      << "";
    // Adding one to 2147483647 gives "2147483648", so the increment does not wrap at the 32-bit
    // limit.
    QTest::newRow("largest whole number") << QStringList{"2147483647", "2147483648"} << "2147483647"
                                          << "2147483648";
}

void TestKoord::incKoordNr()
{
    QFETCH(QStringList, list);
    QFETCH(QString, nummer);
    QFETCH(QString, next);
    QCOMPARE(IncKoordNr(List(list), nummer), next);
}

void TestKoord::emptyKoordStartsAPoint()
{
    // Every field is given a value different from its emptied state, so the test can see which
    // fields EmptyKoord resets and which it keeps.
    TKoord k = Point("5", 1.0, 2.0, 3.0);
    k.sNummerImp = k.sPCodeImp = k.sPunktattributAbwasser = k.sNummerFS = k.sKSTyp = k.sSM = k.sHM = "x";
    k.dZ2 = 4.0;
    k.dTiefe = 2.5;
    k.iDM = 1000;
    k.iDDM = 800;
    k.iHD = 200;
    k.iLagegenauigkeitsstufe = k.iHoehengenauigkeitsstufe = 2;
    k.PntType = ptDMP;
    k.KanteType = ktEnde;
    k.Polygonart = 3;
    k.IstAll = true;
    k.IstGerinne = true;
    k.sBem = "Bem";
    k.sImpFile = "imp.txt";

    // The free EmptyKoord clears the number and import texts, sets both classes and iDM and iHD to
    // -1, sets PntType to ptUnknown, sets the coordinates to crFloatEmpty and sets dTiefe to 0.
    EmptyKoord(k);
    for (const QString* s : {&k.sNummer, &k.sNummerImp, &k.sPCodeImp, &k.sPunktattributAbwasser, &k.sNummerFS,
                             &k.sKSTyp, &k.sSM, &k.sHM})
        QVERIFY(s->isEmpty());
    QCOMPARE(k.iLagegenauigkeitsstufe, -1);
    QCOMPARE(k.iHoehengenauigkeitsstufe, -1);
    QCOMPARE(k.iDM, -1);
    QCOMPARE(k.iHD, -1);
    QCOMPARE(k.PntType, ptUnknown);
    QCOMPARE(k.dX, crFloatEmpty);
    QCOMPARE(k.dY, crFloatEmpty);
    QCOMPARE(k.dZ, crFloatEmpty);
    QCOMPARE(k.dZ2, crFloatEmpty);
    QCOMPARE(k.dTiefe, 0.0);
    // Kept.
    QCOMPARE(k.iDDM, 800);
    QCOMPARE(k.KanteType, ktEnde);
    QCOMPARE(k.Polygonart, 3);
    QVERIFY(k.IstAll);
    QVERIFY(k.IstGerinne);
    QCOMPARE(k.sBem, QStringLiteral("Bem"));
    QCOMPARE(k.sImpFile, QStringLiteral("imp.txt"));
}

void TestKoord::emptyKoordNotFoundKeepsTheRest()
{
    // TdmProjekt::EmptyKoord resets different fields from the free function: UIDs, import file,
    // user and date, and the kind flags. It sets dX to crXEmpty rather than crFloatEmpty.
    TKoord k = Point("5", 1.0, 2.0, 3.0);
    k.sUID = k.sPUID = k.sImpFile = k.sImpUser = "x";
    k.dImpDate = 45000.5;
    k.PntType = ptSMP;
    k.KanteType = ktStart;
    k.Polygonart = 2;
    k.sBem = "Bem";
    k.IstBauwerk = true;
    TdmProjekt projekt;
    // PntType, KanteType, Polygonart and sBem set above are expected to survive.
    projekt.EmptyKoord(k);
    for (const QString* s : {&k.sUID, &k.sPUID, &k.sNummer, &k.sImpFile, &k.sImpUser})
        QVERIFY(s->isEmpty());
    QCOMPARE(k.dImpDate, 0.0);
    QVERIFY(!k.IstBauwerk);
    QCOMPARE(k.dX, crXEmpty);
    // Kept.
    QCOMPARE(k.PntType, ptSMP);
    QCOMPARE(k.KanteType, ktStart);
    QCOMPARE(k.Polygonart, 2);
    QCOMPARE(k.sBem, QStringLiteral("Bem"));
}

QTEST_MAIN(TestKoord)
#include "tst_koord.moc"
