#pragma once

#include <QMainWindow>

class QLabel;
class QProgressBar;

// The main window of the editor.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    QProgressBar* Gauge() const { return fGauge; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* lblProgInfo;
    QProgressBar* fGauge;
};

extern TfrmMain* frmMain;
