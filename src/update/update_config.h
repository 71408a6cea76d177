#pragma once
// Where the update check looks: the update host, a setting of the configuration file
// rindle.conf in the application directory ("update_host=example.org" or
// "update_host=example.org:8080"). No file, no line or an empty value means: no check.
//
// Addresses made from the host:
//   version file  http://<update host>/products/rindle/update.dat
//   product page  http://<update host>/products/rindle/
#include <filesystem>
#include <string>
#include <string_view>

namespace rindle::update {

inline constexpr const char* kConfigFileName = "rindle.conf";

// The update_host value of appDir/rindle.conf; "" when there is none or when the value is not
// a plain host name or address with an optional port (anything that could change the
// address's path, user or scheme is refused as a whole).
std::string readUpdateHost(const std::filesystem::path& appDir);

// Parses the text of a configuration file: "key=value" lines, blanks around both ignored,
// lines starting with '#' or ';' are comments. The last line with the key wins.
std::string configValue(std::string_view text, std::string_view key);

bool isPlainHost(std::string_view host);

std::string versionFileUrl(const std::string& host);
std::string productPageUrl(const std::string& host);  // "" when host is ""

}  // namespace rindle::update
