#pragma once

#include "update/update_check.h"

#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The window "Update verfügbar": the running version beside the version the maker's download
// page offers, and the way to that page. It is created once, on first use, and kept.
//
// The page is read in the background (TUpdateCheck), so neither this window nor the main
// window waits for the network. A check that the user asked for ("Update", "Jetzt prüfen",
// "Prüfen") tells in German what went wrong; the main window's timer checks silently and only
// logs. CheckFinished reports every check that gave a clear answer.
class TfrmUpdateHTTP : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmUpdateHTTP(QWidget* parent = nullptr);
    ~TfrmUpdateHTTP() override;

    // Stores the parameters, folds the log panel away and starts the page check; the window is
    // not shown. False when a check is still running (nothing new is started).
    bool CheckHMTLUpdate(const QString& aProgname, const QString& aURL, const QString& aID, int aVersionMain,
                         int aVersionSub, int aVersionSubSub, const QString& aVersionDate);
    // The user's check: CheckHMTLUpdate, then the window is shown modally; the answer fills it
    // when it arrives.
    void ShowHTTPUpdate(const QString& aProgname, const QString& aURL, const QString& aID, int aVersionMain,
                        int aVersionSub, int aVersionSubSub, const QString& aVersionDate);

    // "Prüfen": the page check again, as the user's check.
    void Pruefen();
    // "Zur WebSite": the page in the browser; a refusal is told and logged.
    void ZurWebSite();
    // The log panel with the page as read (a double click on "Verfügbare Updates").
    void ShowLogPanel();

    bool Checking() const { return fCheck.Running(); }
    const TUpdateCheckResult& LastResult() const { return fCheck.LastResult(); }

    // How a web address is opened (the platform's browser by default); false when refused.
    using TUrlOpener = std::function<bool(const QUrl&)>;
    void SetUrlOpener(TUrlOpener opener) { fUrlOpener = std::move(opener); }

    // Running version
    QString sProgname;
    QString sURL;
    QString sID;
    QString sVersionDate;
    int sVersionMain = 0;
    int sVersionSub = 0;
    int sVersionSubSub = 0;

    QLabel* lblVersion = nullptr;
    QLabel* lblVersionDate = nullptr;
    QLabel* lblOnlineVersion = nullptr;
    QLabel* lblOnlineVersionDate = nullptr;
    QLabel* lblVerfuegbar = nullptr;
    QLabel* lblStatus = nullptr;
    QWidget* pnlLog = nullptr;
    QPlainTextEdit* memoLog = nullptr;
    QPushButton* btnPruefen = nullptr;
    QPushButton* btnWebSite = nullptr;
    QPushButton* btnSchliessen = nullptr;

Q_SIGNALS:
    // A check ended with an answer: `update` whether a newer version is offered, `offered` its
    // text ("11.0.72 vom 05.05.2026"). Checks that failed or found no version do not report.
    void CheckFinished(bool update, const QString& offered);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool startCheck(bool userCheck);
    void checkDone(const TUpdateCheckResult& result);
    void showVersions();
    void fitHeight();

    TUpdateCheck fCheck;
    bool bUserCheck = false;
    TUrlOpener fUrlOpener;
};
