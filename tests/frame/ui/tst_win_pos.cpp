/*
 * Tests LoadWinPos and SaveWinPos, which keep a widget's geometry in the ini section named after
 * its object name: the defaults when nothing is stored, a save-then-load round trip, and clamping
 * of a stored height taller than the screen.
 */
#include "common/test_env.h"
#include "frame/ui/win_pos.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest>

class TestWinPos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void neverSavedOpensAt5050WithDesignedSize();
    void savedPositionRoundTrips();
    void savedTallerThanScreenIsClamped();
};

void TestWinPos::neverSavedOpensAt5050WithDesignedSize()
{
    TTestEnvironment env;
    env.CreateEnv();
    QWidget w;
    w.setObjectName(QStringLiteral("frmTest"));
    w.resize(300, 200);
    LoadWinPos(&w);
    // With no stored keys the widget moves to 50,50 and keeps the size it had.
    QCOMPARE(w.pos(), QPoint(50, 50));
    QCOMPARE(w.size(), QSize(300, 200));
}

void TestWinPos::savedPositionRoundTrips()
{
    TTestEnvironment env;
    TEnv& e = env.CreateEnv();
    {
        // Scoped, so the saving widget is gone before a fresh one loads.
        QWidget w;
        w.setObjectName(QStringLiteral("frmTest"));
        w.move(120, 80);
        w.resize(320, 240);
        SaveWinPos(&w);
    }
    QCOMPARE(e.fIniFile->ReadInteger(QStringLiteral("frmTest"), QStringLiteral("Left"), -1), 120);
    QCOMPARE(e.fIniFile->ReadInteger(QStringLiteral("frmTest"), QStringLiteral("Monitor"), -1), 0);
    QWidget w;
    w.setObjectName(QStringLiteral("frmTest"));
    LoadWinPos(&w);
    QCOMPARE(w.geometry().size(), QSize(320, 240));
    QCOMPARE(w.pos(), QPoint(120, 80));
}

void TestWinPos::savedTallerThanScreenIsClamped()
{
    TTestEnvironment env;
    TEnv& e = env.CreateEnv();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    e.fIniFile->WriteInteger(QStringLiteral("frmTest"), QStringLiteral("Top"), 10);
    e.fIniFile->WriteInteger(QStringLiteral("frmTest"), QStringLiteral("Height"), screen.height() + 500);
    QWidget w;
    w.setObjectName(QStringLiteral("frmTest"));
    w.resize(200, 100);
    LoadWinPos(&w);
    // A height 500 px over the screen is cut to the screen height, and Top 10 moves to 0 so the
    // window fits.
    QCOMPARE(w.height(), screen.height());
    QCOMPARE(w.y(), 0);
}

QTEST_MAIN(TestWinPos)
#include "tst_win_pos.moc"
