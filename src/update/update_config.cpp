/*
 * Reads the update host from rindle.conf and builds the update addresses from it. configValue
 * scans key=value lines, and isPlainHost accepts only a name of letters, digits, '-' and '.', or a
 * bracketed IPv6 literal, each with an optional port. readUpdateHost returns "" for any other
 * value.
 */
#include "update/update_config.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace rindle::update {

namespace {

// A trailing carriage return is also dropped, so files with CRLF line ends give the same values.
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::string configValue(std::string_view text, std::string_view key) {
    std::string value;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = trimBlanks(text.substr(0, end));
        // A last line without a line feed is still read, because find gives npos.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        const auto eq = line.find('=');
        // A line without '=' is skipped. No loop exit follows a match, so a later line with the
        // key overwrites the value.
        if (eq == std::string_view::npos || trimBlanks(line.substr(0, eq)) != key) continue;
        value = std::string(trimBlanks(line.substr(eq + 1)));
    }
    return value;
}

bool isPlainHost(std::string_view host) {
    if (host.empty() || host.size() > 255) return false;
    // A bracketed IPv6 literal, optionally followed by a port.
    std::string_view name = host;
    std::string_view port;
    if (host.front() == '[') {
        const auto close = host.find(']');
        // "[]" is refused. The text inside brackets may hold only hex digits, ':' and '.'.
        if (close == std::string_view::npos || close == 1) return false;
        for (char c : host.substr(1, close - 1))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
        std::string_view rest = host.substr(close + 1);
        if (rest.empty()) return true;
        if (rest.front() != ':') return false;
        port = rest.substr(1);
        // The bracketed part is already checked; only the port remains.
        name = {};
    } else {
        // Splits at the first colon: "a:b:c" gives the port "b:c", which the digit test refuses.
        const auto colon = host.find(':');
        if (colon != std::string_view::npos) {
            name = host.substr(0, colon);
            port = host.substr(colon + 1);
            if (port.empty()) return false;
        }
        if (name.empty()) return false;
        for (char c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
    }
    if (!port.empty()) {
        if (port.size() > 5) return false;
        for (char c : port)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        // At most five digits, so stoi cannot overflow: "00080" is 80 and accepted, while "0" and
        // "99999" are refused.
        const int number = std::stoi(std::string(port));
        if (number < 1 || number > 65535) return false;
    }
    return true;
}

std::string readUpdateHost(const std::filesystem::path& appDir) {
    std::ifstream in(appDir / kConfigFileName, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    std::string host = configValue(text.str(), "update_host");
    // An invalid value gives "", which means no check.
    return isPlainHost(host) ? host : std::string();
}

std::string versionFileUrl(const std::string& host) {
    return "http://" + host + "/products/rindle/update.dat";
}

std::string productPageUrl(const std::string& host) {
    if (host.empty()) return {};
    return "http://" + host + "/products/rindle/";
}

}  // namespace rindle::update
