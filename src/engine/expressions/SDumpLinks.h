#pragma once
// One request of the generator's developer data browser: the browser shows the
// network as a tree; an object answers a key (empty for its own entry) with a
// caption, a details text, further keys to expand and child objects to browse.

#include <string>
#include <vector>

#include "core/CFastObList.h"

struct SDumpLinks {
    std::string m_strKey;                ///< in: empty for the object's own entry, else a child key
    std::string m_strCaption;            ///< out
    std::string m_strDetails;            ///< out
    std::vector<std::string> m_childKeys;  ///< out: keys the browser may ask next
    CFastObList m_childObjects;          ///< out: objects to browse (not owned)
};
