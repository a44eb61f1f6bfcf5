/*
 * Keeps dialog templates by number in one process-wide map, with a mutex held during each
 * registration, lookup and removal.
 */
#include "platform/DialogTemplate.h"

#include <map>
#include <mutex>

namespace {

struct SDialogTemplateRegistry {
    std::mutex mutex;
    std::map<int, CDialogTemplate> templates;
};

SDialogTemplateRegistry& DialogTemplateRegistry() {
    static SDialogTemplateRegistry registry;
    return registry;
}

}  // namespace

void RegisterDialogTemplate(const CDialogTemplate& tmpl) {
    auto& s = DialogTemplateRegistry();
    std::lock_guard lock(s.mutex);
    s.templates[tmpl.m_nId] = tmpl;
}

// The pointer is used after the lock is released: adding other numbers leaves it valid, but
// re-registering its number overwrites the template and unregistering destroys it.
const CDialogTemplate* FindDialogTemplate(int nId) {
    auto& s = DialogTemplateRegistry();
    std::lock_guard lock(s.mutex);
    const auto it = s.templates.find(nId);
    return it == s.templates.end() ? nullptr : &it->second;
}

void UnregisterDialogTemplate(int nId) {
    auto& s = DialogTemplateRegistry();
    std::lock_guard lock(s.mutex);
    s.templates.erase(nId);
}
