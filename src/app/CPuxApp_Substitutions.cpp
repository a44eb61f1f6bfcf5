// Substitution mode of the application: the substitution document of the substitution
// folder and the commands of the substitution ribbon.

#include "app/CPuxApp.h"
#include "document/Backup.h"
#include "platform/MessageBox.h"
#include "substitutions/CSuplDoc.h"
#include "substitutions/SuplXml.h"
#include "substitutions/dlg/SuplCommands.h"
#include "ui/CMainFrame.h"

void CPuxApp::LoadSubstitutionData() {
    m_pSuplCommands.reset();
    ESuplLoad result = ESuplLoad::Created;
    std::string message;
    m_pSuplDoc = ::LoadSubstitutionData(std::filesystem::path(m_folders.m_strSubstFolder), result, message);
    // Nothing of the damaged data is lost (they are kept beside); no report leaves the computer.
    if (!message.empty()) tyvBox(message, "", MB_OK | MB_ICONWARNING);
    m_pSuplCommands = std::make_unique<CSuplCommands>(*m_pSuplDoc, GetBackupFolder());
    if (m_pMainFrame) m_pMainFrame->UpdateCommandStates();
}
