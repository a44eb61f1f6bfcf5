#pragma once
// The planner window with its dialog side: the substitution commands and the edit dialogs
// the planner asks for, and the skin images of the program.

#include <filesystem>
#include <memory>

class CSuplCommands;
class CSuplDoc;
class CZWnd;

/// A planner window on the document whose dialogs and ribbon commands go through the
/// commands (which must outlive it); backups go to the backup folder.
std::unique_ptr<CZWnd> CreatePlannerWindow(CSuplDoc& doc, CSuplCommands& commands,
                                           const std::filesystem::path& backupFolder);
