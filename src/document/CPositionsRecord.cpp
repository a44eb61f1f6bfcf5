#include "document/CPositionsRecord.h"

#include <climits>
#include <cstdlib>

#include "platform/CProfile.h"

namespace {
// C atoi rules without its undefined overflow: leading blanks, an optional sign, then
// digits; anything else stops the number; out-of-range values are clamped.
std::int32_t TokenValue(const std::string& token) {
    const long v = std::strtol(token.c_str(), nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

// Next token after pos (runs of '|' are one separator, leading ones skipped); false at the end.
bool NextToken(const std::string& text, std::size_t& pos, std::string& token) {
    pos = text.find_first_not_of('|', pos);
    if (pos == std::string::npos) return false;
    std::size_t end = text.find('|', pos);
    if (end == std::string::npos) end = text.size();
    token = text.substr(pos, end - pos);
    pos = end;
    return true;
}
}  // namespace

void ClearPositionsRecord(PositionsRecord& record) { record.m_nCounters.fill(0); }

std::string FormatPositionsRecord(const PositionsRecord& record) {
    std::string out;
    for (std::int32_t n : record.m_nCounters) {
        out += std::to_string(n);
        out += '|';
    }
    return out;
}

void ParsePositionsRecord(PositionsRecord& record, const std::string& text) {
    if (text.empty()) return;
    std::size_t pos = 0;
    std::string token;
    for (std::int32_t& counter : record.m_nCounters) {
        if (!NextToken(text, pos, token)) {
            counter = 0;
            return;
        }
        counter = TokenValue(token);
    }
}

void LoadApplicationPositions(PositionsRecord& record) {
    ClearPositionsRecord(record);
    ParsePositionsRecord(record, RegReadString("Loramesh", "QozUser", "Positions"));
}

void SaveApplicationPositions(const PositionsRecord& record) {
    RegWriteString("Loramesh", "QozUser", "Positions", FormatPositionsRecord(record));
}

PositionsRecord& GetApplicationPositions() {
    static PositionsRecord s_record;
    return s_record;
}
