/*
 * Builds a position control of the shared picker size, ties it to an existing dialog control and
 * returns it; the dialog receives a raw pointer, so the caller's unique_ptr must outlive that use.
 */
#include "printing/dlg/PrintPositionPicker.h"

#include <algorithm>

#include "ui/CMLDialog.h"
#include "ui/CPositionCtrl.h"

std::unique_ptr<CPositionCtrl> CreatePrintPositionPicker(CMLDialog& dialog, int nId, int nPosition,
                                                         std::function<void()> fnChanged) {
    auto pCtrl = std::make_unique<CPositionCtrl>();
    pCtrl->Create(kPrintPositionRect.Width(), kPrintPositionRect.Height(), &dialog, nId, std::clamp(nPosition, 0, 8),
                  std::move(fnChanged));
    pCtrl->m_pControl = dialog.GetDlgItem(nId);
    dialog.AddSubclassedControl(nId, pCtrl.get());
    return pCtrl;
}
