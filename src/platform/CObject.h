#pragma once
// The framework's object model: every class of the program derives from CObject
// and carries a run-time class, so an archive can create objects by class name.

#include <string_view>

class CArchive;
class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    CObject* (*m_pfnCreateObject)();  ///< null for classes that cannot be created by name
    const CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const;
    /// Inline: the search's down-casts of moves and variables ask it millions of times a run.
    bool IsDerivedFrom(const CRuntimeClass* pBase) const {
        for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass)
            if (p == pBase) return true;
        return false;
    }

    /// The registered class of that name, or null.
    static const CRuntimeClass* FromName(std::string_view name);
    /// A new object of the registered class of that name, or null when the name is unknown
    /// or the class cannot be created.
    static CObject* CreateObject(std::string_view name);
};

/// Puts a class into the by-name registry; one static instance per class.
struct CRuntimeClassRegistrar {
    explicit CRuntimeClassRegistrar(const CRuntimeClass* pClass);
};

class CObject {
public:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
    virtual ~CObject() = default;

    virtual const CRuntimeClass* GetRuntimeClass() const;
    /// Reads or writes the object, by the archive's direction.
    virtual void Serialize(CArchive& ar);
    bool IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

    static const CRuntimeClass classCObject;
    static const CRuntimeClass* GetThisClass() { return &classCObject; }
};

#define RUNTIME_CLASS(cls) (&cls::class##cls)

#define DECLARE_DYNAMIC(cls)                                   \
public:                                                        \
    static const CRuntimeClass class##cls;                     \
    static const CRuntimeClass* GetThisClass() { return &class##cls; } \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(cls) \
    DECLARE_DYNAMIC(cls)       \
    static CObject* CreateObject();

#define IMPLEMENT_DYNAMIC(cls, base)                                                   \
    const CRuntimeClass cls::class##cls = {#cls, nullptr, RUNTIME_CLASS(base)};        \
    const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }   \
    static const CRuntimeClassRegistrar s_registrar_##cls(RUNTIME_CLASS(cls));

#define IMPLEMENT_DYNCREATE(cls, base)                                                     \
    CObject* cls::CreateObject() { return new cls; }                                       \
    const CRuntimeClass cls::class##cls = {#cls, &cls::CreateObject, RUNTIME_CLASS(base)}; \
    const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }       \
    static const CRuntimeClassRegistrar s_registrar_##cls(RUNTIME_CLASS(cls));

/// Checked downcast: null when the object is not of that class.
template <class T>
T* DynamicDowncast(CObject* p) {
    return p && p->IsKindOf(T::GetThisClass()) ? static_cast<T*>(p) : nullptr;
}
template <class T>
const T* DynamicDowncast(const CObject* p) {
    return p && p->IsKindOf(T::GetThisClass()) ? static_cast<const T*>(p) : nullptr;
}
