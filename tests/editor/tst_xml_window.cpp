/*
 * Exercises TfrmXML, the window that shows the XML document of a TdmXML as read-only text and as a
 * tree, counts its objects and searches the text. init builds a test environment and a TdmXML
 * holding a small formatted network. Each test creates the window without handing it the document
 * and shows it; showing fills the text, tree, counts and search. The search keeps its hits as line
 * numbers in slSeeks and reports its position as "n von m" in lblSeekCnt and the line in
 * lblSeekLine.
 */
#include <QtTest>

#include "common/test_env.h"
#include "editor/xml_window.h"
#include "frame/ini_file.h"
#include "model/xml_document.h"
#include "model/xml_header.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>

#include <memory>

namespace {

// Default namespace given to the root, so every element of the network belongs to it.
const QString csNS = QStringLiteral("http://www.ofd-hannover.la/Identifikation");

// Three Schächte and a Haltung; written out, line 1 is the declaration, line 3 the version.
QString network()
{
    // Each Schacht has five elements: itself, Objektbezeichnung, Objektart 2, Knoten and
    // KnotenTyp. The Haltung below has the same five with Objektart 1, Kante and KantenTyp. This
    // gives the 4 * 5 of the node count.
    QString objects;
    for (const char* n : {"S1", "S2", "S3"})
        objects += QStringLiteral("<AbwassertechnischeAnlage><Objektbezeichnung>%1</Objektbezeichnung><Objektart>2"
                                  "</Objektart><Knoten><KnotenTyp>0</KnotenTyp></Knoten></AbwassertechnischeAnlage>")
                       .arg(QLatin1String(n));
    objects += QStringLiteral("<AbwassertechnischeAnlage><Objektbezeichnung>H1</Objektbezeichnung><Objektart>1"
                              "</Objektart><Kante><KantenTyp>0</KantenTyp></Kante></AbwassertechnischeAnlage>");
    // Admindaten stays empty so the tree test can check that empty elements are left out.
    return QStringLiteral("<Identifikation xmlns=\"%1\"><Version>2013-02</Version><Admindaten/><Datenkollektive>"
                          "<Stammdatenkollektiv><Kennung>STA01</Kennung>%2</Stammdatenkollektiv></Datenkollektive>"
                          "</Identifikation>")
        .arg(csNS, objects);
}

} // namespace

class TestXMLWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void showsTextTreeAndCounts();
    void search();
    void lineLabelCountsTextLines_data();
    void lineLabelCountsTextLines();
    void formattingResetsTheSearch();
    void searchTextIsRemembered();

private:
    std::unique_ptr<TTestEnvironment> fEnv;
    // The windows are local to each test and gone before cleanup drops this document, then the
    // environment.
    std::unique_ptr<TdmXML> fXML;
};

void TestXMLWindow::init()
{
    fEnv = std::make_unique<TTestEnvironment>();
    fEnv->CreateEnv();
    // A new document per test, so an edit made by one test never reaches the next.
    fXML = std::make_unique<TdmXML>();
    // Each element on a line of its own, as the program writes files.
    fXML->XMLDoc.setXml(TXMLDocument::formatXml(network()));
}

void TestXMLWindow::cleanup()
{
    fXML.reset();
    fEnv.reset();
}

void TestXMLWindow::showsTextTreeAndCounts()
{
    TfrmXML w;
    w.show();
    // Compared trimmed, so only white space at the ends may differ.
    QCOMPARE(w.memoXML->toPlainText().trimmed(), fXML->XMLDoc.toXml().trimmed());
    QVERIFY(w.memoXML->isReadOnly());
    QStringList counts;
    for (QLabel* l : std::as_const(w.lblCounts))
        counts << l->text();
    // The first label counts the Schächte; it drops to 2 once a Schacht is removed in
    // formattingResetsTheSearch.
    QCOMPARE(counts, (QStringList{"3", "0", "0", "1", "0", "0", "0"}));
    // The tree: the root, its children, text-only elements as "name = value", empty ones left out.
    QAbstractItemModel* model = w.tvXML->model();
    const QModelIndex root = model->index(0, 0, QModelIndex());
    QCOMPARE(root.data().toString(), QStringLiteral("Identifikation"));
    // Version and Datenkollektive are the root's only rows.
    QCOMPARE(model->rowCount(root), 2); // Admindaten is empty
    QCOMPARE(model->index(0, 0, root).data().toString(), QStringLiteral("Version = 2013-02"));
    QVERIFY(w.tvXML->isExpanded(model->index(1, 0, root)));
    // Root, Version, Datenkollektive, Stammdatenkollektiv, Kennung; per object itself, two
    // values, Knoten or Kante and its type.
    QCOMPARE(w.iNodes, 5 + 4 * 5);
}

void TestXMLWindow::search()
{
    TfrmXML w;
    w.show();
    w.edSeek->setFocus();
    QTest::keyClicks(w.edSeek, QStringLiteral("KnotenTyp"));
    // Three hits; the first is the first Schacht's KnotenTyp.
    QCOMPARE(w.slSeeks.size(), qsizetype(3));
    const QString text = w.memoXML->toPlainText();
    // Counts lines as the label does: one per line break, plus one for a last line without a
    // break.
    const int lines = int(text.count(QLatin1Char('\n'))) + (text.endsWith(QLatin1Char('\n')) ? 0 : 1);
    // slSeeks holds zero-based line numbers; the label shows them one-based.
    const int firstLine = w.slSeeks.first().toInt() + 1;
    QCOMPARE(w.lblSeekCnt->text(), QStringLiteral("1 von 3"));
    QCOMPARE(w.lblSeekLine->text(), QStringLiteral("%1 von %2").arg(firstLine).arg(lines));
    QVERIFY(w.memoXML->textCursor().selectedText().contains(QLatin1String("KnotenTyp")));

    w.btnSeekNext->click();
    w.btnSeekNext->click();
    QCOMPARE(w.lblSeekCnt->text(), QStringLiteral("3 von 3"));
    w.btnSeekNext->click(); // from the last hit back to the first
    QCOMPARE(w.lblSeekCnt->text(), QStringLiteral("1 von 3"));
    w.btnSeekPrev->click(); // no wrap backwards
    QCOMPARE(w.lblSeekCnt->text(), QStringLiteral("1 von 3"));

    w.edSeek->clear();
    QTest::keyClicks(w.edSeek, QStringLiteral("Rinne"));
    // "X" marks a search without hits, and the line label goes empty.
    QCOMPARE(w.lblSeekCnt->text(), QStringLiteral("X"));
    QCOMPARE(w.lblSeekLine->text(), QString());
    // The declaration is line 1, the root line 2: "Version" is found on line 3.
    w.edSeek->clear();
    QTest::keyClicks(w.edSeek, QStringLiteral("Version"));
    QCOMPARE(w.lblSeekLine->text(), QStringLiteral("3 von %1").arg(lines));
}

void TestXMLWindow::lineLabelCountsTextLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("seek");
    QTest::addColumn<QString>("label");
    const QString nine = QStringLiteral("L1\nL2\nL3\nL4\nL5\nL6\nL7\nL8\nL9");
    // A final line break ends the ninth line and does not start a tenth.
    QTest::newRow("final line break") << nine + QLatin1Char('\n') << "L9" << "9 von 9";
    QTest::newRow("no final line break") << nine << "L9" << "9 von 9";
    // The empty line after the second break still counts, giving two lines.
    QTest::newRow("empty last line") << QStringLiteral("L1\n\n") << "L1" << "1 von 2";
    QTest::newRow("one line") << QStringLiteral("L1") << "L1" << "1 von 1";
}

void TestXMLWindow::lineLabelCountsTextLines()
{
    QFETCH(QString, text);
    QFETCH(QString, seek);
    QFETCH(QString, label);
    TfrmXML w;
    w.show();
    // The memo is set directly, so the search works on whatever the memo holds.
    w.memoXML->setPlainText(text);
    w.edSeek->setFocus();
    QTest::keyClicks(w.edSeek, seek);
    QCOMPARE(w.lblSeekLine->text(), label);
}

void TestXMLWindow::formattingResetsTheSearch()
{
    TfrmXML w;
    w.show();
    QTest::keyClicks(w.edSeek, QStringLiteral("Objektart"));
    // Each of the four objects has one Objektart.
    QCOMPARE(w.slSeeks.size(), qsizetype(4));
    w.btnSeekNext->click();
    QCOMPARE(w.lblSeekCnt->text(), QStringLiteral("2 von 4"));

    // Every showing counts again on the text shown then: the hits never point at lines of an
    // older text.
    w.hide();
    TXMLNode master = HeaderRoot(fXML->XMLDoc)
                          .firstChildElement(QStringLiteral("Datenkollektive"))
                          .firstChildElement(QStringLiteral("Stammdatenkollektiv"));
    // Drops the first object, a Schacht, while the window is hidden: one Objektart hit and one
    // Schacht fewer.
    master.removeChild(master.firstChildElement(QStringLiteral("AbwassertechnischeAnlage")));
    w.show();
    // Showing again restarts at the first hit, although the search stood on the second.
    QCOMPARE(w.slSeeks.size(), qsizetype(3));
    QCOMPARE(w.lblSeekCnt->text(), QStringLiteral("1 von 3"));
    QCOMPARE(w.lblCounts.first()->text(), QStringLiteral("2"));

    // "Formatieren" re-indents the document itself and starts the search again.
    const QString before = fXML->XMLDoc.toXml();
    w.btnSeekNext->click();
    // The search was moved off the first hit so the reset is visible. The document was already
    // formatted, so its text stays as it was.
    w.btnFormat->click();
    QCOMPARE(fXML->XMLDoc.toXml(), before);
    QCOMPARE(w.lblSeekCnt->text(), QStringLiteral("1 von 3"));
    QCOMPARE(w.memoXML->toPlainText().trimmed(), before.trimmed());
}

void TestXMLWindow::searchTextIsRemembered()
{
    {
        TfrmXML w;
        w.show();
        // Blanks around the typed text are trimmed in the field itself.
        QTest::keyClicks(w.edSeek, QStringLiteral("  Haltung "));
        QCOMPARE(w.edSeek->text(), QStringLiteral("Haltung"));
    }
    // A new window holds the last search text before it is shown; showing makes it the current
    // search text.
    TfrmXML again;
    QCOMPARE(again.edSeek->text(), QStringLiteral("Haltung"));
    again.show();
    QCOMPARE(again.sSeekStr, QStringLiteral("Haltung"));
}

QTEST_MAIN(TestXMLWindow)
#include "tst_xml_window.moc"
