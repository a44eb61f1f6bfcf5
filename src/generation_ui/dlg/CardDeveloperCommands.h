#pragma once
// The timetable grid's developer commands for one card (the grid offers them on a card in
// developer mode): collisions, placing the card or its room alone, removing the lessons'
// texts, the end optimisation, the supervision duties, marking cards by record id, and a
// hundred generations. They report through message boxes; only the commands that say so
// change the year.

#include <string>
#include <utility>
#include <vector>

class CKarta;
class CRok;

/// The commands the grid's developer menu offers, with their titles (in order).
const std::vector<std::pair<int, std::string>>& GetCardDeveloperCommands();

/// Runs one command for the card over the year; 5, 6 and unknown commands do nothing.
void RunCardDeveloperCommand(int nCommand, CKarta* pKarta, CRok& rok);
