#pragma once
// Random assignment: every course request that needs a lesson and has no seminar group yet
// goes, in a random order, into a random one of its subject's existing seminar groups that is
// open to the student's class, has room left in every lesson of the group with a capacity, and
// whose placed cards do not meet the student's other placed lessons. Requests that find no
// such group stay without one. Locked requests and requests in a group are left as they are.

#include "students/StudentClassAssignment.h"

class CRok;

struct SStudentsRandomAssignResult {
    int nPlaced = 0;  ///< requests that got a group
    int nLeft = 0;    ///< requests that found no group with room (or only clashing ones)
};

/// Runs the assignment over the year with the random source (values 0..32767).
SStudentsRandomAssignResult AssignStudentsRandomly(CRok& rok, const StudentAssignRandom& random);

/// The random source of the students dialog's "Assign randomly": seeded from the system's
/// entropy unless a test installs its own (an empty function returns to the default).
void SetStudentsRandomAssignSource(StudentAssignRandom random);
StudentAssignRandom GetStudentsRandomAssignSource();

/// The messages of the command: the number of requests placed and left over.
std::string StudentsRandomAssignReport(const SStudentsRandomAssignResult& result);
