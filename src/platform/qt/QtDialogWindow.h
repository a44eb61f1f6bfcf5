#pragma once
// The window of a dialog of the control model. Private to the Qt back-end (Qt
// types): the presenter makes one per open dialog.
//
// The window lays the dialog's controls out automatically, keeps every widget in
// step with the model (the model is the truth: widgets show it, user actions go
// into it through CDialog's User* members), and ends when the dialog ends.

#include <QDialog>
#include <QPointer>

#include <exception>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "platform/DialogModel.h"
#include "platform/DialogPaneSplit.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayoutItem;
class QSplitter;
class QVBoxLayout;

namespace pux_qt {

/// Called from a top-level window's resize event: a window that grew past the screen's edge moves
/// back onto it once the event loop is back; one larger than the screen keeps its top left corner
/// on it.
void MoveGrownWindowOntoScreen(QWidget* pWindow, const QSize& oldSize);

class CQtDialogWindow : public QDialog, public IDialogModelListener {
public:
    CQtDialogWindow(CDialog& dlg, QWidget* pParent, bool bModal);
    ~CQtDialogWindow() override;

    CDialog& GetDialog() { return m_dlg; }
    /// A bar embedded in a view: its columns keep their natural widths side by side and the
    /// free width stays at the right, except that a column showing a wrapping text takes it.
    void KeepColumnsNatural();
    /// Runs modally until the dialog ends; rethrows what a handler threw.
    void RunModal();
    /// Lets go of the dialog (listener, filters); the window then only waits to be deleted.
    void Detach();
    /// The widget is this window or one of its controls (an embedded window holds no window).
    bool OwnsWidget(const QWidget* pWidget) const;
    /// The widget showing a control (also named "ctl<id>"), or null.
    QWidget* GetControlWidget(int nId) const;

    /// Runs one user action against the dialog: posted messages are delivered after it, the
    /// acted control is shown as the model has it, and the window closes when the dialog
    /// ended. An exception leaves the dialog's run (RunModal rethrows it).
    void Act(int nId, const std::function<void()>& action);
    /// Called after every user action (a property sheet's window: the page's action may have
    /// ended the sheet or shown another page).
    void SetAfterAction(std::function<void()> fn) { m_afterAction = std::move(fn); }
    /// What a handler threw during an action (null when nothing did).
    std::exception_ptr GetError() const { return m_error; }
    /// Paints an owner-drawn control (client coordinates) through CQtDC; a scroll bar of that
    /// width takes the control's right edge.
    void PaintOwnerDraw(int nId, QPainter& painter, const QSize& size, int nScrollWidth = 0, int nScrollHeight = 0);

    // IDialogModelListener
    void OnControlChanged(int nId, unsigned what) override;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void reject() override;
    void accept() override;
    void showEvent(QShowEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    struct View {
        CDialogControl* pControl = nullptr;
        QWidget* pWidget = nullptr;
        QLabel* pLabel = nullptr;      ///< the label before it, when it has one
        bool bBottom = false;          ///< in the button row at the bottom
    };
    struct Container {
        QGridLayout* pGrid = nullptr;
        int nRow = 0;
        bool bHasLabels = false;
        bool bStretches = false;       ///< a row takes extra height
        QHBoxLayout* pButtonRow = nullptr;  ///< the row the last buttons went into
        bool bNewColumn = false;     ///< a body column after the first
        bool bButtonColumn = false;  ///< it starts with a button: its buttons one below another
        QWidget* pLast = nullptr;      ///< the control placed last in the grid, alone in its cell
        int nLastRow = 0, nLastColumn = 0, nLastSpan = 1;
        QHBoxLayout* pRowBox = nullptr;     ///< the cell's row of controls once one joined it
        bool bHeadingRow = false;      ///< the row of pRowBox holds column headings
        std::vector<QHBoxLayout*> headingRows = {};  ///< every row of column headings (AlignHeadingRows)
        /// Check boxes, radios and button rows in the field column beside no label: they take
        /// both columns while the container shows no label (AlignLabelColumns).
        std::vector<QLayoutItem*> fieldColumnItems = {};
    };

    void Build();
    /// Lines the fields of the body and of the frames up behind one label column.
    void AlignLabelColumns();
    /// Gives each row of column headings the parts of the rows of fields below it: the same
    /// stretches and, part by part, the width of the widest of the heading and its fields, so
    /// that each heading stands over its column.
    void AlignHeadingRows();
    void PlaceControl(CDialogControl& control, const CDialogControl* pNext, QLabel*& pPendingLabel);
    /// Puts the widget beside the container's last control, in its cell.
    void PlaceInSameRow(Container& box, CDialogControl& control, QWidget* pWidget);
    static void NoteLast(Container& box, QWidget* pWidget, int nRow, int nColumn, int nSpan);
    /// Ends the body's column and starts another to its right.
    void StartBodyColumn();
    /// Ends the body's columns: the rest of the body fills rows across the whole width.
    void StartBodyFoot();
    /// The columns that the template's places show (when every body control has one).
    void InferTemplateColumns();
    QWidget* CreateWidget(CDialogControl& control);
    void ApplyStyle(const CDialogControl& control, QWidget* pWidget);
    /// The group box that holds the control, or 0 (also for a broken chain of groups).
    int EffectiveGroup(const CDialogControl& control) const;
    /// The dialog's width (its layout's wish) with the drop-down lists sized to their items
    /// kept within the screen: never narrower than the dialog with compact lists.
    int FitDropDownsWidth(int nWidth);
    bool ExpandsVertically(const CDialogControl& control, int nDepth = 0) const;
    Container& ContainerOf(const CDialogControl& control);
    void SyncControl(int nId, unsigned what);
    /// DCC_PAINT: the window painted now, while the program goes on working.
    void PaintNow();
    void SyncView(View& view, unsigned what);
    void SyncItems(const CDialogControl& control, QWidget* pWidget);
    void SyncSelection(const CDialogControl& control, QWidget* pWidget);
    void SyncFocus();
    void UpdateTabOrder();
    /// Tab stops at one radio of each group (the model's rule); the others take the focus by
    /// a click or the arrow keys only.
    void UpdateRadioTabStops();
    void StoreRects();
    void FinishIfEnded();
    int ControlIdOf(QWidget* pWidget) const;
    bool IsBottomButton(const CDialogControl& control) const;

    CDialog& m_dlg;
    bool m_bModal;
    IDialogModelListener* m_pPreviousListener = nullptr;
    View* FindView(int nId);
    const View* FindView(int nId) const;

    std::map<const CDialogControl*, View> m_views;
    std::map<int, Container> m_containers;  ///< by group-box id; 0 the dialog's body
    QVBoxLayout* m_pMainLayout = nullptr;
    QHBoxLayout* m_pBodyColumns = nullptr;   ///< the body's columns side by side
    // A dialog with a registered pane split: its columns and its two split controls sit in
    // splitters (their bars move the panes).
    SDialogPaneSplit m_split;
    QSplitter* m_pColumnSplitter = nullptr;
    QSplitter* m_pRowSplitter = nullptr;
    /// The rows above the body columns (m_nFirstPaneId) and the body grid they give way to.
    QWidget* m_pHead = nullptr;
    QGridLayout* m_pHeadBody = nullptr;
    /// Adds a body column: into the column splitter, else beside the others.
    void AddBodyColumn(QGridLayout* pGrid);
    /// The controls of the body that each column beside the others holds (frames stand for
    /// what they hold); empty with a column splitter.
    std::vector<std::vector<const CDialogControl*>> m_bodyColumnControls;
    /// Columns whose controls are all hidden take no share of the width; the others share it.
    void UpdateBodyColumnStretch();
    /// After controls were shown in the open window: grows it (never shrinks it) towards the
    /// size its layout asks for, within the screen and 1024 pixels across, once the event
    /// loop is back (several controls shown at once grow it once).
    void GrowToShownControls();
    /// The width the window needs so that every body column gets the width it asks for while
    /// the columns share the width by their stretch (in a window only as wide as its layout's
    /// wish a column with a long field got its share, less than its field asks for); the
    /// layout's wish when the columns do not share it.
    int ColumnSharesWidth();
    bool m_bGrowQueued = false;
    bool m_bNaturalColumns = false;  ///< KeepColumnsNatural: a spacer after the columns
    /// Columns taken from the template's places: the controls that start a column, the
    /// template width of each column (its share of the width) and the first control of the
    /// rows below all columns (null: none).
    std::set<const CDialogControl*> m_templateColumnStarts;
    std::vector<int> m_bodyColumnWeights;
    const CDialogControl* m_pTemplateFoot = nullptr;
    bool m_bInFoot = false;
    QHBoxLayout* m_pBottomRow = nullptr;
    int m_nSyncing = 0;                      ///< >0 while widgets are set from the model
    int m_nActing = 0;                       ///< >0 while a user action runs
    bool m_bFinished = false;
    bool m_bLabelsAligned = false;  ///< Build has aligned the label columns once
    std::exception_ptr m_error;
    std::function<void()> m_afterAction;
    QMetaObject::Connection m_focusConnection;
};

}  // namespace pux_qt
