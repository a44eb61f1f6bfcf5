#pragma once
// Sectioned room lists. An allowed-room list carries the quality of each room by
// its order: the optimal rooms first, without a head, then for the normal, bad and
// emergency sections that hold rooms the section's head (the year's special room
// of kind 6, 7 or 8) followed by its rooms. A reader starts in the optimal section
// and switches at every head of kind 5..8.

#include <string>

class CObject;
class CObList;

/// The section kind 5..8 when the entry is a section head (a special room of kind 5..8), else 0.
int GetUcebnaSectionKind(const CObject* pEntry);

/// Appends the entries of a sectioned list to the four section lists (optimal, normal,
/// bad, emergency); entries before the first head are optimal; heads are not copied.
void SplitUcebnaSections(const CObList& list, CObList& optimal, CObList& normal, CObList& bad, CObList& emergency);

/// Translated name of a room-quality section 0 optimal, 1 normal, 2 bad, 3 emergency
/// (long or short form); empty for other indexes.
std::string GetUcebnaQualityName(int nSection, bool bShort);
