#pragma once
// A printed card: its background in the card's colours and its text parts (subjects,
// teachers, classrooms, group names, classes, count, time), each at the position and in the
// font of the card style, fitted into the card.

#include <string>

class CDC;
class CKarta;
class CPrintKartaStyle;
class CRokObject;
struct STlacCardDraw;

/// Draws the card (or the lesson descriptor) of the draw call.
void DrawPrintCard(CDC& dc, const STlacCardDraw& draw);

/// The text of a part for a card seen from the owner of the page (see the card README).
std::string GetPrintCardPartText(const CKarta& karta, const CPrintKartaStyle& style, int nPart,
                                 const CRokObject* pOwner, int nKind);
