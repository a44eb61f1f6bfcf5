#pragma once
// The short texts that name lessons, groups and divisions in the developer texts of the
// generator (helper names, area descriptions, the data browser), and the caption of one
// document object in messages. They are not translated, except the text of a division
// without groups.

#include <string>

class CFastObList;
class CHodina;
class CObject;
class CSkupina;
class CTrieda;

/// The subject's name ("null - asi fake" without one), " (" seminar group ")" when it is 0 or
/// more, " -", then " " and each teacher's name, " " and each group's name (groups with a
/// standard name left out) and, for a seminar lesson, " [" each seminar class's name "]".
std::string GetLessonDebugName(const CHodina* pHodina);
/// "[" class name, " " group name unless the group is the entire class, "]".
std::string GetGroupDebugName(const CSkupina* pSkupina);
/// With bWithClass the class's short name and a blank; then the groups' names joined by "/";
/// without a group list the translated "#2610".
std::string GetDivisionDebugName(const CTrieda* pTrieda, const CFastObList* pSkupiny, bool bWithClass);
/// The display text of one record: form 0 its short name, 1 its name, 2 the short name in
/// parentheses followed by the name; empty for an object that is no record.
std::string GetObjectCaption(const CObject* pObject, int nForm);
