#pragma once
// The dialog presenter of the Qt back-end: modal and modeless dialogs of the
// control model as real windows, popup menus as QMenu, task dialogs as message
// boxes, and shell targets through the desktop's default programs.

#include <map>
#include <memory>

#include "platform/DialogModel.h"

namespace pux_qt {
class CQtDialogWindow;
}

class CQtDialogPresenter : public IDialogPresenter {
public:
    CQtDialogPresenter();
    ~CQtDialogPresenter() override;

    void RunModal(CDialog& dlg) override;
    void ShowModeless(CDialog& dlg, bool bShow) override;
    unsigned GetHeldModifiers() override;
    int TrackPopupMenu(const CMenuModel& menu, const CPoint& screenPoint, CWnd* pOwner) override;
    int ShowTaskDialog(CTaskDialogData& data, CWnd* pOwner) override;
    bool MapDialogPoint(const CDialog& dlg, CPoint& point, bool bToScreen) override;
    bool OpenShellTarget(const std::string& target) override;
    bool ChooseColour(COLORREF& colour, CWnd* pOwner) override;

private:
    /// The open modeless windows (owned through Qt's parent-less lifetime, deleted here).
    std::map<CDialog*, pux_qt::CQtDialogWindow*> m_modeless;
};
