#pragma once
// SSINodeNameParts: the two texts of a node's name "first <- second", kept by the helper that
// named the node (its key for the node and its own name); CSINodeName puts them together only
// when the name is read.

#include <string>

struct SSINodeNameParts {
    const std::string* m_pFirst = nullptr;
    const std::string* m_pSecond = nullptr;
};
