/*
 * Reads JSON text into a tree of JSONNode values, writes such a tree back as text, and moves
 * single values between program variables and the members of an object node. Parse feeds the
 * events of the nlohmann parser to a builder that keeps the open containers on a stack; ToText
 * walks the tree recursively. The Exchange methods serve both directions through one flag: writing
 * adds or replaces the member, while reading reports by its result whether a usable member was
 * found. Records travel as ids and become pointers again through a lookup list or a resolver.
 */
#include "core/JSONNode.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "core/CFastObList.h"
#include "core/CRecord.h"
#include "core/Importance.h"
#include "platform/CObList.h"

namespace {

/// Deepest nesting of objects and arrays that Parse accepts.
constexpr std::size_t kMaxJsonDepth = 512;

/// Leading integer of the text by atoi rules, saturating at the int64 range; false
/// when the text has no leading integer.
bool LeadingInt64(const std::string& text, std::int64_t& value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(begin, &end, 10);
    if (end == begin) {
        value = 0;
        return false;
    }
    value = v;  // strtoll saturates on overflow
    return true;
}

// Saturates instead of wrapping, so 3000000000 becomes 2147483647 and not a negative number.
int ClampToInt(std::int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

std::int64_t TruncateDouble(double d) {
    if (std::isnan(d)) return 0;
    // As a double this literal is 2^63, the first value that no longer fits, hence >= and not >.
    // Casting a double outside the int64 range would be undefined.
    if (d >= 9223372036854775807.0) return INT64_MAX;
    if (d <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<std::int64_t>(d);
}

bool IsContainer(const JSONNode* p) { return p->GetKind() == JSONNode::Object || p->GetKind() == JSONNode::Array; }

// Bytes that are not valid UTF-8 become the replacement character; with the default handler dump
// would throw and the whole text would be lost.
std::string QuoteJson(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AppendNewline(std::string& out, int nIndent, int nLevel) {
    // A negative indent selects the compact form, which has no line breaks at all.
    if (nIndent < 0) return;
    out += '\n';
    out.append(static_cast<std::size_t>(nIndent) * static_cast<std::size_t>(nLevel), ' ');
}

/// Record id of a list entry; -1 for null and for objects that are not records.
int IdOf(const CObject* p) {
    const CRecord* r = DynamicDowncast<CRecord>(p);
    return r ? r->GetRecordId() : -1;
}

// The two overloads let the ReadIds template fill either list type, whose append methods have
// different names.
void AppendTo(CObList& list, CObject* p) { list.AddTail(p); }
void AppendTo(CFastObList& list, CObject* p) { list.Add(p); }

/// The record id an id-array element stands for: an integer, a number (truncated),
/// a numeric text or null (0). False for other elements.
bool ElementId(const JSONNode* item, int& nId) {
    std::int64_t v = 0;
    switch (item->GetKind()) {
        case JSONNode::Integer:
        case JSONNode::Double: v = item->GetInt(); break;
        case JSONNode::Null: v = 0; break;
        case JSONNode::String:
            // "12abc" stands for 12, while "abc" and the empty text stand for no id.
            if (!LeadingInt64(item->GetValueText(), v)) return false;
            break;
        default: return false;
    }
    nId = ClampToInt(v);
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// --- parsing ---------------------------------------------------------------

/// Builds a JSONNode tree from the events of nlohmann's (non-recursive) parser.
class JSONTreeBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    // Owns the whole tree while it grows; a failed parse drops the partial tree together with the
    // builder.
    std::unique_ptr<JSONNode> m_pRoot;
    std::string m_strError;

    bool null() override { return Add(JSONNode::Null) != nullptr; }
    bool boolean(bool val) override {
        Add(JSONNode::Bool)->SetBool(val);
        return true;
    }
    bool number_integer(number_integer_t val) override {
        Add(JSONNode::Integer)->SetInt(val);
        return true;
    }
    bool number_unsigned(number_unsigned_t val) override {
        // Integers above the int64 range are kept as doubles, which preserves their size but not
        // their last digits.
        if (val > static_cast<number_unsigned_t>(INT64_MAX))
            Add(JSONNode::Double)->SetDouble(static_cast<double>(val));
        else
            Add(JSONNode::Integer)->SetInt(static_cast<std::int64_t>(val));
        return true;
    }
    bool number_float(number_float_t val, const string_t&) override {
        Add(JSONNode::Double)->SetDouble(val);
        return true;
    }
    bool string(string_t& val) override {
        Add(JSONNode::String)->m_str = std::move(val);
        return true;
    }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open(JSONNode::Object); }
    bool key(string_t& val) override {
        // Held until the value's event arrives, when Add moves it into the new member.
        m_strKey = std::move(val);
        return true;
    }
    bool end_object() override {
        // Runs before the pop, while the object is still the top entry. All its children are
        // closed by now, so discarding a replaced child cannot leave a dangling pointer on the
        // stack.
        RemoveDuplicateKeys(m_stack.back());
        m_stack.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return Open(JSONNode::Array); }
    bool end_array() override {
        m_stack.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        m_strError = ex.what();
        // Drop the library's "[json.exception.parse_error.101] " tag.
        if (!m_strError.empty() && m_strError[0] == '[') {
            const auto pos = m_strError.find("] ");
            if (pos != std::string::npos) m_strError.erase(0, pos + 2);
        }
        // Returning false stops the parser; Parse then passes m_strError on to its caller.
        return false;
    }

private:
    // Creates a node and hangs it into the innermost open container, or makes it the root when
    // none is open. The returned pointer is never null and stays valid while the vectors grow,
    // because each node lives on the heap and only its unique_ptr moves.
    JSONNode* Add(JSONNode::Kind kind) {
        auto node = std::make_unique<JSONNode>(kind);
        JSONNode* p = node.get();
        if (m_stack.empty()) {
            m_pRoot = std::move(node);
        } else if (JSONNode* parent = m_stack.back(); parent->m_kind == JSONNode::Object) {
            // Appended without a look-up; duplicates are resolved when the object closes.
            parent->m_members.emplace_back(std::move(m_strKey), std::move(node));
        } else {
            parent->m_items.push_back(std::move(node));
        }
        return p;
    }

    bool Open(JSONNode::Kind kind) {
        // Tested before the node is added: 512 containers may be open at once, and the next one
        // fails. The parser itself does not recurse, but WriteNode and the destruction of nested
        // nodes do, so this limit also bounds their stack use for parsed trees.
        if (m_stack.size() >= kMaxJsonDepth) {
            m_strError = "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            return false;
        }
        m_stack.push_back(Add(kind));
        return true;
    }

    /// A key given more than once keeps its first place and its last value.
    static void RemoveDuplicateKeys(JSONNode* obj) {
        auto& members = obj->m_members;
        if (members.size() < 2) return;
        std::unordered_map<std::string, std::size_t> first;
        first.reserve(members.size());
        bool bDuplicates = false;
        for (std::size_t i = 0; i < members.size(); ++i) {
            auto [it, inserted] = first.emplace(members[i].first, i);
            if (!inserted) {
                // For {"a":1,"b":2,"a":3} the node 3 moves into slot 0, freeing node 1 and leaving
                // a null pointer in slot 2. The erase below removes that slot, so the result is a
                // = 3, b = 2.
                members[it->second].second = std::move(members[i].second);
                bDuplicates = true;
            }
        }
        if (!bDuplicates) return;
        std::erase_if(members, [](const auto& m) { return m.second == nullptr; });
    }

    // The open containers, outermost first. The pointers do not own anything; the nodes belong to
    // the tree under m_pRoot.
    std::vector<JSONNode*> m_stack;
    std::string m_strKey;
};

// Returns the finished tree, or null with a message in error when that is given. A successful
// parse clears error, so an old message does not linger.
std::unique_ptr<JSONNode> JSONNode::Parse(const std::string& text, std::string* error) {
    JSONTreeBuilder builder;
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text, &builder);
    } catch (const std::exception& ex) {
        builder.m_strError = ex.what();
        ok = false;
    }
    if (!ok || !builder.m_pRoot) {
        if (error) *error = builder.m_strError.empty() ? "malformed JSON text" : builder.m_strError;
        return nullptr;
    }
    if (error) error->clear();
    // The move must be written out: a member of a local object is not moved implicitly, and a
    // unique_ptr cannot be copied.
    return std::move(builder.m_pRoot);
}

// --- writing ---------------------------------------------------------------

namespace {
// Appends the node at the current end of out, without a leading indent, since the caller has
// already placed it. Entries are indented one level deeper than their container, and the closing
// bracket returns to nLevel. With an indent of 2, a nested entry at level 2 starts after 4 blanks.
void WriteNode(const JSONNode& node, std::string& out, int nIndent, int nLevel) {
    switch (node.GetKind()) {
        case JSONNode::Null: out += "null"; break;
        case JSONNode::Bool: out += node.GetBool() ? "true" : "false"; break;
        case JSONNode::Integer: out += std::to_string(node.GetInt()); break;
        // The library writes enough digits to read the same double back, keeps ".0" on whole
        // numbers so that they stay doubles, and writes NaN and infinity as null.
        case JSONNode::Double: out += nlohmann::json(node.GetDouble()).dump(); break;
        case JSONNode::String: out += QuoteJson(node.GetValueText()); break;
        case JSONNode::Object: {
            if (node.GetMemberCount() == 0) {
                out += "{}";
                break;
            }
            out += '{';
            for (int i = 0; i < node.GetMemberCount(); ++i) {
                if (i) out += ',';
                AppendNewline(out, nIndent, nLevel + 1);
                out += QuoteJson(node.GetMemberKey(i));
                out += nIndent < 0 ? ":" : ": ";
                WriteNode(*node.GetMember(i), out, nIndent, nLevel + 1);
            }
            AppendNewline(out, nIndent, nLevel);
            out += '}';
            break;
        }
        case JSONNode::Array: {
            if (node.GetItemCount() == 0) {
                out += "[]";
                break;
            }
            out += '[';
            for (int i = 0; i < node.GetItemCount(); ++i) {
                if (i) out += ',';
                AppendNewline(out, nIndent, nLevel + 1);
                WriteNode(*node.GetItem(i), out, nIndent, nLevel + 1);
            }
            AppendNewline(out, nIndent, nLevel);
            out += ']';
            break;
        }
    }
}
}  // namespace

std::string JSONNode::ToText(int nIndent) const {
    std::string out;
    WriteNode(*this, out, nIndent, 0);
    return out;
}

// --- the node itself -------------------------------------------------------

JSONNode::JSONNode(Kind kind) : m_kind(kind) {}
JSONNode::~JSONNode() = default;

std::string JSONNode::GetValueText() const {
    switch (m_kind) {
        case String: return m_str;
        case Integer: return std::to_string(m_int);
        case Double: {
            char buf[64];
            // Six significant digits, so 1234567.0 gives "1.23457e+06". Writing the tree does not
            // pass through here for doubles and keeps the full precision.
            std::snprintf(buf, sizeof buf, "%g", m_double);
            return buf;
        }
        case Bool: return m_bool ? "1" : "0";
        default: return {};
    }
}

std::int64_t JSONNode::GetInt() const {
    switch (m_kind) {
        case Integer: return m_int;
        case Double: return TruncateDouble(m_double);
        case Bool: return m_bool ? 1 : 0;
        case String: {
            std::int64_t v = 0;
            // The result can be ignored because v is set to 0 when the text has no leading
            // integer.
            LeadingInt64(m_str, v);
            return v;
        }
        default: return 0;
    }
}

double JSONNode::GetDouble() const {
    switch (m_kind) {
        case Integer: return static_cast<double>(m_int);
        case Double: return m_double;
        case Bool: return m_bool ? 1 : 0;
        case String: return std::strtod(m_str.c_str(), nullptr);
        default: return 0;
    }
}

bool JSONNode::GetBool() const {
    switch (m_kind) {
        case Bool: return m_bool;
        case Integer:
        // Goes through the truncated integer, so 0.5 counts as false.
        case Double: return GetInt() != 0;
        // Matches the "1" that GetValueText gives for a true value; other texts, "true" included,
        // read as false.
        case String: return m_str == "1";
        default: return false;
    }
}

void JSONNode::SetString(const std::string& value) {
    SetNull();
    m_kind = String;
    m_str = value;
}

void JSONNode::SetInt(std::int64_t value) {
    SetNull();
    m_kind = Integer;
    m_int = value;
}

void JSONNode::SetDouble(double value) {
    SetNull();
    m_kind = Double;
    m_double = value;
}

void JSONNode::SetBool(bool value) {
    SetNull();
    m_kind = Bool;
    m_bool = value;
}

// Clears the store of every kind, so that after a setter only the field belonging to m_kind
// carries data. Child nodes are deleted here, and pointers to them obtained earlier become
// invalid.
void JSONNode::SetNull() {
    m_kind = Null;
    m_str.clear();
    m_int = 0;
    m_double = 0;
    m_bool = false;
    m_members.clear();
    m_items.clear();
}

void JSONNode::MakeObject() {
    SetNull();
    m_kind = Object;
}

void JSONNode::MakeArray() {
    SetNull();
    m_kind = Array;
}

// --- members and items -----------------------------------------------------

JSONNode* JSONNode::FindChild(const std::string& key) const {
    // A linear search that returns the first match. Nodes that are not objects hold no members and
    // so give null.
    for (const auto& [k, p] : m_members)
        if (k == key) return p.get();
    return nullptr;
}

// Does not look for an existing key, which keeps building large objects fast. The caller must know
// that the key is new: FindChild would go on returning the earlier member. A node of another kind
// loses its value and becomes an object.
JSONNode* JSONNode::AppendMember(const std::string& key, Kind kind) {
    if (m_kind != Object) MakeObject();
    m_members.emplace_back(key, std::make_unique<JSONNode>(kind));
    return m_members.back().second.get();
}

JSONNode* JSONNode::AddMemberNew(const std::string& key, Kind kind) {
    if (m_kind != Object) MakeObject();
    auto node = std::make_unique<JSONNode>(kind);
    JSONNode* p = node.get();
    for (auto& [k, v] : m_members) {
        if (k == key) {
            // The new node takes the place of the old one, so the member keeps its position in the
            // written text. The old node is deleted with everything below it.
            v = std::move(node);
            return p;
        }
    }
    m_members.emplace_back(key, std::move(node));
    return p;
}

// Like the member functions, this turns a node of another kind into an empty array first, dropping
// its former content.
JSONNode* JSONNode::AddArrayItem(Kind kind) {
    if (m_kind != Array) MakeArray();
    m_items.push_back(std::make_unique<JSONNode>(kind));
    return m_items.back().get();
}

bool JSONNode::RemoveMember(const std::string& key) {
    for (auto it = m_members.begin(); it != m_members.end(); ++it) {
        if (it->first == key) {
            m_members.erase(it);
            return true;
        }
    }
    return false;
}

// --- exchange of one member ------------------------------------------------
// Reading: a member that is an object or an array where a single value is expected
// is treated like a missing one (the value stays, the result is false).

namespace {
/// The member to read a single value from, or null.
const JSONNode* ScalarMember(const JSONNode& node, const std::string& key) {
    const JSONNode* p = node.FindChild(key);
    // A null member passes as a single value, so it reads as the empty text, 0 or false and not as
    // missing.
    return p && !IsContainer(p) ? p : nullptr;
}
}  // namespace

JSONNode* JSONNode::ExchangeObjectMember(const std::string& key, bool bWrite) {
    // Writing hands out a fresh, empty object for the caller to fill; whatever stood under the key
    // before is gone.
    if (bWrite) return AddMemberNew(key, Object);
    JSONNode* p = FindChild(key);
    return p && p->m_kind == Object ? p : nullptr;
}

JSONNode* JSONNode::ExchangeArrayMember(const std::string& key, bool bWrite) {
    if (bWrite) return AddMemberNew(key, Array);
    JSONNode* p = FindChild(key);
    return p && p->m_kind == Array ? p : nullptr;
}

bool JSONNode::ExchangeString(std::string& value, const std::string& key, bool bWrite) {
    if (bWrite) {
        // The node has just been created with its final kind, so setting the field directly is
        // enough and needs no setter.
        AddMemberNew(key, String)->m_str = value;
        return true;
    }
    const JSONNode* p = ScalarMember(*this, key);
    if (!p) return false;
    value = p->GetValueText();
    return true;
}

bool JSONNode::ExchangeInt(int& value, const std::string& key, bool bWrite) {
    if (bWrite) {
        AddMemberNew(key, Integer)->m_int = value;
        return true;
    }
    const JSONNode* p = ScalarMember(*this, key);
    if (!p) return false;
    value = ClampToInt(p->GetInt());
    return true;
}

bool JSONNode::ExchangeInt64(std::int64_t& value, const std::string& key, bool bWrite) {
    if (bWrite) {
        AddMemberNew(key, Integer)->m_int = value;
        return true;
    }
    const JSONNode* p = ScalarMember(*this, key);
    if (!p) return false;
    value = p->GetInt();
    return true;
}

bool JSONNode::ExchangeDouble(double& value, const std::string& key, bool bWrite) {
    if (bWrite) {
        AddMemberNew(key, Double)->m_double = value;
        return true;
    }
    const JSONNode* p = ScalarMember(*this, key);
    if (!p) return false;
    value = p->GetDouble();
    return true;
}

bool JSONNode::ExchangeBool(bool& value, const std::string& key, bool bWrite) {
    if (bWrite) {
        // Written as the number 1 or 0 and not as a JSON boolean. Reading goes through GetBool and
        // accepts both forms.
        AddMemberNew(key, Integer)->m_int = value ? 1 : 0;
        return true;
    }
    const JSONNode* p = ScalarMember(*this, key);
    if (!p) return false;
    value = p->GetBool();
    return true;
}

bool JSONNode::ExchangeBoolInt(int& value, const std::string& key, bool bWrite) {
    // Works on a local bool, so value stays as it was when the member is missing. Any non-zero
    // value is written as 1, and a read yields exactly 0 or 1.
    bool b = value != 0;
    if (!ExchangeBool(b, key, bWrite)) return false;
    if (!bWrite) value = b ? 1 : 0;
    return true;
}

bool JSONNode::ExchangeInvertedBool(bool& value, const std::string& key, bool bWrite) {
    // The member holds the opposite of the variable: true is written as 0, and a stored 1 reads as
    // false.
    bool b = !value;
    if (!ExchangeBool(b, key, bWrite)) return false;
    if (!bWrite) value = !b;
    return true;
}

bool JSONNode::ExchangeOptionalInt(int& value, const std::string& key, bool bWrite) {
    if (bWrite) {
        // All negative values share the empty text, so -5 comes back as -1.
        if (value < 0)
            AddMemberNew(key, String);
        else
            AddMemberNew(key, Integer)->m_int = value;
        return true;
    }
    const JSONNode* p = ScalarMember(*this, key);
    if (!p) return false;
    value = p->m_kind == String && p->m_str.empty() ? -1 : ClampToInt(p->GetInt());
    return true;
}

bool JSONNode::ExchangeIntOrLabel(int& value, const std::string& key, bool bWrite, const std::string& label) {
    if (bWrite) {
        if (value < 0)
            AddMemberNew(key, String)->m_str = label;
        else
            AddMemberNew(key, Integer)->m_int = value;
        return true;
    }
    const JSONNode* p = ScalarMember(*this, key);
    if (!p) return false;
    // Only an exact match with the label gives -1. Other texts are read by their leading digits,
    // so "7x" gives 7 and a text without digits gives 0.
    value = p->m_kind == String && p->m_str == label ? -1 : ClampToInt(p->GetInt());
    return true;
}

bool JSONNode::ExchangeIntWithLimit(int& value, const std::string& key, bool bWrite, const std::string& noneLabel,
                                    int nLimit, const std::string& limitLabel) {
    if (bWrite) {
        // With a limit of 10, the value 9 is written as a number, while 10 and 12 are both written
        // as limitLabel and come back as 10. A plain number is not compared with the limit when
        // reading.
        if (value < 0)
            AddMemberNew(key, String)->m_str = noneLabel;
        else if (value < nLimit)
            AddMemberNew(key, Integer)->m_int = value;
        else
            AddMemberNew(key, String)->m_str = limitLabel;
        return true;
    }
    const JSONNode* p = ScalarMember(*this, key);
    if (!p) return false;
    if (p->m_kind == String && p->m_str == noneLabel)
        value = -1;
    else if (p->m_kind == String && p->m_str == limitLabel)
        value = nLimit;
    else
        value = ClampToInt(p->GetInt());
    return true;
}

bool JSONNode::ExchangeIntWithLabels(int& value, const std::string& key, bool bWrite, const std::string& zeroLabel,
                                     const std::string& negativeLabel) {
    if (bWrite) {
        // Zero and negative values each have a label, so only positive values appear as numbers;
        // every negative value reads back as -1.
        if (value == 0)
            AddMemberNew(key, String)->m_str = zeroLabel;
        else if (value < 0)
            AddMemberNew(key, String)->m_str = negativeLabel;
        else
            AddMemberNew(key, Integer)->m_int = value;
        return true;
    }
    const JSONNode* p = ScalarMember(*this, key);
    if (!p) return false;
    if (p->m_kind == String && p->m_str == zeroLabel)
        value = 0;
    else if (p->m_kind == String && p->m_str == negativeLabel)
        value = -1;
    else
        value = ClampToInt(p->GetInt());
    return true;
}

bool JSONNode::ExchangeFlaggedInt(int& value, bool& flag, const std::string& key, bool bWrite,
                                  const std::string& label) {
    if (bWrite) {
        // Written as text in both cases, for example "5" with the flag set and the label without
        // it.
        AddMemberNew(key, String)->m_str = flag ? std::to_string(value) : label;
        return true;
    }
    const JSONNode* p = ScalarMember(*this, key);
    if (!p) return false;
    const std::string text = p->GetValueText();
    flag = text != label;
    // Without the flag the number stays as it was, so the caller keeps its previous value.
    if (flag) value = ClampToInt(p->GetInt());
    return true;
}

bool JSONNode::ExchangeOptionalDouble(double& value, const std::string& key, bool bWrite) {
    if (bWrite) {
        // An exact comparison works here because the marker is a whole number that a double holds
        // exactly.
        if (value == kUnsetDecimal)
            AddMemberNew(key, String);
        else
            AddMemberNew(key, Double)->m_double = value;
        return true;
    }
    const JSONNode* p = ScalarMember(*this, key);
    if (!p) return false;
    value = p->m_kind == String && p->m_str.empty() ? kUnsetDecimal : p->GetDouble();
    return true;
}

bool JSONNode::ExchangeEnum(int& value, const std::string& key, bool bWrite, const JSONEnumPair* pairs) {
    if (bWrite) {
        // The table ends at the first entry with a null name; a null table is allowed and counts
        // as empty.
        for (const JSONEnumPair* e = pairs; e && e->name; ++e) {
            if (e->value == value) {
                AddMemberNew(key, String)->m_str = e->name;
                return true;
            }
        }
        // A value without a name is kept as a number so that nothing is lost.
        AddMemberNew(key, Integer)->m_int = value;
        return true;
    }
    const JSONNode* p = ScalarMember(*this, key);
    if (!p) return false;
    // The counterpart of the unnamed value written above: numbers are accepted without a check
    // against the table.
    if (p->m_kind == Integer) {
        value = ClampToInt(p->m_int);
        return true;
    }
    if (p->m_kind != String) return false;
    for (const JSONEnumPair* e = pairs; e && e->name; ++e) {
        if (p->m_str == e->name) {
            value = e->value;
            return true;
        }
    }
    return false;
}

bool JSONNode::ExchangeColor(COLORREF& value, const std::string& key, bool bWrite) {
    if (bWrite) {
        // Room for '#', six digits and the terminating zero.
        char buf[8];
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", GetRValue(value), GetGValue(value), GetBValue(value));
        AddMemberNew(key, String)->m_str = buf;
        return true;
    }
    const JSONNode* p = ScalarMember(*this, key);
    if (!p || p->m_kind != String) return false;
    const std::string& s = p->m_str;
    // Stricter than HexToColour in that blanks around the text are refused. The value changes only
    // after all six digits have been checked.
    if (s.size() != 7 || s[0] != '#') return false;
    int digits[6];
    for (int i = 0; i < 6; ++i) {
        digits[i] = HexDigit(s[static_cast<std::size_t>(i) + 1]);
        if (digits[i] < 0) return false;
    }
    value = RGB(static_cast<unsigned>(digits[0] * 16 + digits[1]), static_cast<unsigned>(digits[2] * 16 + digits[3]),
                static_cast<unsigned>(digits[4] * 16 + digits[5]));
    return true;
}

bool JSONNode::ExchangeImportance(int& value, const std::string& key, bool bWrite) {
    if (bWrite) {
        const char* keyword = GetImportanceKeyword(value);
        if (keyword && *keyword)
            AddMemberNew(key, String)->m_str = keyword;
        else
            AddMemberNew(key, Integer)->m_int = value;
        return true;
    }
    const JSONNode* p = ScalarMember(*this, key);
    if (!p) return false;
    if (p->m_kind != String) {
        value = ClampToInt(p->GetInt());
        return true;
    }
    const std::string& s = p->m_str;
    // Must come before ParseImportanceKeyword, which returns -1 for "default" as well as for
    // unknown text.
    if (s.empty() || s == GetImportanceKeyword(ImportanceDefault)) {
        value = ImportanceDefault;
        return true;
    }
    if (const int n = ParseImportanceKeyword(s); n >= 0) {
        value = n;
        return true;
    }
    std::int64_t v = 0;
    // Accepts a level given as numeric text, such as "3"; text without a leading integer leaves
    // the value unchanged.
    if (!LeadingInt64(s, v)) return false;
    value = ClampToInt(v);
    return true;
}

bool JSONNode::ExchangeObjectRef(CRecord*& pRecord, const std::string& key, bool bWrite, const CFastObList& lookup) {
    if (bWrite) {
        if (pRecord)
            AddMemberNew(key, Integer)->m_int = pRecord->GetRecordId();
        else
            AddMemberNew(key, String);
        return true;
    }
    const JSONNode* p = ScalarMember(*this, key);
    if (!p) return false;
    int nId = 0;
    // The empty text written for "no record" has no leading integer and gives null. A JSON null
    // needs its own test because ElementId would read it as id 0. The result is true even when no
    // record is found, since the member was present.
    pRecord = ElementId(p, nId) && p->m_kind != Null ? FindRecordById(lookup, nId) : nullptr;
    return true;
}

namespace {
template <class List>
void WriteIds(JSONNode& array, const List& list) {
    // Null entries and objects that are not records are written as -1, so the array is as long as
    // the list.
    for (CObject* p : list) array.AddArrayItem(JSONNode::Integer)->SetInt(IdOf(p));
}

template <class List>
void ReadIds(const JSONNode& array, List& list, const CFastObList& lookup) {
    for (int i = 0; i < array.GetItemCount(); ++i) {
        int nId = 0;
        if (!ElementId(array.GetItem(i), nId)) continue;
        // Found records are appended to what the list already holds, and ids without a record are
        // skipped.
        if (CRecord* r = FindRecordById(lookup, nId)) AppendTo(list, r);
    }
}

template <class List>
bool ExchangeIds(JSONNode& node, List& list, const std::string& key, bool bWrite, const CFastObList& lookup) {
    if (bWrite) {
        WriteIds(*node.AddMemberNew(key, JSONNode::Array), list);
        return true;
    }
    const JSONNode* p = node.FindChild(key);
    if (!p || p->GetKind() != JSONNode::Array) return false;
    ReadIds(*p, list, lookup);
    return true;
}
}  // namespace

bool JSONNode::ExchangeIdList(CObList& list, const std::string& key, bool bWrite, const CFastObList& lookup) {
    return ExchangeIds(*this, list, key, bWrite, lookup);
}

bool JSONNode::ExchangeIdList(CFastObList& list, const std::string& key, bool bWrite, const CFastObList& lookup) {
    return ExchangeIds(*this, list, key, bWrite, lookup);
}

bool JSONNode::ExchangeIdListAll(int& bAll, CObList& list, const std::string& key, bool bWrite,
                                 const CFastObList& lookup) {
    if (bWrite && bAll) {
        // "All" is stored as an array with a single empty text, which keeps it distinct from an
        // empty selection, stored as []. The list itself is not written in this case.
        AddMemberNew(key, Array)->AddArrayItem(String);
        return true;
    }
    if (bWrite) return ExchangeIds(*this, list, key, true, lookup);
    const JSONNode* p = FindChild(key);
    if (!p || p->m_kind != Array) return false;
    // Recognises the "all" form before ids are read; the list is left untouched.
    if (p->GetItemCount() == 1 && p->GetItem(0)->m_kind == String && p->GetItem(0)->m_str.empty()) {
        bAll = 1;
        return true;
    }
    bAll = 0;
    ReadIds(*p, list, lookup);
    return true;
}

bool JSONNode::ExchangeUcebnaIds(CObList& list, const std::string& key, bool bWrite, const IUcebnaResolver& rok) {
    if (bWrite) {
        JSONNode* array = AddMemberNew(key, Array);
        for (CObject* p : list) {
            const CRecord* room = DynamicDowncast<CRecord>(p);
            // Special rooms are stored by keyword and not by id; the others fall back to the id,
            // with -1 for null.
            const char* keyword = room ? GetSpecialUcebnaKeyword(rok.GetSpecialUcebnaKind(room)) : nullptr;
            if (keyword)
                array->AddArrayItem(String)->m_str = keyword;
            else
                array->AddArrayItem(Integer)->m_int = IdOf(p);
        }
        return true;
    }
    const JSONNode* p = FindChild(key);
    if (!p || p->m_kind != Array) return false;
    // Done only once the member is known to be an array, so a failed read leaves the list intact.
    // On a CXList that owns its records this call also deletes them.
    list.RemoveAll();
    for (int i = 0; i < p->GetItemCount(); ++i) {
        const JSONNode* item = p->GetItem(i);
        CRecord* room = nullptr;
        if (item->m_kind == String && !item->m_str.empty() && item->m_str[0] == '*') {
            // An unknown keyword gives kind 0 and the entry is dropped; it is not tried as a
            // number afterwards.
            if (const int nKind = ParseSpecialUcebnaKeyword(item->m_str)) room = rok.GetSpecialUcebna(nKind);
        } else if (int nId = 0; ElementId(item, nId)) {
            room = rok.FindUcebnaById(nId);
        }
        if (room) list.AddTail(room);
    }
    return true;
}

// --- special rooms ---------------------------------------------------------

namespace {
// The position fixes the kind: "*home" is kind 1 and "*emergency" is kind 8. Both functions below
// depend on this order and on the length of 8.
constexpr const char* kSpecialUcebnaKeywords[] = {"*home",    "*shared", "*teacher", "*subject",
                                                  "*optimal", "*normal", "*bad",     "*emergency"};
}

const char* GetSpecialUcebnaKeyword(int nKind) {
    if (nKind < 1 || nKind > 8) return nullptr;
    return kSpecialUcebnaKeywords[nKind - 1];
}

int ParseSpecialUcebnaKeyword(const std::string& keyword) {
    for (int i = 0; i < 8; ++i)
        if (keyword == kSpecialUcebnaKeywords[i]) return i + 1;
    // Kinds start at 1, which leaves 0 free to mean "no such keyword".
    return 0;
}
