#pragma once
// The rows of a record list (teachers, classes, subjects, rooms) as the window tests see and
// pick them: a row reads as the record's name and, in brackets, its short name, and a row is
// picked by a left click on it in the list control.

#include <QApplication>
#include <QMouseEvent>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "platform/qt/COwnerDrawWidget.h"
#include "platform/qt/QtDialogWindow.h"
#include "platform/qt/QtSheetWindow.h"
#include "records/dlg/CRecordEditors.h"
#include "wizard/dlg/CWizardSheet.h"

namespace record_list_test {

/// The window of the record list the window shows: the shown page of a wizard, or null.
inline pux_qt::CQtDialogWindow* PageWindow(QWidget* pWindow) {
    auto* pSheetWindow = dynamic_cast<pux_qt::CQtSheetWindow*>(pWindow);
    return pSheetWindow ? pSheetWindow->GetPageWindow() : dynamic_cast<pux_qt::CQtDialogWindow*>(pWindow);
}

/// The record list page the window shows, or null.
inline CPuxPage* Dialog(QWidget* pWindow) {
    pux_qt::CQtDialogWindow* pPage = PageWindow(pWindow);
    auto* pDlg = pPage ? dynamic_cast<CPuxPage*>(&pPage->GetDialog()) : nullptr;
    return pDlg && pDlg->GetDlgItem(IDC_RECORDLIST_LIST) ? pDlg : nullptr;
}

/// "name  (short)", or the name alone without a short name, row by row.
inline QStringList Rows(QWidget* pWindow) {
    QStringList rows;
    CPuxPage* pDlg = Dialog(pWindow);
    if (!pDlg) return rows;
    CListCtrlEx& list = pDlg->GetList();
    for (int i = 0; i < list.GetItemCount(); ++i) {
        QString row = QString::fromStdString(list.GetItemText(i, 0));
        if (const std::string shortName = list.GetItemText(i, 1); !shortName.empty())
            row += "  (" + QString::fromStdString(shortName) + ")";
        rows << row;
    }
    return rows;
}

/// Clicks the row as the user does (twice quickly with bDouble; with Ctrl or Shift held as the
/// modifiers say); false when there is no such row or the click did not select it.
inline bool Click(QWidget* pWindow, int nRow, bool bDouble = false, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    CPuxPage* pDlg = Dialog(pWindow);
    QWidget* pPage = PageWindow(pWindow);
    auto* pWidget =
        pPage ? pPage->findChild<pux_qt::COwnerDrawWidget*>(QStringLiteral("ctl%1").arg(IDC_RECORDLIST_LIST)) : nullptr;
    if (!pDlg || !pWidget || nRow < 0 || nRow >= pDlg->GetList().GetItemCount()) return false;
    CListCtrlEx& list = pDlg->GetList();
    pWidget->repaint();
    list.EnsureVisible(nRow);
    pWidget->repaint();
    const CRect rc = list.GetItemRect(nRow, LVIR_LABEL);
    const QPoint at(rc.left + 4, (rc.top + rc.bottom) / 2);
    std::vector<QEvent::Type> events{QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
    if (bDouble) events.insert(events.end(), {QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease});
    // The selection is read before a double click: the dialog it opens may change the rows.
    const bool bSelected = [&] {
        for (std::size_t i = 0; i < 2; ++i) {
            QMouseEvent event(events[i], at, pWidget->mapToGlobal(at), Qt::LeftButton,
                              events[i] == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, mods);
            QApplication::sendEvent(pWidget, &event);
        }
        const std::vector<int> selected = list.GetSelectedItems();
        if (mods == Qt::NoModifier) return selected == std::vector<int>{nRow};
        return std::find(selected.begin(), selected.end(), nRow) != selected.end();
    }();
    for (std::size_t i = 2; i < events.size(); ++i) {
        QMouseEvent event(events[i], at, pWidget->mapToGlobal(at), Qt::LeftButton,
                          events[i] == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pWidget, &event);
    }
    return bSelected;
}

}  // namespace record_list_test
