#pragma once

#include "frame/ui/vela_panel.h"
#include "model/field_catalogue.h"

#include <QCheckBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QModelIndex;
class QPainter;
class QStyleOptionViewItem;
class QToolButton;
class TIsyFlds;
class TVelaComboBox;
class TVelaMemo;

// The input of a boolean field. A boolean value has three states in the document: not given
// (no element), "0" and "1"; the box shows them as partly ticked, unticked and ticked, so a
// stored "0" stays visibly different from a value that was never given.
//
// A click never brings "not given" back: it goes not given -> 1 -> 0 -> 1 -> 0 … The user
// removes the value of an optional boolean with Delete or Backspace; a mandatory boolean
// (bPflicht) ignores those keys, so once it holds a value it keeps one.
class TIsyBoolBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit TIsyBoolBox(const QString& caption, QWidget* parent = nullptr);

    bool bPflicht = false;

Q_SIGNALS:
    // Delete or Backspace turned the value into "not given".
    void Cleared();

protected:
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The whole box is clickable, also the gap between the text and the box.
    bool hitButton(const QPoint& pos) const override;
};

// Where a field builds its controls: the editor frame (its component name goes into the
// check box name and the log), the page it sits on, the editor panel of its table and the
// panel of the same table on the settings page "Felder". Frame and page may be absent while
// the editors do not exist yet.
struct TIsyFldPlace
{
    QWidget* aFrame = nullptr;
    QString sFrame;
    QWidget* aTab = nullptr;
    TVelaPanel* aPnl = nullptr;
    TVelaPanel* aPnlPar = nullptr;
};

// What the help panel shows for a field.
struct TIsyFldHelp
{
    QString sPanel;
    QString sLabel;
    QString sType;
    QString sLength;
    QString sUnit;
    QString sBem;
    QString sSchema;  // empty for a catalogue field
    QString sRefList; // the reference table of a catalogue field ("G301"); empty without one
};

// One field of the catalogue: one value of the ISYBAU format with its input control on the
// editor panel of its table and its check box on the settings page "Felder".
//
// Values go in and out as the user sees them (SetVal/GetVal: the working decimal separator,
// the code of a drop-down). SetDocVal/GetDocVal convert at the document boundary, so a
// decimal value always travels through the document with the point.
//
// A field whose check box is not ticked has no input control (HasControl() is false): SetVal
// does nothing and GetVal gives the empty text. Code that writes the document must skip such
// a field instead of taking its empty text for a removed value.
class TIsyFld : public QObject
{
    Q_OBJECT
public:
    // Builds the field. `fiPos` is the row counter of the editor panel: it goes up by one when
    // the field takes a row. `fiParPos` is the field's row on the settings panel.
    TIsyFld(TIsyFlds* owner, int fiTag, int& fiPos, int fiParPos, const TIsyFldPlace& place,
            const TIsyFldDef& def);
    ~TIsyFld() override;
    TIsyFld(const TIsyFld&) = delete;
    TIsyFld& operator=(const TIsyFld&) = delete;

    // Puts a value into the control without change events and clears bChange. `force`
    // changes nothing; it is kept for the callers that pass it.
    void SetVal(const QString& value, bool force = false);
    // The current value: the text of an edit or memo box, "1"/"0"/"" of a boolean, the code
    // of the selected item of a fixed drop-down ("" when none), the text of an editable one.
    QString GetVal() const;
    // The same with the document's notation (decimal point; booleans "1"/"0").
    void SetDocVal(const QString& docText, bool force = false);
    QString GetDocVal() const;

    bool HasControl() const { return InputControl() != nullptr; }
    QWidget* InputControl() const;
    // Text, number and drop-down inputs take the width of their panel (see the constants in
    // isy_fld.cpp); the panel's resizing calls it.
    void FitWidth(int panelWidth);
    // Shows or hides the error mark "!".
    void ShowErr(bool show);
    TIsyFldHelp Help() const;

    // Event handlers of the controls.
    void GoSelect();
    void GoCBChange();
    void GoChange();
    // `sender` is the plan button when it was clicked, else the check box.
    void GoClick(QObject* sender = nullptr);
    void GoCloseUp();
    void GoExit();
    // Draws one item of a fixed drop-down: rows alternately white and light grey, the label
    // in black 5 pixels from the left.
    static void ComboBoxDrawItem(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index);

    TIsyFlds* IsyFlds = nullptr;
    int iTag = -1;
    int iPos = -1; // the row on the editor panel; -1 without a control
    QPointer<QWidget> aFrame;
    QPointer<QWidget> aTab;
    QPointer<TVelaPanel> aPnl;
    QPointer<TVelaPanel> aPnlPar;
    QString sPNode;
    QString sFld;
    QString sElement;
    QString sLbl;
    TIsyFldType aIft = iftUnknown;
    int iLen = 0;
    int iDec = 0;
    QString sEin;
    QString sBem;
    QStringList slRefVal;
    QStringList slRefItm;
    bool bRefList = false; // the field has a drop-down
    bool bPflicht = false;
    bool bDropDown = false; // the drop-down is editable
    bool bEnabled = true;
    bool bGraphBtn = false;
    bool bChange = false;

    QPointer<QCheckBox> acbPar;
    QPointer<QLabel> aLbl;
    QPointer<QLabel> aLblPflicht;
    QPointer<QLabel> aLblErr;
    QPointer<QLineEdit> aedFld;
    QPointer<TVelaMemo> amFld;
    QPointer<TIsyBoolBox> acbFld;
    QPointer<TVelaComboBox> addFld;
    QPointer<QToolButton> aBtn;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls(int& fiPos, int fiParPos, const QString& frameName);
    void controlChanged();
    void boolClicked();
    QString sPanelName() const;

    bool bParStart = true; // the settings check box as read at creation
    bool bValSet = false;  // a SetVal has happened: changes now ask before they count
    bool bSetting = false; // SetVal is putting a value in: no change events
    QString sBoolRaw;      // a boolean text that is neither 1/0 nor true/false, kept as it was
    QObject* pFilterTarget = nullptr;            // the input control whose focus we watch
    const QMetaObject* pFilterMeta = nullptr;    // its class, to skip events of its destruction
};
