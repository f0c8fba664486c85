/*
 * Qt Test cases for the TVelaMeldung message dialog and its progress variant. They check the
 * result each button set returns for clicks and keys, the window and button geometry for different
 * text lengths and button counts, stacking offsets, and captions and fonts before and after the
 * program message style is set. They also check error-dialog logging, modal display through the
 * dialog message handler, and the progress window's gauge layout and refusal to close. Helpers
 * turn a TUserAction into a button click or a key press sent to the focus widget. cleanup runs
 * after every test, clears the message handler and requires the open-window counter to be back at
 * zero, because dialog positions depend on it.
 */
#include <QtTest>

#include "common/test_env.h"
#include "frame/log.h"
#include "frame/ui/vela_gauge.h"
#include "frame/ui/vela_meldung.h"
#include "frame/ui/vela_memo.h"
#include "frame/ui/vela_scroll_box.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

// Registers the enum and flag types with QMetaType so they can be QTest data columns.
Q_DECLARE_METATYPE(TMeldButtons)
Q_DECLARE_METATYPE(TMeldungsTyp)
Q_DECLARE_METATYPE(TMeldungsStil)

namespace {

// What the user does to close a dialog: press a key, or click one of its buttons.
struct TUserAction
{
    int iKey = 0;     // a key, or 0
    int iButton = -1; // a TMeldungsBtn to click, or -1
};

// QTest::keyClick refuses keys it has no character for (Execute among them).
void pressKey(QWidget* target, Qt::Key key)
{
    // Sends the press and release with empty text, so keys without a character, such as
    // ciKeyExecute, still arrive.
    QTest::sendKeyEvent(QTest::Click, target, key, QString(), Qt::NoModifier);
}

void perform(QWidget* dlg, const TUserAction& action)
{
    if (action.iButton >= 0) {
        // Callers pass only dialogs built by MeldungsDlg, so the static cast matches; Button
        // returns null for a button the set lacks.
        QPushButton* button = static_cast<TVelaMeldung*>(dlg)->Button(TMeldungsBtn(action.iButton));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    // Keys go where the keyboard would send them: the dialog's focus widget.
    QWidget* target = dlg->focusWidget() ? dlg->focusWidget() : dlg;
    pressKey(target, Qt::Key(action.iKey));
}

QString textOfLength(int n)
{
    // Repeats "Haltung " and cuts the result to exactly n characters, so size thresholds such as
    // 100 and 101 are hit exactly.
    QString text;
    while (text.size() < n)
        text += QStringLiteral("Haltung ");
    return text.left(n);
}

} // namespace

class TestVelaMeldung : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void resultsAndKeyboardRoles_data();
    void resultsAndKeyboardRoles();
    void helpButtonKeepsDialogOpen();
    void sizesAndButtonRow_data();
    void sizesAndButtonRow();
    void longTextWrapsShortTextKeepsLines();
    void stackingOffsetAndReset();
    void captionsBeforeAndAfterProgramStyle_data();
    void captionsBeforeAndAfterProgramStyle();
    void errorDialogLogsWhenBuilt();
    void modalMeldungThroughDialogHandler();
    void progressWindow_data();
    void progressWindow();
    void progressWindowIgnoresEscAndClose();
};

void TestVelaMeldung::cleanup()
{
    // Drops any handler a test installed, which may point to a local TDialogMessageHandler that no
    // longer exists.
    SetMessageHandler(nullptr);
    // Every test frees what it built: a leak here would shift every later dialog.
    QCOMPARE(OpenWindowCounter(), 0);
}

void TestVelaMeldung::resultsAndKeyboardRoles_data()
{
    QTest::addColumn<TMeldButtons>("buttons");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("click");
    QTest::addColumn<int>("expected");

    // Each row either clicks a button (key 0) or presses a key (click -1). Esc gives No for
    // Ja/Nein, Cancel when the set has Cancel, and mrCancel for OK alone; Enter and Execute give
    // Yes or OK, and Execute without either still gives mrOk.
    QTest::newRow("Ja/Nein: Ja") << mbYesNo << 0 << int(mebYes) << int(mrYes);
    QTest::newRow("Ja/Nein: Nein") << mbYesNo << 0 << int(mebNo) << int(mrNo);
    QTest::newRow("Ja/Nein: Enter") << mbYesNo << int(Qt::Key_Return) << -1 << int(mrYes);
    QTest::newRow("Ja/Nein: Esc is Nein") << mbYesNo << int(Qt::Key_Escape) << -1 << int(mrNo);
    QTest::newRow("Ja/Nein: Execute") << mbYesNo << int(ciKeyExecute) << -1 << int(mrYes);
    QTest::newRow("OK: Enter") << mbOK << int(Qt::Key_Return) << -1 << int(mrOk);
    QTest::newRow("OK: keypad Enter") << mbOK << int(Qt::Key_Enter) << -1 << int(mrOk);
    QTest::newRow("OK: Esc without cancel role") << mbOK << int(Qt::Key_Escape) << -1 << int(mrCancel);
    QTest::newRow("OK: Execute") << mbOK << int(ciKeyExecute) << -1 << int(mrOk);
    QTest::newRow("Ja/Nein/Alle: Alle") << mbYesNoAll << 0 << int(mebAll) << int(mrAll);
    QTest::newRow("Ja/Nein/Alle: Esc") << mbYesNoAll << int(Qt::Key_Escape) << -1 << int(mrNo);
    QTest::newRow("Ja/Nein/Abbrechen/Alle: Esc is Abbrechen")
        << mbYesNoCancelAll << int(Qt::Key_Escape) << -1 << int(mrCancel);
    QTest::newRow("Ja/Nein/Abbrechen/Alle: Enter")
        << mbYesNoCancelAll << int(Qt::Key_Return) << -1 << int(mrYes);
    QTest::newRow("Ja/Nein/Abbrechen/Alle: Abbrechen")
        << mbYesNoCancelAll << 0 << int(mebCancel) << int(mrCancel);
    QTest::newRow("Abbruch") << TMeldButtons{mebAbort, mebRetry, mebIgnore} << 0 << int(mebAbort)
                             << int(mrAbort);
    QTest::newRow("Wiederholen") << TMeldButtons{mebAbort, mebRetry, mebIgnore} << 0 << int(mebRetry)
                                 << int(mrRetry);
    QTest::newRow("Ignorieren") << TMeldButtons{mebAbort, mebRetry, mebIgnore} << 0 << int(mebIgnore)
                                << int(mrIgnore);
    QTest::newRow("Abbruch/Wiederholen: Execute without Ja")
        << TMeldButtons{mebAbort, mebRetry} << int(ciKeyExecute) << -1 << int(mrOk);
}

void TestVelaMeldung::resultsAndKeyboardRoles()
{
    QFETCH(TMeldButtons, buttons);
    QFETCH(int, key);
    QFETCH(int, click);
    QFETCH(int, expected);

    // MeldungsDlg returns an owning pointer; the dialog is freed at the end of the test, which
    // cleanup's counter check relies on.
    auto dlg = MeldungsDlg(QStringLiteral("Soll die Haltung gelöscht werden?"), mtFrage, buttons, msDrenova);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    // {key, click} initialises a TUserAction in field order.
    perform(dlg.get(), {key, click});
    QVERIFY(!dlg->isVisible());
    QCOMPARE(dlg->result(), expected);
}

void TestVelaMeldung::helpButtonKeepsDialogOpen()
{
    // The trailing 4711 is the help context. Clicking Help must emit HelpRequested with it and
    // call the global help handler, while the dialog stays open.
    auto dlg = MeldungsDlg(QStringLiteral("Hilfe?"), mtInformation, {mebOK, mebHelp}, msDrenova, 4711);
    QSignalSpy help(dlg.get(), &TVelaMeldung::HelpRequested);
    int handled = 0;
    SetMeldungsHelpHandler([&handled](int context) { handled = context; });
    dlg->show();
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    QTest::mouseClick(dlg->Button(mebHelp), Qt::LeftButton);
    // The handler is cleared before the checks so it does not outlive the local counter it
    // captures.
    SetMeldungsHelpHandler({});
    QVERIFY(dlg->isVisible());
    QCOMPARE(help.count(), 1);
    QCOMPARE(help.at(0).at(0).toInt(), 4711);
    QCOMPARE(handled, 4711);
}

void TestVelaMeldung::sizesAndButtonRow_data()
{
    QTest::addColumn<int>("textLength");
    QTest::addColumn<TMeldButtons>("buttons");
    QTest::addColumn<QSize>("size");

    // Up to 100 characters keep 360x171 and 101 switches to 440x196. Three buttons widen the
    // window to 3*140+2+10 = 432, which stays 440 when the text is long; four buttons need
    // 4*140+2+10 = 572.
    QTest::newRow("short, OK") << 20 << mbOK << QSize(360, 171);
    QTest::newRow("100 characters stay small") << 100 << mbYesNo << QSize(360, 171);
    QTest::newRow("101 characters") << 101 << mbOK << QSize(440, 196);
    QTest::newRow("no buttons") << 20 << TMeldButtons{} << QSize(360, 171);
    QTest::newRow("three buttons widen to their row") << 20 << mbYesNoAll << QSize(3 * 140 + 2 + 10, 171);
    QTest::newRow("101 characters, three buttons fit") << 101 << mbYesNoAll << QSize(440, 196);
    QTest::newRow("Ja/Nein/Abbrechen/Alle") << 20 << mbYesNoCancelAll << QSize(572, 171);
    QTest::newRow("101 characters, Ja/Nein/Abbrechen/Alle") << 101 << mbYesNoCancelAll << QSize(572, 196);
}

void TestVelaMeldung::sizesAndButtonRow()
{
    QFETCH(int, textLength);
    QFETCH(TMeldButtons, buttons);
    QFETCH(QSize, size);

    auto dlg = MeldungsDlg(textOfLength(textLength), mtFrage, buttons, msDrenova);
    QCOMPARE(dlg->size(), size);

    // Message area: 44 from the left, 8 from the right, 46 pixels kept free for the buttons.
    const QRect area = dlg->MeldungsPanele->geometry();
    QCOMPARE(area.left(), 44);
    // right() is inclusive, hence the -1 in the margin.
    QCOMPARE(size.width() - 1 - area.right(), 8);
    QCOMPARE(size.height() - 1 - area.bottom(), 46);

    // The buttons form one centred row of 130-pixel buttons, 10 apart, on the area's lower edge.
    QList<QPushButton*> row;
    // Buttons are collected in enum order from mebYes to mebHelp; Button gives null for those not
    // in the set.
    for (int b = mebYes; b <= mebHelp; ++b)
        if (QPushButton* button = dlg->Button(TMeldungsBtn(b)))
            row.append(button);
    QCOMPARE(row.size(), buttons.count());
    // Each button takes 140 pixels (130 wide plus a gap of 10), plus 2; for example, 360 wide with
    // one button gives a row of 142, so the button's left edge is 0 + 109 + 2 = 111.
    const int rowWidth = 140 * int(row.size()) + 2;
    for (int k = 0; k < row.size(); ++k) {
        const QRect g = row[k]->geometry();
        // The row starts on the first pixel below the message area.
        QCOMPARE(g.top(), area.bottom() + 1);
        QCOMPARE(g.size(), QSize(130, 33));
        QCOMPARE(g.left(), k * 140 + (size.width() - rowWidth) / 2 + 2);
        QVERIFY2(g.right() < size.width(), "button outside the window");
    }
}

void TestVelaMeldung::longTextWrapsShortTextKeepsLines()
{
    auto shortDlg = MeldungsDlg(QStringLiteral("Kurz."), mtInformation, mbOK, msDrenova);
    // Short text keeps its line breaks, while 300 characters wrap to the widget width with the
    // text unchanged.
    QCOMPARE(shortDlg->memMeldungsText->lineWrapMode(), QPlainTextEdit::NoWrap);
    auto longDlg = MeldungsDlg(textOfLength(300), mtInformation, mbOK, msDrenova);
    QCOMPARE(longDlg->memMeldungsText->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(longDlg->memMeldungsText->toPlainText(), textOfLength(300));
    // The text box never takes the focus away from the buttons (Enter must reach them).
    QCOMPARE(longDlg->memMeldungsText->focusPolicy(), Qt::NoFocus);
}

void TestVelaMeldung::stackingOffsetAndReset()
{
    // Without a main window the dialogs go to the middle of the screen.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // The stacking base is the screen centre moved back by (200, 100).
    const QPoint base(screen.width() / 2 - 200, screen.height() / 2 - 100);
    QCOMPARE(OpenWindowCounter(), 0);
    {
        // Each live dialog raises the counter and shifts the next one by (10, 10); once both are
        // destroyed the counter is 0 again, so the third dialog returns to the base.
        auto first = MeldungsDlg(QStringLiteral("Eins"), mtInformation, mbOK, msDrenova);
        QCOMPARE(OpenWindowCounter(), 1);
        auto second = MeldungsDlg(QStringLiteral("Zwei"), mtInformation, mbOK, msDrenova);
        QCOMPARE(OpenWindowCounter(), 2);
        QCOMPARE(first->pos(), base);
        QCOMPARE(second->pos(), base + QPoint(10, 10));
    }
    QCOMPARE(OpenWindowCounter(), 0);
    auto third = MeldungsDlg(QStringLiteral("Drei"), mtInformation, mbOK, msDrenova);
    QCOMPARE(third->pos(), base);
}

void TestVelaMeldung::captionsBeforeAndAfterProgramStyle_data()
{
    QTest::addColumn<TMeldungsTyp>("typ");
    QTest::addColumn<QString>("general");
    QTest::addColumn<QString>("program");

    // Each row gives the general caption and the caption in the program style; Programm-Fehler is
    // the same in both.
    QTest::newRow("Warnung") << mtWarnung << "Warnung"
                             << "Drenova ist beunruhigt ...";
    QTest::newRow("Fehler") << mtFehler << "Fehler"
                            << "Drenova hat einen Fehler entdeckt ...";
    QTest::newRow("Information") << mtInformation << "Information"
                                 << "Drenova sagt ...";
    QTest::newRow("Frage") << mtFrage << "Frage"
                           << "Drenova hat eine Frage...";
    QTest::newRow("Programm-Fehler") << mtProgrammFehler << "Programm-Fehler"
                                     << "Programm-Fehler";
}

void TestVelaMeldung::captionsBeforeAndAfterProgramStyle()
{
    QFETCH(TMeldungsTyp, typ);
    QFETCH(QString, general);
    QFETCH(QString, program);

    TTestEnvironment env;
    TEnv& e = env.CreateEnv();
    // The handler lives on the stack; cleanup clears it again.
    TDialogMessageHandler handler;
    SetMessageHandler(&handler);

    // The handler shows the dialog modally; read its caption and fonts while it is up.
    struct TSeen
    {
        QString sCaption;
        int iTextSize = 0;
        int iButtonSize = 0;
    };
    // Meldung blocks in a modal loop, so a zero-delay timer fires inside it, reads the active
    // modal dialog and clicks OK to end it.
    auto closeAndRead = [](TSeen* seen) {
        QTimer::singleShot(0, [seen] {
            auto* dlg = qobject_cast<TVelaMeldung*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            seen->sCaption = dlg->windowTitle();
            seen->iTextSize = dlg->memMeldungsText->font().pointSize();
            seen->iButtonSize = dlg->Button(mebOK)->font().pointSize();
            dlg->Button(mebOK)->click();
        });
    };

    TSeen before;
    closeAndRead(&before);
    // Before the program style is set, captions are the general ones and both fonts are 8 points.
    QCOMPARE(Meldung(QStringLiteral("Achtung"), typ, mbOK), int(mrOk));
    QCOMPARE(before.sCaption, general);
    QCOMPARE(before.iTextSize, 8);
    QCOMPARE(before.iButtonSize, 8);

    e.fMeldungsStil = msDrenova; // what the start-up sequence does first
    TSeen after;
    closeAndRead(&after);
    QCOMPARE(Meldung(QStringLiteral("Achtung"), typ, mbOK), int(mrOk));
    QCOMPARE(after.sCaption, program);
    // After the style is set, text is 10 points and buttons are 11 points.
    QCOMPARE(after.iTextSize, 10);
    QCOMPARE(after.iButtonSize, 11);
}

void TestVelaMeldung::errorDialogLogsWhenBuilt()
{
    TTestEnvironment env;
    const QString text = QStringLiteral("Die Datei \"Netz.xml\" konnte nicht gelesen werden.");
    // Building an error dialog, even without showing it, appends a level-3 log line that ends with
    // the message text.
    auto dlg = MeldungsDlg(text, mtFehler, mbOK, msDrenova);
    QVERIFY(!dlg->isVisible());
    const QStringList lines = env.LogLines();
    QVERIFY2(!lines.isEmpty(), "nothing logged");
    QVERIFY2(lines.last().startsWith(QStringLiteral("3;")), qPrintable(lines.last()));
    QVERIFY2(lines.last().endsWith(QLatin1Char(';') + text), qPrintable(lines.last()));

    // Other types log nothing of their own.
    const int count = int(env.LogLines().size());
    auto warning = MeldungsDlg(QStringLiteral("Nur eine Warnung"), mtWarnung, mbOK, msDrenova);
    QCOMPARE(env.LogLines().size(), count);
}

void TestVelaMeldung::modalMeldungThroughDialogHandler()
{
    // With the dialog handler installed, Meldung shows a TVelaMeldung modally.
    InstallDialogMessageHandler();
    bool timerRan = false;
    int interval = 0;
    // Fires inside the modal loop, records the state of the dialog's Timer1, then presses Escape,
    // which gives mrNo for Ja/Nein.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<TVelaMeldung*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        timerRan = dlg->Timer1->isActive();
        interval = dlg->Timer1->interval();
        pressKey(dlg->focusWidget() ? dlg->focusWidget() : dlg, Qt::Key_Escape);
    });
    QCOMPARE(Meldung(QStringLiteral("Projekt schließen?"), mtFrage, mbYesNo), int(mrNo));
    QVERIFY(timerRan);
    QCOMPARE(interval, 15000);
    // The counter is 0 once Meldung returns, so Meldung frees its dialog itself.
    QCOMPARE(OpenWindowCounter(), 0);

    QTimer::singleShot(0, [] {
        QWidget* dlg = QApplication::activeModalWidget();
        QVERIFY(dlg);
        pressKey(dlg->focusWidget() ? dlg->focusWidget() : dlg, Qt::Key_Return);
    });
    // MeldungProt0 also goes through the handler, and Return gives mrYes for the four-button set.
    QCOMPARE(MeldungProt0(QStringLiteral("Alle überschreiben?"), mtFrage, mbYesNoCancelAll), int(mrYes));
}

void TestVelaMeldung::progressWindow_data()
{
    QTest::addColumn<TMeldButtons>("buttons");
    QTest::addColumn<bool>("withGauge");
    QTest::addColumn<QSize>("size");

    // With a gauge the window is 500 wide: 105 high without buttons and 135 with them; without a
    // gauge it has the plain dialog's 360x171.
    QTest::newRow("gauge, no buttons") << TMeldButtons{} << true << QSize(500, 105);
    QTest::newRow("gauge and buttons") << mbOK << true << QSize(500, 135);
    QTest::newRow("without gauge") << TMeldButtons{} << false << QSize(360, 171);
}

void TestVelaMeldung::progressWindow()
{
    QFETCH(TMeldButtons, buttons);
    QFETCH(bool, withGauge);
    QFETCH(QSize, size);

    InstallDialogMessageHandler();
    // Prozess shows the window at once and hands over ownership; the dynamic cast shows the
    // TProgress is the dialog itself.
    std::unique_ptr<TProgress> progress = Prozess(QStringLiteral("Lese ISYBAU-Datei ..."), mtProzess, buttons,
                                                  Qt::white, QColor(0, 0, 128), 0, withGauge);
    auto* dlg = dynamic_cast<TVelaMeldung*>(progress.get());
    QVERIFY(dlg);
    QVERIFY(dlg->isVisible());
    QCOMPARE(OpenWindowCounter(), 1);
    QCOMPARE(dlg->size(), size);
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Prozess läuft ...")); // no environment: general style

    if (!withGauge) {
        // Without a gauge, ProzessBalken is null, GetProgress reports -1, and SetProgress has no
        // effect.
        QVERIFY(!dlg->ProzessBalken);
        QCOMPARE(progress->GetProgress(), -1);
        progress->SetProgress(50);
        QCOMPARE(progress->GetProgress(), -1);
    } else {
        const QRect area = dlg->MeldungsPanele->geometry();
        QCOMPARE(area.left(), 44);
        QCOMPARE(size.width() - 1 - area.right(), 8);
        // The area leaves 26 pixels below it without buttons and 46 with them: 105 - 26 = 79 and
        // 135 - 46 = 89.
        QCOMPARE(area.height(), size.height() - (buttons.isEmpty() ? 26 : 46));
        const QRect text = dlg->sbMeldungsText->geometry();
        // The text box is 32 pixels shorter than the area and centred horizontally, with equal
        // margins on both sides.
        QCOMPARE(text.height(), area.height() - 32);
        QCOMPARE(text.width(), area.width() - 2 * text.left());
        const QRect gauge = dlg->ProzessBalken->geometry();
        QCOMPARE(gauge.height(), 16);
        QCOMPARE(gauge.width(), text.width());
        // The 16-pixel gauge sits 5 pixels below the text box, as wide as it, and inside the area.
        QCOMPARE(gauge.top(), text.bottom() + 1 + 5);
        QVERIFY(gauge.bottom() < area.height());
        QCOMPARE(dlg->ProzessBalken->ForeColor(), QColor(0, 0, 128));

        QCOMPARE(progress->GetProgress(), 0);
        progress->SetProgress(40);
        QCOMPARE(progress->GetProgress(), 40);
        // Progress is clamped, so 140 reads back as 100.
        progress->SetProgress(140);
        QCOMPARE(progress->GetProgress(), 100);
    }
    progress->SetText(QStringLiteral("Schreibe ISYBAU-Datei ..."));
    QCOMPARE(dlg->memMeldungsText->toPlainText(), QStringLiteral("Schreibe ISYBAU-Datei ..."));
    progress.reset(); // the caller's Free
    QCOMPARE(OpenWindowCounter(), 0);
}

void TestVelaMeldung::progressWindowIgnoresEscAndClose()
{
    // Built directly in the program style, so the caption is the program one.
    auto dlg = ProzessDlg(QStringLiteral("Import läuft ..."), mtProzess, {}, msDrenova, Qt::white, Qt::blue,
                          0, true);
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Drenova arbeitet ..."));
    pressKey(dlg.get(), Qt::Key_Escape);
    pressKey(dlg.get(), ciKeyExecute);
    // Escape and Execute leave the window open, close() is refused, and the window stays visible.
    QVERIFY(!dlg->close());
    QVERIFY(dlg->isVisible());
}

// Creates the application and runs every private slot, with cleanup after each.
QTEST_MAIN(TestVelaMeldung)
#include "tst_vela_meldung.moc"
