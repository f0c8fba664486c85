#include "editor/main_window.h"

#include "frame/conversions.h"
#include "frame/environment.h"
#include "frame/log.h"
#include "frame/ui/win_pos.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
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
    fGauge = new QProgressBar(this);
    fGauge->setObjectName(QStringLiteral("fGauge"));
    fGauge->setRange(0, 100);
    fGauge->setValue(0);
    fGauge->setTextVisible(false);
    fGauge->setMaximumWidth(200);
    fGauge->setMaximumHeight(14);
    statusBar()->addWidget(fGauge);

    LoadWinPos(this);
}

TfrmMain::~TfrmMain()
{
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
    if (frmMain == this)
        frmMain = nullptr;
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    SaveWinPos(this);
    event->accept();
}
