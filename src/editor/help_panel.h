#pragma once

#include "model/ui/isy_fld.h"

#include <QFrame>

class QLabel;
class QToolButton;
class TVelaIniFile;
class TfrmFloatHost;

// Where the input aid is: docked below the plan in the main window, in its own floating
// window "Hilfe", or closed. Remembered in the program's ini file (section "Eingabehilfe",
// key "Modus"; "ZuletztOffen" keeps where a closed one comes back) across starts. In single-window mode there is no panel to dock into, so a
// docked input aid floats there.
enum THelpMode
{
    hmDocked,
    hmFloating,
    hmClosed
};
THelpMode ReadHelpMode(const TVelaIniFile* ini);
void WriteHelpMode(TVelaIniFile* ini, THelpMode mode);

// The input aid ("Eingabehilfe"): what the ISYBAU format says about the field that has just
// received the focus — its table, name, type, length, unit, reference list and the
// standard's remark. The field catalogue, the header and collective frames and the geometry
// grids report the focused field through the catalogue's help hook; the main window passes
// it on to ShowHelp.
//
// Its head holds two buttons: "Abdocken"/"Andocken" moves it between the main window and
// its floating window, "Schließen" closes it; the main window places it and remembers the
// place (THelpMode).
class TfraHelp : public QFrame
{
    Q_OBJECT

public:
    explicit TfraHelp(QWidget* parent = nullptr);
    ~TfraHelp() override;

    // Puts the texts into the value labels. `aName` (the entered control) and `aSchema` are
    // taken and not shown. Returns false.
    bool ShowHelp(const QString& aPnlName, const QString& aName, const QString& aRefListe, const QString& aBemerkung,
                  const QString& aEinheit, const QString& aFeldlaenge, const QString& aFeldtyp,
                  const QString& aFeldname, const QString& aSchema);
    // The same for what a field reports; every label gets its text, an empty one included,
    // so nothing of the previous field stays.
    void ShowHelp(const TIsyFldHelp& help);
    // The floating button says which way the frame would move.
    void SetFloating(bool floating);

    QLabel* lblHeading = nullptr; // "Eingabehilfe"
    QLabel* lblPanel = nullptr;
    QLabel* lblFeldname = nullptr;
    QLabel* lblFeldtyp = nullptr;
    QLabel* lblFeldlaenge = nullptr;
    QLabel* lblEinheit = nullptr;
    QLabel* lblRefListe = nullptr;
    QLabel* lblBemerkung = nullptr;
    QToolButton* btnFloat = nullptr;
    QToolButton* btnClose = nullptr;

Q_SIGNALS:
    // The user asked to float a docked frame (true) or to dock a floating one (false).
    void FloatRequested(bool floating);
    // The user closed the frame.
    void CloseRequested();

private:
    bool bFloating = false;
};

// Keeps the input aid where the user put it: docked into the main window's help panel, in
// the floating window, or closed. The frame's buttons, the floating window's own close
// button and Reopen (the menu) change the place; each change is written to the ini file at
// once, and Apply puts the frame back at the remembered place (at start-up and whenever the
// single-window setting changes).
class THelpPlacement : public QObject
{
    Q_OBJECT

public:
    // `dock`: the main window's panel below the plan; `floating`: the window "Hilfe". The
    // ini file is Env's.
    THelpPlacement(TfraHelp* help, QWidget* dock, TfrmFloatHost* floating, QObject* parent = nullptr);

    // Places the frame by the remembered mode; in single-window mode a docked one floats.
    void Apply(bool singleWindow);
    // Shows a closed input aid again where it was last (docked unless it floated).
    void Reopen();
    THelpMode Mode() const { return uMode; }
    // Where the frame is now (hmFloating for a docked mode in single-window mode).
    THelpMode Shown() const { return uShown; }

Q_SIGNALS:
    // The place changed (for a menu entry that shows whether the aid is open).
    void Changed(THelpMode shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setMode(THelpMode mode);
    void place(THelpMode shown);

    TfraHelp* fHelp;
    QWidget* fDock;
    TfrmFloatHost* fFloating;
    THelpMode uMode = hmDocked;
    THelpMode uShown = hmDocked;
    THelpMode uLastOpen = hmDocked; // the place a closed aid returns to
    bool bSingleWindow = false;
};
