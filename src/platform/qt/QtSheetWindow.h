#pragma once
// The window of a property sheet or wizard (CPropertySheet). Private to the Qt back-end:
// the presenter makes one when it runs a sheet.
//
// A tab bar (plain sheets only) over the shown page, the page's dialog window embedded
// (the shown page only), and the sheet's own buttons in a row
// at the bottom: the sheet's extra buttons at the left, Back / Next / Finish / OK / Cancel /
// Apply at the right. The sheet's model is the truth, as in every dialog window.

#include <QDialog>
#include <QPointer>

#include <exception>
#include <map>

#include "platform/DialogModel.h"

class QHBoxLayout;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace pux_qt {

class CQtDialogWindow;

class CQtSheetWindow : public QDialog, public IDialogModelListener, public ISheetListener {
public:
    CQtSheetWindow(CPropertySheet& sheet, QWidget* pParent);
    ~CQtSheetWindow() override;

    CPropertySheet& GetSheet() { return m_sheet; }
    /// The window of the page shown now, or null.
    CQtDialogWindow* GetPageWindow() const;
    /// Runs modally until the sheet ends; rethrows what a handler threw.
    void RunModal();
    /// Runs one user action against the sheet (its buttons, its close box, its tab bar).
    void Act(const std::function<void()>& action);

    // IDialogModelListener (the sheet's own model: its buttons and caption)
    void OnControlChanged(int nId, unsigned what) override;
    // ISheetListener
    void OnSheetPagesChanged() override;

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void reject() override;
    void accept() override;

private:
    void BuildButtons();
    void SyncButton(int nId);
    void SyncPages();
    void AfterAction();
    void Detach();

    CPropertySheet& m_sheet;
    IDialogModelListener* m_pPreviousListener = nullptr;
    QTabBar* m_pTabs = nullptr;
    QStackedWidget* m_pStack = nullptr;
    QHBoxLayout* m_pButtonRow = nullptr;
    std::map<int, QPushButton*> m_buttons;
    std::map<CDialog*, QPointer<CQtDialogWindow>> m_pages;
    int m_nSyncing = 0;
    int m_nActing = 0;
    bool m_bFinished = false;
    std::exception_ptr m_error;
};

}  // namespace pux_qt
