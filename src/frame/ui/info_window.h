#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;
class QPushButton;

// The maker's web site, shown as a link in the information window.
extern const char* const csWebAddress;

// The information window of the main menu: program name, version and build date, the maker's
// web site. Shown modally by the main window; any key or "Schliessen" closes it.
class TfrmInfo : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmInfo(QWidget* parent = nullptr);
    ~TfrmInfo() override;

    // How a web address is opened (the platform's browser by default); returns false when the
    // platform refuses. Tests put a fake here.
    using TUrlOpener = std::function<bool(const QUrl&)>;
    void SetUrlOpener(TUrlOpener opener) { fUrlOpener = std::move(opener); }

    // Opens the maker's web site; tells the user when that fails.
    void OpenWebAddress();

    QLabel* lblVersion = nullptr;
    QLabel* lblWeb = nullptr;
    QPushButton* btnSchliessen = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TUrlOpener fUrlOpener;
};
