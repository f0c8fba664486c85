#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The start-up picture with its progress bar, shown while the modules and windows are built.
class TfrmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmSplash(const QString& version);
    ~TfrmSplash() override;

    void SetProgress(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QProgressBar* fProgress;
    QLabel* lblVersion;
};
