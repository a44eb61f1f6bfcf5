#pragma once
// Command 37959: assigning classrooms to the placed cards. The user chooses between the cards
// without a classroom (generation mode 7), all cards (mode 6, their classrooms searched
// again) and the improve command; the generator runs at once on this thread over the whole
// year, with positions kept, and writes the rooms it found into the cards.

class CPuxDoc;

/// The command; answers whether a generation ran.
bool RunRoomGeneration(CPuxDoc& doc);
