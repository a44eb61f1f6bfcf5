#pragma once
// The program's JSON tree, used for the JSON form of records. Members keep their
// order. Every Exchange* operation reads or writes one member of an object node:
// bWrite true writes the value under the key, false reads it. Reading a missing
// key leaves the value unchanged and returns false.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Defs.h"

class CFastObList;
class CObList;
class CRecord;

/// What a room list in JSON needs of the school year: its real rooms and its
/// special rooms (kinds 1..8, written as "*home" ... "*emergency").
class IUcebnaResolver {
public:
    virtual ~IUcebnaResolver() = default;
    virtual CRecord* FindUcebnaById(int nId) const = 0;
    /// The special room of kind 1..8, or null.
    virtual CRecord* GetSpecialUcebna(int nKind) const = 0;
    /// The kind 1..8 when the record is a special room, else 0.
    virtual int GetSpecialUcebnaKind(const CRecord* pRoom) const = 0;
};

/// Name/value pairs for ExchangeEnum, ended by an entry with a null name.
struct JSONEnumPair {
    const char* name;
    int value;
};

class JSONNode {
public:
    enum Kind { Null, Object, Array, String, Integer, Double, Bool };

    explicit JSONNode(Kind kind = Object);
    ~JSONNode();
    JSONNode(const JSONNode&) = delete;
    JSONNode& operator=(const JSONNode&) = delete;

    // --- parsing and writing -------------------------------------------------
    /// Parses UTF-8 JSON text; null and a message in error when the text is malformed.
    static std::unique_ptr<JSONNode> Parse(const std::string& text, std::string* error = nullptr);
    /// The tree as JSON text (indented with nIndent spaces, compact when negative).
    std::string ToText(int nIndent = -1) const;

    // --- the node itself -----------------------------------------------------
    Kind GetKind() const { return m_kind; }
    bool IsNull() const { return m_kind == Null; }
    /// The node's text: a string as is, an integer in decimal, a double as "%g", bools "1"/"0", null "".
    std::string GetValueText() const;
    std::int64_t GetInt() const;
    double GetDouble() const;
    /// True for true, a non-zero number or the text "1".
    bool GetBool() const;
    void SetString(const std::string& value);
    void SetInt(std::int64_t value);
    void SetDouble(double value);
    void SetBool(bool value);
    void SetNull();
    /// Turns the node into an empty object or array.
    void MakeObject();
    void MakeArray();

    // --- members and items ---------------------------------------------------
    JSONNode* FindChild(const std::string& key) const;
    /// Creates (or replaces) a member of that kind under the key and returns it.
    JSONNode* AddMemberNew(const std::string& key, Kind kind);
    /// Appends a member of that kind under the key even when the key is there already.
    JSONNode* AppendMember(const std::string& key, Kind kind);
    /// Makes the node an array and appends a new item of that kind.
    JSONNode* AddArrayItem(Kind kind);
    bool RemoveMember(const std::string& key);
    int GetMemberCount() const { return static_cast<int>(m_members.size()); }
    const std::string& GetMemberKey(int i) const { return m_members[static_cast<std::size_t>(i)].first; }
    JSONNode* GetMember(int i) const { return m_members[static_cast<std::size_t>(i)].second.get(); }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    JSONNode* GetItem(int i) const { return m_items[static_cast<std::size_t>(i)].get(); }

    // --- exchange of one member ----------------------------------------------
    /// Write: adds an empty object member and returns it. Read: the member or null.
    JSONNode* ExchangeObjectMember(const std::string& key, bool bWrite);
    JSONNode* ExchangeArrayMember(const std::string& key, bool bWrite);

    /// A string member; reading takes an integer member as its decimal text.
    bool ExchangeString(std::string& value, const std::string& key, bool bWrite);
    /// An integer member; reading converts a string (its leading integer), a double
    /// (truncated), null (0) or an integer.
    bool ExchangeInt(int& value, const std::string& key, bool bWrite);
    bool ExchangeInt64(std::int64_t& value, const std::string& key, bool bWrite);
    bool ExchangeDouble(double& value, const std::string& key, bool bWrite);
    /// Written as 0/1; reading takes "1" or a non-zero integer (or true) as true.
    bool ExchangeBool(bool& value, const std::string& key, bool bWrite);
    /// An int flag written as 0/1 and read as 1 or 0.
    bool ExchangeBoolInt(int& value, const std::string& key, bool bWrite);
    /// Writes the negation of the flag; reads the negation back.
    bool ExchangeInvertedBool(bool& value, const std::string& key, bool bWrite);
    /// A negative value is written as "" and "" reads back as -1.
    bool ExchangeOptionalInt(int& value, const std::string& key, bool bWrite);
    /// A negative value is written as the label; a string equal to the label reads as -1.
    bool ExchangeIntOrLabel(int& value, const std::string& key, bool bWrite, const std::string& label);
    /// Write: negative as the none label, below the limit as an integer, else the limit
    /// label. Read: the none label gives -1, the limit label the limit, others their value.
    bool ExchangeIntWithLimit(int& value, const std::string& key, bool bWrite, const std::string& noneLabel,
                              int nLimit, const std::string& limitLabel);
    /// Write: 0 as the zero label, negative as the negative label, others as integers.
    bool ExchangeIntWithLabels(int& value, const std::string& key, bool bWrite, const std::string& zeroLabel,
                               const std::string& negativeLabel);
    /// Write: the value's decimal text when the flag is set, else the label. Read: the
    /// flag becomes whether the text differs from the label; when set, the value its integer.
    bool ExchangeFlaggedInt(int& value, bool& flag, const std::string& key, bool bWrite, const std::string& label);
    /// kUnsetDecimal is written as "" and "" reads back as kUnsetDecimal.
    bool ExchangeOptionalDouble(double& value, const std::string& key, bool bWrite);
    /// Written as the name of the matching pair; reading an unknown name leaves the value (false).
    bool ExchangeEnum(int& value, const std::string& key, bool bWrite, const JSONEnumPair* pairs);
    /// A colour as "#" and six hexadecimal digits (RRGGBB).
    bool ExchangeColor(COLORREF& value, const std::string& key, bool bWrite);
    /// The importance keyword; reading accepts the keyword or a number.
    bool ExchangeImportance(int& value, const std::string& key, bool bWrite);

    /// One record as its int id ("" for null); reading resolves the id in the lookup list.
    bool ExchangeObjectRef(CRecord*& pRecord, const std::string& key, bool bWrite, const CFastObList& lookup);
    /// A record list as an array of ids. Reading appends (the list is not cleared) the
    /// record of each element (integer, numeric text, number, null as 0) found in the
    /// lookup list; elements that match no record are left out.
    bool ExchangeIdList(CObList& list, const std::string& key, bool bWrite, const CFastObList& lookup);
    bool ExchangeIdList(CFastObList& list, const std::string& key, bool bWrite, const CFastObList& lookup);
    /// As ExchangeIdList with an all-flag: a set flag is written as [""]; reading
    /// exactly that form sets the flag and leaves the list; anything else clears the flag.
    bool ExchangeIdListAll(int& bAll, CObList& list, const std::string& key, bool bWrite, const CFastObList& lookup);
    /// A room list: real rooms by id, special rooms by their keywords; reading rebuilds
    /// the list (emptied first) from the array.
    bool ExchangeUcebnaIds(CObList& list, const std::string& key, bool bWrite, const IUcebnaResolver& rok);

private:
    friend class JSONTreeBuilder;

    Kind m_kind;
    std::string m_str;
    std::int64_t m_int = 0;
    double m_double = 0;
    bool m_bool = false;
    std::vector<std::pair<std::string, std::unique_ptr<JSONNode>>> m_members;
    std::vector<std::unique_ptr<JSONNode>> m_items;
};

/// Keywords of the special rooms, kinds 1..8: "*home", "*shared", "*teacher",
/// "*subject", "*optimal", "*normal", "*bad", "*emergency"; null for other kinds.
const char* GetSpecialUcebnaKeyword(int nKind);
/// The kind 1..8 of a keyword, else 0.
int ParseSpecialUcebnaKeyword(const std::string& keyword);
