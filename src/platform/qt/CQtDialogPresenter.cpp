// Dialogs, menus, task dialogs and shell targets on Qt.

#include "platform/qt/CQtDialogPresenter.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include "platform/qt/QtApp.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtDialogWindow.h"
#include "platform/qt/QtInput.h"
#include "platform/qt/QtPopupMenu.h"
#include "platform/qt/QtSheetWindow.h"
#include "platform/qt/QtTaskDialog.h"

using namespace pux_qt;

CQtDialogPresenter::CQtDialogPresenter() = default;

CQtDialogPresenter::~CQtDialogPresenter() {
    for (auto& [pDlg, pWindow] : m_modeless) {
        pWindow->Detach();
        pWindow->deleteLater();
    }
}

void CQtDialogPresenter::RunModal(CDialog& dlg) {
    // Without an application no window can show: the dialog stays unanswered and is cancelled.
    if (!EnsureQtApplication()) return;
    if (auto* pSheet = dynamic_cast<CPropertySheet*>(&dlg)) {
        CQtSheetWindow window(*pSheet, DefaultOwnerWindow());
        window.RunModal();
        return;
    }
    CQtDialogWindow window(dlg, DefaultOwnerWindow(), true);
    window.RunModal();
}

void CQtDialogPresenter::ShowModeless(CDialog& dlg, bool bShow) {
    auto it = m_modeless.find(&dlg);
    if (bShow) {
        if (!EnsureQtApplication()) return;
        if (it == m_modeless.end()) it = m_modeless.emplace(&dlg, new CQtDialogWindow(dlg, DefaultOwnerWindow(), false)).first;
        it->second->show();
        it->second->raise();
        return;
    }
    if (it == m_modeless.end()) return;
    // The window may be inside one of its own handlers: it lets go of the dialog now and
    // goes away once the event loop is back.
    CQtDialogWindow* pWindow = it->second;
    m_modeless.erase(it);
    pWindow->Detach();
    pWindow->hide();
    pWindow->deleteLater();
}

unsigned CQtDialogPresenter::GetHeldModifiers() {
    if (!EnsureQtApplication()) return 0;
    return pux_qt::ModifierFlags(QGuiApplication::queryKeyboardModifiers());
}

int CQtDialogPresenter::TrackPopupMenu(const CMenuModel& menu, const CPoint& screenPoint, CWnd*) {
    if (!EnsureQtApplication()) return 0;
    return RunPopupMenu(menu, screenPoint, DefaultOwnerWindow());
}

bool CQtDialogPresenter::MapDialogPoint(const CDialog& dlg, CPoint& point, bool bToScreen) {
    // The open dialog's window (a sheet's window for a sheet) listens to its model.
    auto* pWindow = dynamic_cast<QWidget*>(dlg.GetModel().GetListener());
    if (!pWindow) return false;
    const QPoint mapped = bToScreen ? pWindow->mapToGlobal(ToQPoint(point)) : pWindow->mapFromGlobal(ToQPoint(point));
    point = CPoint(mapped.x(), mapped.y());
    return true;
}

int CQtDialogPresenter::ShowTaskDialog(CTaskDialogData& data, CWnd*) {
    if (!EnsureQtApplication()) return data.m_buttons.empty() ? IDOK : data.m_buttons.front().first;
    return RunTaskDialog(data, DefaultOwnerWindow());
}

bool CQtDialogPresenter::OpenShellTarget(const std::string& target) {
    if (target.empty() || !EnsureQtApplication()) return false;
    const QUrl url = QUrl::fromUserInput(ToQString(target));
    if (!url.isValid()) return false;
    return QDesktopServices::openUrl(url);
}

bool CQtDialogPresenter::ChooseColour(COLORREF& colour, CWnd*) {
    if (!EnsureQtApplication()) return false;
    const QColor chosen = QColorDialog::getColor(ToQColor(colour), DefaultOwnerWindow());
    if (!chosen.isValid()) return false;
    colour = RGB(static_cast<unsigned>(chosen.red()), static_cast<unsigned>(chosen.green()), static_cast<unsigned>(chosen.blue()));
    return true;
}
