#pragma once
// A printed card: its background in the card's colours and its text parts (subjects,
// teachers, classrooms, group names, classes, count, time), each at the position and in the
// font of the card style, fitted into the card.

#include <string>
#include <vector>

#include "platform/CDC.h"

class CDC;
class CKarta;
class CPrintKartaStyle;
class CRokObject;
struct STlacCardDraw;

/// One text part of a printed card as it is laid out: what it shows, in which font, at which of
/// the nine positions (see PrintText.h) and the box it is fitted into.
struct SPrintCardPart {
    int nPart = 0;           ///< CPrintKartaStyle::EPart
    std::string strText;
    FontSpec font;           ///< the part's font at the card's reference height
    double dRatio = 0.1;     ///< its share of the reference height
    int nPos = 0;
    CRect box;               ///< where it is fitted (margins included)
};

/// Gives every part a box of its own in the card: the nine positions are three rows (top,
/// middle, bottom) of three columns (left, centre, right). A row's columns share its width
/// (a centred column stays centred), the top and bottom rows take the height their texts need
/// at full size (their wrapped lines while the middle row still fits, else one line, else a
/// share of the card in proportion to those lines) and the middle row the height between them,
/// centred as far as it can be; parts at the same position stack in one box. The boxes never
/// overlap, so a long text shrinks (and at the end is cut with "...") in its own box instead of
/// running over its neighbours. The font of each part is selected while it is measured.
void LayOutPrintCardParts(CDC& dc, const CRect& card, int nRefHeight, std::vector<SPrintCardPart>& parts);

/// Draws the card (or the lesson descriptor) of the draw call.
void DrawPrintCard(CDC& dc, const STlacCardDraw& draw);

/// The text of a part for a card seen from the owner of the page (see the card README).
std::string GetPrintCardPartText(const CKarta& karta, const CPrintKartaStyle& style, int nPart,
                                 const CRokObject* pOwner, int nKind);
