#pragma once
// Movable split bars of a dialog's automatic layout. A dialog that registers a split (from its
// OnInitDialog) gets a bar between its body columns and one between two tall controls of a
// column, each part at least its minimum size; the shares given are where the bars start. The
// controls' rectangles follow the bars, so the dialog reads where the user left them there.
// Dialogs without a registration keep the plain layout.

class CDialog;

struct SDialogPaneSplit {
    double m_dColumns = -1.0;  ///< share of the first body column, 0..1; else the layout's
    int m_nUpperId = 0;        ///< the control above the row bar (0: no row bar)
    int m_nLowerId = 0;        ///< the control below it, right after it in the same column
    double m_dRows = -1.0;     ///< share of the upper control, 0..1; else the layout's
    int m_nMinWidth = 0;       ///< the narrowest a column may become
    int m_nMinHeight = 0;      ///< the lowest a control of the row split may become
    /// With a control id: the controls before that control form rows across the whole width
    /// above the body columns (a command bar), and the panes start below them.
    int m_nFirstPaneId = 0;
    /// With m_nFirstPaneId: the panes start at least this many pixels below the top of the
    /// client area (0: right below the rows above them).
    int m_nPanesTop = 0;
};

/// Registers (or replaces) the dialog's split; the dialog removes it when it is destroyed.
void SetDialogPaneSplit(const CDialog* pDlg, const SDialogPaneSplit& split);
/// The dialog's split, or null.
const SDialogPaneSplit* FindDialogPaneSplit(const CDialog* pDlg);
void RemoveDialogPaneSplit(const CDialog* pDlg);
