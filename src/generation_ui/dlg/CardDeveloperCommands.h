#pragma once
// The timetable grid's developer commands for one card (the grid offers them on a card in
// developer mode): collisions, placing the card or its room alone, removing the lessons'
// texts, the end optimisation, the supervision duties, marking cards by record id, texts and
// colours of cards from a file beside the document, and a hundred generations. They report
// through message boxes; only the commands that say so change the year.

#include <string>
#include <utility>
#include <vector>

class CKarta;
class CRok;

/// The commands the grid's developer menu offers, with their titles (in order).
const std::vector<std::pair<int, std::string>>& GetCardDeveloperCommands();

/// Runs one command for the card over the year; 5, 6 and unknown commands do nothing.
/// strDocumentPath is the document's file (command 9 reads "cardinfo.xml" from its folder).
void RunCardDeveloperCommand(int nCommand, CKarta* pKarta, CRok& rok, const std::string& strDocumentPath = {});

/// Command 9 without its question: reads the "card" entries of the XML text (children "id",
/// "text", "color"; numbers decimal, or hexadecimal after "0x") and gives each card whose
/// number (its place in the year's card list, from 0) equals an entry's id the entry's text and
/// its colour, or its stripe colour when bSecondary. Empty or unreadable text changes nothing.
/// Answers the number of cards changed.
int ApplyCardInfoXml(CRok& rok, const std::string& strXml, bool bSecondary);
