#pragma once
// The home classroom (CPodmKmenovaUcebna): a lesson whose class keeps its home classrooms
// prefers them. Each card that stands in a room of the lesson's first room slot other than
// a home room costs one unit at the lowest weight; a card in a home room costs nothing.

#include "core/CFastObList.h"
#include "engine/model/CPodmienka.h"

class CHodina;
class CHodinaHelper;

class CPodmKmenovaUcebna : public CPodmienka {
    DECLARE_DYNAMIC(CPodmKmenovaUcebna)
public:
    /// One check over the cards' room choices of the first slot that are not home rooms
    /// (CUcebna records); none when the slot offers no other room.
    CPodmKmenovaUcebna(CHodinaHelper* pHodina, const CFastObList& homeRooms);

    CHodinaHelper* m_pHodina;
};

/// The home rooms the lesson's first class prefers (its seminar classes first, then the
/// classes of its groups): empty unless that class's home-room mode is 1.
CFastObList HomeClassroomsOfLesson(const CHodina& hodina);
/// Lesson constraint build: a CPodmKmenovaUcebna when the lesson needs a room and its first
/// slot offers some of the home rooms and other rooms besides them.
void AddHomeClassroomConstraint(CHodinaHelper* pHodina);
