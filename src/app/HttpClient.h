#pragma once
// A small HTTP/1.0 client for the crash report: a plain GET and a multipart form post to an
// "http://host[:port]/path" address, over one socket with a time limit. No redirects, no TLS:
// the addresses come from the user's settings, and the user sees them before anything is sent.

#include <string>
#include <vector>

/// One field of a multipart form: a text field, or a file field when the file name is given.
struct SHttpFormField {
    std::string m_strName;
    std::string m_strValue;     ///< the text, or the file's bytes
    std::string m_strFileName;  ///< empty: a text field
};

/// What a request gave.
struct SHttpReply {
    bool m_bOk = false;      ///< connected, sent and read a reply with status 200
    int m_nStatus = 0;       ///< the HTTP status (0 when no reply came)
    std::string m_strBody;   ///< the reply's body
    std::string m_strError;  ///< why it failed
};

/// The parts of an "http://host[:port]/path" address; false for any other form.
bool SplitHttpAddress(const std::string& address, std::string& host, int& port, std::string& path);

SHttpReply HttpGet(const std::string& address, int nTimeoutMs = 10000);
SHttpReply HttpPostForm(const std::string& address, const std::vector<SHttpFormField>& fields, int nTimeoutMs = 30000);
