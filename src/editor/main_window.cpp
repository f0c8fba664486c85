#include "editor/main_window.h"

#include "frame/conversions.h"
#include "frame/environment.h"
#include "frame/log.h"
#include "frame/ui/vela_gauge.h"
#include "frame/ui/win_pos.h"
#include "settings/para.h"

#include "settings/ui/settings_window.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QLabel>
#include <QStatusBar>

TfrmMain* frmMain = nullptr;

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    Prot0(QStringLiteral("Create %s"), {objectName()}, esDebug);
    frmMain = this;
    setWindowTitle(QStringLiteral("VORNA Drenova"));
    resize(1200, 800);

    if (Env)
        Env->SetVersion(ciVersionMain, ciVersionSub, ciVersionRelease);
    const QString version = VersionStr(ciVersionMain, ciVersionSub, ciVersionRelease);
    lblProgInfo = new QLabel(QStringLiteral(" Drenova · V%1 · %2").arg(version, QLatin1String(csBuildDate)), this);
    statusBar()->addWidget(lblProgInfo);
    // Panel 1 of the status bar holds the shared progress gauge.
    fGauge = new TVelaGauge(this);
    fGauge->setObjectName(QStringLiteral("fGauge"));
    fGauge->SetShowText(false);
    fGauge->SetForeColor(QColor(0, 0, 128));
    fGauge->setFixedSize(200, 14);
    statusBar()->addWidget(fGauge);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&Datei"));
    file->addAction(QStringLiteral("&Beenden"), this, &QWidget::close);
    QMenu* extras = menuBar()->addMenu(QStringLiteral("E&xtras"));
    extras->addAction(QStringLiteral("&Einstellungen ..."), this, [] {
        if (frmPara)
            frmPara->exec();
    });

    LoadWinPos(this);
}

TfrmMain::~TfrmMain()
{
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
    // Last: the project open at the end is the one to reopen next time.
    if (Para)
        Para->SaveEnd();
    if (frmMain == this)
        frmMain = nullptr;
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    SaveWinPos(this);
    if (Para)
        Para->SaveParams();
    event->accept();
}
