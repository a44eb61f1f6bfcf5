/*
 * Maps class names to run-time classes and creates objects through that table. Registrars add
 * entries as they are constructed, and creation by name looks up the class, then calls its
 * factory. One mutex guards both registration and lookup.
 */
#include "platform/CObject.h"

#include <map>
#include <mutex>
#include <string>

namespace {
struct Registry {
    std::mutex lock;
    std::map<std::string, const CRuntimeClass*, std::less<>> byName;
};
Registry& GetRegistry() {
    // Built on first use, so registrars in other source files may run before this file's statics
    // exist.
    static Registry registry;
    return registry;
}
}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", nullptr, nullptr};
static const CRuntimeClassRegistrar s_registrar_CObject(RUNTIME_CLASS(CObject));

CRuntimeClassRegistrar::CRuntimeClassRegistrar(const CRuntimeClass* pClass) {
    Registry& r = GetRegistry();
    std::lock_guard guard(r.lock);
    // emplace keeps the first class registered under a name and ignores later duplicates.
    r.byName.emplace(pClass->m_lpszClassName, pClass);
}

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view name) {
    Registry& r = GetRegistry();
    std::lock_guard guard(r.lock);
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

CObject* CRuntimeClass::CreateObject(std::string_view name) {
    const CRuntimeClass* pClass = FromName(name);
    return pClass ? pClass->CreateObject() : nullptr;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

void CObject::Serialize(CArchive&) {}

