#pragma once
// Command ids of the lessons menu that the timetable views offer on selected cards
// (CPuxDoc::ConvertSingleDoubleLessons carries them out).

enum LessonMenuCommand : int {
    LessonMenuDeleteLessons = 63443,
    LessonMenuDeleteCards = 63444,
    LessonMenuRoomsFromSelection = 63445,    ///< every slot's rooms from a room selection
    LessonMenuSameRoomsForAllSlots = 63446,  ///< the same allowed rooms in every slot
    LessonMenuSinglesAsDouble = 63448,
    LessonMenuDoubleToSingles = 63449,
};
