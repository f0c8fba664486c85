#pragma once

#include <QFrame>
#include <QWidget>

class QLabel;
class QTabWidget;
class QVBoxLayout;
class TVelaPanel;
class TVelaSnglBtns;

// The page "Ersatz": the heading "Ersatzzweig" and a note that the function is not supported.
// The tree also shows it for a node it has no editor for.
class TfraErsatz : public QFrame
{
    Q_OBJECT

public:
    explicit TfraErsatz(QWidget* parent = nullptr);
    ~TfraErsatz() override;

    void Init() {}

    QLabel* lblHeading = nullptr;
    QLabel* lblText = nullptr;
};

// The pages "Auftrag" and "Umfelder" are reserved for sections of the format that the program
// does not edit: a heading "Bauwerk", three empty section panels and a navigator without any
// handlers. They read and write no data.
class TfraBauwerkReserve : public QFrame
{
    Q_OBJECT

public:
    TfraBauwerkReserve(const QString& name, QWidget* parent = nullptr);
    ~TfraBauwerkReserve() override;

    QLabel* lblHeading = nullptr;
    TVelaPanel* pnlA713 = nullptr;
    TVelaPanel* pnlA728 = nullptr;
    TVelaPanel* pnlA762 = nullptr;
    TVelaSnglBtns* VelaSnglBtns1 = nullptr;

protected:
    // Builds navigator, heading and panels; with a `page` the panels go onto that page and
    // `body` (the page control holding it) fills the frame below the navigator.
    void build(QWidget* page, QWidget* body);
};

class TfraAuftrag : public TfraBauwerkReserve
{
    Q_OBJECT

public:
    explicit TfraAuftrag(QWidget* parent = nullptr);
    void Init() {}
};

// Holds its panels on the one page of an inner page control whose tabs are hidden.
class TfraUmfeld : public TfraBauwerkReserve
{
    Q_OBJECT

public:
    explicit TfraUmfeld(QWidget* parent = nullptr);
    void Init();

    QTabWidget* pcUmfeld = nullptr;
};

// A frame standing in for an editor or panel that is docked at this place later: it shows
// the heading its page would show and a line of text, so the window keeps its layout.
class TfraPending : public QFrame
{
    Q_OBJECT

public:
    // `canvas`: a white drawing area (the plan) instead of an editor page.
    TfraPending(const QString& name, const QString& heading, bool canvas = false, QWidget* parent = nullptr);
    ~TfraPending() override;

    void SetHeading(const QString& heading);
    void SetText(const QString& text);
    // The colour of the head bar (the heading takes its complementary colour); an invalid
    // colour gives the plain head back.
    void SetHeadColor(const QColor& color);

    QFrame* pnlHead = nullptr;
    QLabel* lblHeading = nullptr;
    QLabel* lblText = nullptr;
};

// A floating window that hosts a frame in single-window mode (the plan, the input aid).
// Remembers its position like every window of the program.
class TfrmFloatHost : public QWidget
{
    Q_OBJECT

public:
    TfrmFloatHost(const QString& name, const QString& caption, QWidget* parent = nullptr);
    ~TfrmFloatHost() override;

    // Moves `frame` into this window (client aligned).
    void Dock(QWidget* frame);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QVBoxLayout* fLayout = nullptr;
};

// The heading of an editor page (bold, larger, navy).
QLabel* MakeHeading(const QString& text, QWidget* parent);

// Moves `frame` into `host`, filling it (host gets a margin-free layout on first use).
void DockFrame(QWidget* frame, QWidget* host);
