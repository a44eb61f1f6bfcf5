#pragma once
// The dialog runtime: dialogs whose controls are addressed by id, in the shape of
// the framework's dialog classes, with the control state kept here rather than in
// windows. A dialog is built from a template (caption and controls in order), runs
// modally through an installable presenter and ends with a result code.
//
// This header brings in every part; include a part alone where that is enough:
// - DialogTemplate.h: control kinds and styles, CControlDesc, CDialogTemplate and
//   the template registry.
// - DialogControl.h: CDialogControl and CDialogModel (live control state), the
//   notification codes and the owner-drawn control interface.
// - Dialog.h: CWnd, CDialog and the data exchange (DDX_, DDV_).
// - DialogMenu.h: popup menus as data and TrackPopupMenu.
// - TaskDialog.h: task dialogs as data and ShowTaskDialog.
// - DialogRunner.h: the presenter interface and the headless scripted runner.
// - DialogSheet.h: property sheets and wizards (CPropertySheet) and their pages (CSheetPage).

#include "platform/Dialog.h"
#include "platform/DialogControl.h"
#include "platform/DialogMenu.h"
#include "platform/DialogRunner.h"
#include "platform/DialogSheet.h"
#include "platform/DialogTemplate.h"
#include "platform/TaskDialog.h"
