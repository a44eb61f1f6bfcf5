#pragma once
// The subsystems this build does not have yet, and the ribbon commands that belong to
// them. The main frame answers such a command with "This command is not available yet.";
// every other command the ribbon shows runs (a test walks the ribbon to hold it so).

/// The missing subsystem a command belongs to ("printing", "exchange", ...), or null for a
/// command that this build runs.
const char* GetMissingSubsystemOfCommand(int nId);
