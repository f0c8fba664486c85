#pragma once

#include <QMainWindow>

class QLabel;
class TVelaGauge;

// The main window of the editor.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    TVelaGauge* Gauge() const { return fGauge; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* lblProgInfo;
    TVelaGauge* fGauge;
};

extern TfrmMain* frmMain;
