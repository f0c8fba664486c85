#pragma once

#include <QFrame>
#include <QPointer>
#include <QStyle>
#include <QTabWidget>
#include <QString>

#include <functional>

class QAbstractButton;
class QLabel;
class QPixmap;
class QPushButton;

class QTimer;

// The navigator's display state: browsing a record, a new record, or an existing record
// being edited. The numbers are those the frames have always used.
enum TPnlState { psBrowse = 0, psNew = 1, psEdit = 2 };

// A "before" event: asked before an action runs. Returning false stops the action; the
// navigator then keeps its state and calls no "after" event.
//
// These are plain hooks rather than signals: an action has exactly one owner who decides
// (the frame holding the navigator), and a hook returns its answer directly, where a signal
// would need an in/out parameter whose value depends on the order of connected slots. An
// empty hook allows the action.
using TOnBeforeEvent = std::function<bool()>;

// The edit navigator: a button bar of the editing frames with "Ändern", "Speichern",
// "Abbrechen", "Duplizieren" and "Löschen" for the one record a frame shows. It knows nothing
// about the data. It keeps the panel state, shows the buttons that fit it, asks the owner
// through the before hooks whether an action may run and reports through the after signals
// that it ran.
//
// A 125 ms timer shows the buttons of the current state again, so an owner that switches the
// state (or anything that hid a button) is reflected within one tick, and it remembers the
// active page of an attached page control, which is written to the ini file when the
// navigator goes and restored by InitComponent.
//
// Geometry: the button panel is 33 pixels high and sits at the bottom; above it an optional
// caption line (image and caption) takes 40 pixels. The navigator's height is fixed by what
// it shows; its width follows the frame it is placed in, the cancel button staying at the
// right end.
class TVelaSnglBtns : public QFrame
{
    Q_OBJECT

public:
    // The ini section that remembers the page is the owner's name (its object name, or its
    // class name when it has none) followed by `praefix`; like the owner, it is fixed here.
    explicit TVelaSnglBtns(QWidget* parent = nullptr, const QString& praefix = QString());
    ~TVelaSnglBtns() override;

    TPnlState PnlState() const { return uPnlState; }
    void SetPnlState(TPnlState state);

    bool pbShowPnl() const { return bShowPnl; }
    void SetShowPnl(bool show);
    // Kept for the frames that set it; the navigator has no search button to show.
    bool pbShowSearch() const { return bShowSearch; }
    void SetShowSearch(bool show);
    bool pbShowDuplicate() const { return bShowDuplicate; }
    void SetShowDuplicate(bool show);
    bool pbShowDelete() const { return bShowDelete; }
    void SetShowDelete(bool show);
    int piBtnWidth() const { return iBtnWidth; }
    void SetBtnWidth(int width);
    const QString& psPraefix() const { return sPraefix; }
    const QString& IniSection() const { return sIniSection; }

    QTabWidget* PageControl() const { return fPageControl; }
    void SetPageControl(QTabWidget* pageControl);
    int ActivePage() const { return iActivePage; }
    // Activates the page remembered in the ini file on the attached page control.
    void InitComponent();

    void SetCaption(const QString& caption);
    void SetImage(const QPixmap& image);
    void SetImageTableBot(const QPixmap& image);

    void SetOnBeforeEdit(TOnBeforeEvent event) { fOnBeforeEdit = std::move(event); }
    void SetOnBeforeCancel(TOnBeforeEvent event) { fOnBeforeCancel = std::move(event); }
    void SetOnBeforePost(TOnBeforeEvent event) { fOnBeforePost = std::move(event); }
    void SetOnBeforeDuplicate(TOnBeforeEvent event) { fOnBeforeDuplicate = std::move(event); }
    void SetOnBeforeDelete(TOnBeforeEvent event) { fOnBeforeDelete = std::move(event); }

    // The parts. Callers may press a button with click(), also a hidden one: the imports
    // store each record by pressing "Speichern" as the user would.
    QWidget* pnlBtn() const { return fPnlBtn; }
    QPushButton* btnEdit() const { return fBtnEdit; }
    QPushButton* btnSave() const { return fBtnSave; }
    QPushButton* btnCancel() const { return fBtnCancel; }
    QPushButton* btnDuplicate() const { return fBtnDuplicate; }
    QPushButton* btnDelete() const { return fBtnDelete; }
    QTimer* Timer() const { return fTimer; }
    QLabel* lblCaption() const { return fLblCaption; }
    QLabel* Image() const { return fImage; }
    QLabel* ImageTableBot() const { return fImTableBot; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int ciBtnPanelHeight = 33;
    static constexpr int ciBtnHeight = 25;
    static constexpr int ciBtnTop = 4;
    static constexpr int ciDefaultBtnWidth = 95;
    static constexpr int ciFixedBtnWidth = 95; // save and cancel keep their width
    static constexpr int ciTimerInterval = 125;
    static constexpr int ciCaptionHeight = 40;

public Q_SLOTS:
    // One timer tick: show the buttons of the state, remember the active page, OnTimer.
    void TimerEvent();

Q_SIGNALS:
    void OnTimer();
    void OnAfterEdit();
    void OnAfterCancel();
    void OnAfterPost();
    void OnAfterDuplicate();
    void OnAfterDelete();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPushButton* createButton(const char* name, const QString& caption, QStyle::StandardPixmap glyph);
    void btnClick(QAbstractButton* button);
    void layoutButtons();
    void updateButtons();
    void updateCaptionLine();
    int captionLineHeight() const;
    int browseWidth() const;

    QWidget* fPnlBtn = nullptr;
    QPushButton* fBtnEdit = nullptr;
    QPushButton* fBtnSave = nullptr;
    QPushButton* fBtnCancel = nullptr;
    QPushButton* fBtnDuplicate = nullptr;
    QPushButton* fBtnDelete = nullptr;
    QTimer* fTimer = nullptr;
    QLabel* fLblCaption = nullptr;
    QLabel* fImage = nullptr;
    QLabel* fImTableBot = nullptr;

    // Guarded: the page control belongs to the frame and may go before the navigator.
    QPointer<QTabWidget> fPageControl;
    int iActivePage = 0;
    int iBtnWidth = ciDefaultBtnWidth;
    QString sPraefix;
    QString sIniSection;
    bool bShowPnl = true;
    bool bShowSearch = true;
    bool bShowDuplicate = true;
    bool bShowDelete = true;
    TPnlState uPnlState = psBrowse;

    TOnBeforeEvent fOnBeforeEdit;
    TOnBeforeEvent fOnBeforeCancel;
    TOnBeforeEvent fOnBeforePost;
    TOnBeforeEvent fOnBeforeDuplicate;
    TOnBeforeEvent fOnBeforeDelete;
};
