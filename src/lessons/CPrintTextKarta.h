#pragma once
// CPrintTextKarta: a lesson's own card texts, printed on its cards in place of the
// texts built from its records. The lesson owns at most one, so the record lives
// with the lessons; the printing code reads it from there.

#include <string>

#include "core/JSONNode.h"
#include "platform/CArchive.h"
#include "platform/CObject.h"

class CPrintTextKarta : public CObject {
public:
    std::string m_strSubjects;
    std::string m_strTeachers;
    std::string m_strGroupNames;
    std::string m_strClasses;

    /// The four texts in the order subjects, group names, classes, teachers, both ways.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_strSubjects << m_strGroupNames << m_strClasses << m_strTeachers;
        else
            ar >> m_strSubjects >> m_strGroupNames >> m_strClasses >> m_strTeachers;
    }

    /// Members "subjects", "teachers", "groupnames", "classes"; a missing member leaves its text.
    void ExchangeJson(JSONNode& node, bool bWrite) {
        node.ExchangeString(m_strSubjects, "subjects", bWrite);
        node.ExchangeString(m_strTeachers, "teachers", bWrite);
        node.ExchangeString(m_strGroupNames, "groupnames", bWrite);
        node.ExchangeString(m_strClasses, "classes", bWrite);
    }

    bool operator==(const CPrintTextKarta& o) const {
        return m_strSubjects == o.m_strSubjects && m_strTeachers == o.m_strTeachers &&
               m_strGroupNames == o.m_strGroupNames && m_strClasses == o.m_strClasses;
    }
};
