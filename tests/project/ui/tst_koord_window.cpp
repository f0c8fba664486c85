/*
 * Drives the coordinate window through Qt Test. Each test gets a fresh fixture from init, fills
 * the project's coordinate list and loads it into the grid model with LoadKoordToGrid. It then
 * edits cells or sends keys and clicks, and checks what SaveToProjekt, the delete commands,
 * SetPunktCodes, ExportCSVKoord or PrintKoordTo did to the project, the messages shown and the
 * written files. The fixture's message recorder answers confirmation prompts from a queue and
 * collects every text, so the tests can read both. The window's clock is pinned, which makes the
 * export file name predictable.
 */
#include "imports/delimited_rows.h"
#include "print/mm_device.h"
#include "project/ui/koord_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QStringDecoder>
#include <QTableView>
#include <QtTest>

#include <memory>

// The coordinate window: filling the grid, saving it back (and refusing to), deleting, the
// point codes, the CSV export and the printout.
class TestKoordWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TKoordFixture> fx;

private Q_SLOTS:
    // Runs before every test function, so each test starts from a new temporary folder, settings,
    // project and window. The project path, project name and XML file name set here show up later
    // in the export path and the printout header.
    void init()
    {
        fx = std::make_unique<TKoordFixture>();
        fx->para->sActProjektPath = fx->env.Root() + QStringLiteral("/projekt");
        fx->projekt->uForm.edPROJEKT = QStringLiteral("Musterstadt");
        fx->projekt->sXMLFile = QStringLiteral("/daten/muster.xml");
        // The window takes its time from fClock, so pinning it fixes the CSV export name that
        // csvExport and csvExportNamesUnwritableCharacters compare against: year, month, day,
        // hour, minute and second joined by dashes.
        fx->frm->fClock = [] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); };
    }
    // Dropping the fixture after each test tears down window, project and settings in reverse
    // order through the fixture's destructor.
    void cleanup() { fx.reset(); }

    // Points given out of order come back sorted by number, S1 before S2. The grid shows one row
    // per point plus a trailing empty row, not-given values as empty cells and flags as "0"/"1".
    // Saving writes the rows back in grid order and keeps fields the grid has no column for, such
    // as dZ2 and iDDM.
    void loadSortsAndShowsNotGivenEmpty()
    {
        TKoord a = TKoordFixture::Point(QStringLiteral("S2"), 3456789.125, 5678901.5, crFloatEmpty);
        a.iLagegenauigkeitsstufe = 2;
        TKoord b = TKoordFixture::Point(QStringLiteral("S1"), 1, 2, 3);
        b.sNummerImp.clear(); // an empty import number shows the ISYBAU number
        b.IstDeckel = true;
        b.dZ2 = 17.5; // not shown by the grid, but kept
        b.iDDM = 800;
        fx->projekt->arrKoord = {a, b};
        fx->frm->LoadKoordToGrid();
        TKoordGridModel* m = fx->frm->Model();
        QCOMPARE(m->rowCount(), 3); // the data and one empty row
        QCOMPARE(m->CellText(0, kcNummer), QStringLiteral("S1"));
        QCOMPARE(m->CellText(0, kcNummerImp), QStringLiteral("S1"));
        QCOMPARE(m->CellText(0, kcDeckel), QStringLiteral("1"));
        QCOMPARE(m->CellText(0, kcAlle), QStringLiteral("0"));
        QCOMPARE(m->CellText(1, kcX), QStringLiteral("3456789.125"));
        QCOMPARE(m->CellText(1, kcZ), QString());
        QCOMPARE(m->CellText(1, kcLage), QStringLiteral("2"));
        QCOMPARE(m->CellText(1, kcHoehe), QString());
        // The index column numbers rows from 1, so the empty third row shows "3" while its number
        // stays empty.
        QCOMPARE(m->CellText(2, kcIndex), QStringLiteral("3"));
        QCOMPARE(m->CellText(2, kcNummer), QString());

        QVERIFY(fx->frm->SaveToProjekt());
        QCOMPARE(fx->Numbers(), QStringList({"S1", "S2"}));
        QCOMPARE(fx->projekt->arrKoord.at(0).dZ2, 17.5);
        QCOMPARE(fx->projekt->arrKoord.at(0).iDDM, 800);
        QCOMPARE(fx->projekt->arrKoord.at(1).dZ, crFloatEmpty);
        // A successful save leaves bSaved false, so the project counts as changed.
        QVERIFY(!fx->projekt->bSaved);
    }

    // Edits go through the model's SetCellText and ToggleCheck. An emptied numeric cell saves as
    // crFloatEmpty, and typing a number into the trailing empty row turns it into a second point.
    void editAndSave()
    {
        fx->projekt->arrKoord = {TKoordFixture::Point(QStringLiteral("P1"), 1, 2, 3)};
        fx->frm->LoadKoordToGrid();
        TKoordGridModel* m = fx->frm->Model();
        QVERIFY(m->SetCellText(0, kcZ, QString())); // empty: not given
        QVERIFY(m->SetCellText(0, kcLage, QStringLiteral("1")));
        QVERIFY(m->SetCellText(0, kcTiefe, QStringLiteral("2.5")));
        QVERIFY(m->SetCellText(1, kcNummer, QStringLiteral("P2"))); // the empty row
        QVERIFY(m->SetCellText(1, kcX, QStringLiteral("10.5")));
        m->ToggleCheck(1, kcAlle); // "0" -> "1"
        m->ToggleCheck(0, kcSohle);
        QVERIFY(fx->frm->SaveToProjekt());
        QCOMPARE(fx->Numbers(), QStringList({"P1", "P2"}));
        const TKoord& p1 = fx->projekt->arrKoord.at(0);
        QCOMPARE(p1.dZ, crFloatEmpty);
        QCOMPARE(p1.iLagegenauigkeitsstufe, 1);
        QCOMPARE(p1.dTiefe, 2.5);
        QVERIFY(p1.IstSohle);
        const TKoord& p2 = fx->projekt->arrKoord.at(1);
        QCOMPARE(p2.dX, 10.5);
        QCOMPARE(p2.dY, crFloatEmpty);
        // The new row never got a height accuracy class, so it saves as -1.
        QCOMPARE(p2.iHoehengenauigkeitsstufe, -1);
        QVERIFY(p2.IstAll);
    }

    // Each row puts one bad value into a grid of twelve points P01..P12 and gives the expected
    // error and the grid row that must be current afterwards. The last case types "p02 " on grid
    // row 4: numbers compare ignoring case and the trailing blank, so it clashes with P02 and both
    // rows are named, counted from 1.
    void saveRefused_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("selected");
        // Grid row 11 is reported as "Zeile 12" because messages count rows from 1.
        QTest::newRow("letter in an easting") << 11 << int(kcX) << "35704x0.1"
                                              << "Zeile 12: Rechtswert '35704x0.1' ist keine Zahl" << 11;
        QTest::newRow("text in a height") << 0 << int(kcZ) << "hoch"
                                          << "Zeile 1: Höhe 'hoch' ist keine Zahl" << 0;
        QTest::newRow("text in an accuracy class")
            << 2 << int(kcLage) << "zwei"
            << "Zeile 3: Lagegenauigkeit 'zwei' ist keine ganze Zahl" << 2;
        QTest::newRow("same number in another case with a blank")
            << 4 << int(kcNummer) << "p02 "
            << "Es gibt doppelte Punktnummern  [p02] in den Zeilen 2 : 5. Die Koordinaten können so nicht "
               "gespeichert "
               "werden."
            << 4;
    }
    // A refused save must return false and show exactly one error. It must also move the current
    // cell to the offending row and keep the typed text in the cell. The project's list and its
    // saved flag stay untouched.
    void saveRefused()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(int, selected);
        // Zero-padding to two digits makes P01..P12 sort in creation order, so grid row i-1 holds
        // point Pi.
        for (int i = 1; i <= 12; ++i)
            fx->projekt->arrKoord.append(
                TKoordFixture::Point(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), i, i, i));
        fx->frm->LoadKoordToGrid();
        const TKoordArray before = fx->projekt->arrKoord;
        // Marking the project saved first lets the test prove that the refused save did not clear
        // the flag.
        fx->projekt->SetSaved(true);
        QVERIFY(fx->frm->Model()->SetCellText(row, column, text));
        QCOMPARE(fx->frm->Model()->CellText(row, column), text); // kept as typed
        QVERIFY(!fx->frm->SaveToProjekt());
        QCOMPARE(fx->Texts(), QStringList(message));
        QCOMPARE(fx->env.Messages().Messages().first().typ, mtFehler);
        QCOMPARE(fx->frm->Grid()->currentIndex().row(), selected);
        // The size check shows no row was added or dropped; number and easting are then compared
        // point by point.
        QCOMPARE(fx->projekt->arrKoord.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            QCOMPARE(fx->projekt->arrKoord.at(i).sNummer, before.at(i).sNummer);
            QCOMPARE(fx->projekt->arrKoord.at(i).dX, before.at(i).dX);
        }
        QVERIFY(fx->projekt->bSaved);
        // Export and printing save first, so they stop as well.
        QCOMPARE(fx->frm->ExportCSVKoord(), QString());
    }

    // A row whose number is only blanks is left out on save, so its invalid easting raises no
    // error.
    void rowWithoutNumberIsDropped()
    {
        fx->projekt->arrKoord = {TKoordFixture::Point(QStringLiteral("A"), 1, 2, 3),
                                 TKoordFixture::Point(QStringLiteral("B"), 4, 5, 6)};
        fx->frm->LoadKoordToGrid();
        QVERIFY(fx->frm->Model()->SetCellText(1, kcNummer, QStringLiteral("  ")));
        QVERIFY(fx->frm->Model()->SetCellText(1, kcX, QStringLiteral("kaputt")));
        QVERIFY(fx->frm->SaveToProjekt());
        QCOMPARE(fx->Numbers(), QStringList({"A"}));
    }

    // KoordDelete asks for confirmation naming the current row's point. "No" leaves the row alone;
    // "Yes" empties the row in place instead of removing it, and the next save drops it.
    // KoordDeleteAll, once confirmed, leaves only the empty input row and writes one log line.
    void deleting()
    {
        fx->projekt->arrKoord = {TKoordFixture::Point(QStringLiteral("A"), 1, 2, 3),
                                 TKoordFixture::Point(QStringLiteral("B"), 4, 5, 6)};
        fx->frm->LoadKoordToGrid();
        fx->frm->Grid()->setCurrentIndex(fx->frm->Model()->index(0, kcX));
        // Answers are queued before the call, and the recorder hands them to the confirmation
        // prompts in that order.
        fx->env.Messages().QueueAnswer(mrNo);
        fx->frm->KoordDelete();
        QCOMPARE(fx->frm->Model()->CellText(0, kcNummer), QStringLiteral("A"));
        fx->env.Messages().QueueAnswer(mrYes);
        fx->frm->KoordDelete();
        QCOMPARE(fx->Texts(), QStringList({"Koordinate A löschen", "Koordinate A löschen"}));
        QCOMPARE(fx->frm->Model()->rowCount(), 3); // the row stays, empty
        QVERIFY(fx->frm->Model()->IsEmptyRow(0));
        // The count label already reflects the emptied row: one point is left.
        QCOMPARE(fx->frm->lblAnzahl->text(), QStringLiteral("1"));
        QVERIFY(fx->frm->SaveToProjekt());
        QCOMPARE(fx->Numbers(), QStringList({"B"}));

        fx->env.Messages().QueueAnswer(mrYes);
        fx->frm->KoordDeleteAll(true);
        QCOMPARE(fx->frm->Model()->rowCount(), 1);
        QVERIFY(fx->frm->SaveToProjekt());
        QVERIFY(fx->projekt->arrKoord.isEmpty());
        QVERIFY(fx->env.LogLines().filter(QStringLiteral("Alle Koordinaten gelöscht")).size() == 1);
    }

    // SetPunktCodes sets the flags from each row's import code, trimmed, by the
    // semicolon-separated code lists in the settings. A's code 101 is in both lists, so A ends
    // with two flags set and the rest, IstAll among them, cleared. C's " 100 " matches only the
    // first list. B has no import code and keeps its flag, yet the message still counts all three
    // rows.
    void punktCodes()
    {
        fx->para->sSchachtDeckelCodes = QStringLiteral("100;101");
        fx->para->sSchachtSohleCodes = QStringLiteral("101");
        TKoord a = TKoordFixture::Point(QStringLiteral("A"), 1, 2, 3);
        a.sPCodeImp = QStringLiteral("101");
        a.IstAll = true;
        a.IstRinne = true;
        TKoord b = TKoordFixture::Point(QStringLiteral("B"), 1, 2, 3);
        b.IstAP = true; // no import code: keeps its flags
        TKoord c = TKoordFixture::Point(QStringLiteral("C"), 1, 2, 3);
        c.sPCodeImp = QStringLiteral(" 100 ");
        c.IstAll = true;
        fx->projekt->arrKoord = {a, b, c};
        fx->frm->LoadKoordToGrid();
        fx->frm->SetPunktCodes();
        QCOMPARE(fx->Texts(), QStringList({"Die Punktcodes von 3 Koordinaten wurden neu gesetzt"}));
        // Joins the check cells from kcAlle to kcGerinne into one string of "0"/"1", one character
        // per column, so each QCOMPARE checks all flags of a row at once.
        auto flags = [this](int row) {
            QString s;
            for (int col = kcAlle; col <= kcGerinne; ++col)
                s += fx->frm->Model()->CellText(row, col);
            return s;
        };
        QCOMPARE(flags(0), QStringLiteral("011000000"));
        QCOMPARE(flags(1), QStringLiteral("000100000"));
        QCOMPARE(flags(2), QStringLiteral("010000000"));
        // The codes change only the grid; the project's point keeps IstRinne until a save.
        QVERIFY(fx->projekt->arrKoord.at(0).IstRinne); // not saved by this step
    }

    // Duplicates are marked while editing. "S1 " on T's row matches "s1" ignoring case and the
    // trailing blank, so both rows are flagged and drawn white on red. Changing the number to S2
    // clears the flag on the other row at once.
    void duplicatesColoured()
    {
        fx->projekt->arrKoord = {TKoordFixture::Point(QStringLiteral("s1"), 1, 2, 3),
                                 TKoordFixture::Point(QStringLiteral("T"), 1, 2, 3)};
        fx->frm->LoadKoordToGrid();
        TKoordGridModel* m = fx->frm->Model();
        QCOMPARE(m->CellText(0, kcNummer), QStringLiteral("T")); // capitals sort first
        QVERIFY(!m->IsDuplicate(1));
        QVERIFY(m->SetCellText(0, kcNummer, QStringLiteral("S1 ")));
        QVERIFY(m->IsDuplicate(0) && m->IsDuplicate(1));
        QCOMPARE(m->data(m->index(1, kcNummer), Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
        QCOMPARE(m->data(m->index(1, kcNummer), Qt::ForegroundRole).value<QBrush>().color(),
                 QColor(Qt::white));
        QVERIFY(m->SetCellText(0, kcNummer, QStringLiteral("S2")));
        QVERIFY(!m->IsDuplicate(1));
    }

    // Needs a shown window because key and mouse events go through the real view. With an empty
    // project the grid holds only its input row; the Down key on the last row appends another
    // empty row and moves to it.
    void enterInLastRowAppends()
    {
        fx->frm->LoadKoordToGrid();
        fx->frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(fx->frm.get()));
        fx->frm->Grid()->setFocus();
        fx->frm->Grid()->setCurrentIndex(fx->frm->Model()->index(0, kcNummer));
        QTest::keyClick(fx->frm->Grid(), Qt::Key_Down);
        QCOMPARE(fx->frm->Model()->rowCount(), 2);
        QCOMPARE(fx->frm->Grid()->currentIndex().row(), 1);
        QCOMPARE(fx->frm->Model()->CellText(1, kcIndex), QStringLiteral("2"));
        // A click on a check-box cell of the new row ticks it, a second one clears it.
        fx->frm->Grid()->scrollTo(fx->frm->Model()->index(1, kcHaltung));
        const QRect cell = fx->frm->Grid()->visualRect(fx->frm->Model()->index(1, kcHaltung));
        // The cell's centre is taken after scrollTo so the click lands on the visible cell. A
        // single click toggles the check box without opening an editor.
        QTest::mouseClick(fx->frm->Grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(fx->frm->Model()->CellText(1, kcHaltung), QStringLiteral("1"));
        QTest::mouseClick(fx->frm->Grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(fx->frm->Model()->CellText(1, kcHaltung), QStringLiteral("0"));
    }

    // The keypad decimal key arrives as Key_Comma with KeypadModifier, and the editor must insert
    // a point, the separator the grid reads back as a number.
    void keypadDecimalKeyTypesThePoint()
    {
        fx->projekt->arrKoord = {TKoordFixture::Point(QStringLiteral("A"), 1, 2, 3)};
        fx->frm->LoadKoordToGrid();
        fx->frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(fx->frm.get()));
        const QModelIndex cell = fx->frm->Model()->index(0, kcX);
        fx->frm->Grid()->setCurrentIndex(cell);
        // edit opens the view's editor for the cell, and findChild finds the QLineEdit created
        // inside the view.
        fx->frm->Grid()->edit(cell);
        auto* editor = fx->frm->Grid()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->clear();
        QTest::keyClicks(editor, QStringLiteral("12"));
        QTest::keyClick(editor, Qt::Key_Comma, Qt::KeypadModifier);
        QTest::keyClicks(editor, QStringLiteral("5"));
        QCOMPARE(editor->text(), QStringLiteral("12.5"));
        QTest::keyClick(editor, Qt::Key_Return);
        // QTRY_COMPARE keeps polling because the model receives the value only after the view
        // handles Return.
        QTRY_COMPARE(fx->frm->Model()->Koord(0).dX, 12.5); // the view commits after the key
    }

    // The export goes into the project folder from the settings. It is written in Windows-1252
    // with CRLF line ends: a header plus one record per grid row, the trailing empty row included.
    // A note holding ";" and quotes must read back unchanged, numbers get three decimals and
    // not-given values stay empty.
    void csvExport()
    {
        TKoord a = TKoordFixture::Point(QStringLiteral("A"), 1, 2, 3);
        a.sBem = QStringLiteral("Rand; Nord \"alt\"");
        TKoord b = TKoordFixture::Point(QStringLiteral("B"), 4.5, 5, crFloatEmpty);
        b.sBem = QStringLiteral("Straße");
        fx->projekt->arrKoord = {a, b, TKoordFixture::Point(QStringLiteral("C"), 7, 8, 9)};
        fx->frm->LoadKoordToGrid();
        const QString file = fx->frm->ExportCSVKoord();
        QCOMPARE(file, fx->env.Root() + QStringLiteral("/projekt/2026-03-04-05-06-07.csv"));
        QCOMPARE(fx->Texts(), QStringList(QStringLiteral("Die Liste wurde exportiert in %1").arg(file)));
        const QByteArray bytes = ReadAll(file);
        QVERIFY(bytes.contains("Stra\xdf"
                               "e")); // Windows-1252
        QVERIFY(bytes.endsWith("\r\n"));
        // The file is read back with the import helpers, so the test checks that the export
        // survives the program's own delimited-text reading.
        const QStringList lines = DecodeTextLines(bytes);
        QCOMPARE(lines.size(), 5); // the header and four rows, the last one empty
        const QList<TDelimitedRecord> records = SplitDelimitedRecords(lines, QLatin1Char(';'));
        QCOMPARE(records.size(), 5);
        for (const TDelimitedRecord& r : records)
            QCOMPARE(r.slFields.size(), kcCount + 1); // every cell followed by ";"
        QCOMPARE(records.at(0).slFields.at(kcZ), QStringLiteral("Z Höhe"));
        QCOMPARE(records.at(1).slFields.at(kcNummer), QStringLiteral("A"));
        QCOMPARE(records.at(1).slFields.at(kcBem), QStringLiteral("Rand; Nord \"alt\""));
        // Numbers are written with three decimals: 4.5 becomes "4.500".
        QCOMPARE(records.at(2).slFields.at(kcX), QStringLiteral("4.500"));
        QCOMPARE(records.at(2).slFields.at(kcZ), QString());
        QCOMPARE(records.at(2).slFields.at(kcBem), QStringLiteral("Straße"));
        // Record 4 is the trailing empty grid row, where only the index cell is filled.
        QCOMPARE(records.at(4).slFields.at(kcIndex), QStringLiteral("4"));
        QCOMPARE(records.at(4).slFields.at(kcNummer), QString());
    }

    void csvExportNamesUnwritableCharacters()
    {
        // Polish and Hungarian letters from a UTF-8 import have no place in Windows-1252 (the
        // dash has): the file is written all the same, but the export does not claim success.
        TKoord a = TKoordFixture::Point(QString::fromUtf8("Ł1"), 1, 2, 3);
        a.sBem = QString::fromUtf8("Schacht – Nord Ő Ł");
        TKoord b = TKoordFixture::Point(QStringLiteral("B"), 4, 5, 6);
        b.sBem = QStringLiteral("Straße");
        fx->projekt->arrKoord = {a, b};
        fx->frm->LoadKoordToGrid(); // sorted: B on line 2, Ł1 on line 3
        const QString file = fx->frm->ExportCSVKoord();
        QCOMPARE(file, fx->env.Root() + QStringLiteral("/projekt/2026-03-04-05-06-07.csv"));
        // Only one message, a warning rather than an error. It counts the affected rows ("1
        // Zeilen") and ends by naming each offending character once with its code point, even
        // though Ł occurs twice in that row.
        QCOMPARE(fx->env.Messages().Messages().size(), 1);
        const auto& m = fx->env.Messages().Messages().first();
        QCOMPARE(m.typ, mtWarnung);
        QVERIFY2(m.sText.contains(QStringLiteral("1 Zeilen")), qPrintable(m.sText));
        const QString named = QString::fromUtf8("Zeile 3: Ł (U+0141), Ő (U+0150)"); // each once
        QVERIFY2(m.sText.endsWith(named), qPrintable(m.sText));
        // The log is Windows-1252 as well: there the codes name the characters.
        const QString log = fx->env.LogLines().join(QLatin1Char('\n'));
        QVERIFY(log.contains(QStringLiteral("(U+0141)")) && log.contains(QStringLiteral("(U+0150)")));
        const QByteArray bytes = ReadAll(file);
        // Characters that fit the encoding are still written, as the dash and ß show in the raw
        // bytes.
        QVERIFY(bytes.contains("Schacht \x96 Nord"));
        QVERIFY(bytes.contains("Stra\xdf"
                               "e"));
        QCOMPARE(DecodeTextLines(bytes).size(), 4); // nothing dropped: header, two points, empty row
    }

    // The project path lies below an ordinary file, so the folder cannot be created. The export
    // returns an empty name and shows exactly one error.
    void csvExportWithoutFolder()
    {
        QTemporaryDir dir;
        const QString blocker = dir.filePath(QStringLiteral("datei"));
        QVERIFY(WriteAll(blocker, "x"));
        fx->para->sActProjektPath = blocker + QStringLiteral("/projekt"); // below a file: cannot be made
        fx->projekt->arrKoord = {TKoordFixture::Point(QStringLiteral("A"), 1, 2, 3)};
        fx->frm->LoadKoordToGrid();
        QCOMPARE(fx->frm->ExportCSVKoord(), QString());
        QCOMPARE(fx->env.Messages().Messages().size(), 1);
        QCOMPARE(fx->env.Messages().Messages().first().typ, mtFehler);
    }

    // Skipped when pdftotext is missing, since the PDF is checked through its extracted text.
    // Eighty points with heights rising by 0.25 fill more than one page, and the text must show
    // the headers, page numbers, three-decimal values and grid order.
    void printout()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        for (int i = 1; i <= 80; ++i)
            fx->projekt->arrKoord.append(
                TKoordFixture::Point(QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')), 3456700 + i,
                                     5678900 + i, 100.0 + i / 4.0));
        // The first point gets a wastewater attribute so the code column prints a value, "DMP".
        fx->projekt->arrKoord[0].sPunktattributAbwasser = QStringLiteral("DMP");
        fx->frm->LoadKoordToGrid();
        const QString pdf = fx->env.Root() + QStringLiteral("/liste.pdf");
        TMMPdfDevice device(pdf);
        QVERIFY(fx->frm->PrintKoordTo(device));
        // Eighty rows must overflow the first page, which is why both "Seite 1" and "Seite 2" are
        // expected in the text.
        QVERIFY(device.PageCount() >= 2);
        QString error;
        const QString text = RunTool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (const char* expected :
             {"ISYBAU Kanalstammdaten", "Koordinatenliste", "Projekt: Musterstadt",
              "Projektdatei: /daten/muster.xml", "Nr. ISY", "Nr. Imp", "Rechtswert", "Hochwert", "Höhe",
              "Code", "Seite 1", "Seite 2", "3456701.000", "5678901.000", "100.250", "DMP", "P080"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // Every point once, in the order of the grid.
        QCOMPARE(text.count(QStringLiteral("P001")), 2); // ISYBAU and import number
        // Points print in grid order, so P010 comes before P070.
        QVERIFY(text.indexOf(QStringLiteral("P010")) < text.indexOf(QStringLiteral("P070")));
    }
};

// QTEST_MAIN creates the application the widgets need and runs each private slot, with init before
// and cleanup after every test function.
QTEST_MAIN(TestKoordWindow)
#include "tst_koord_window.moc"
